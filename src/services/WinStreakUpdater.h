#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/events/EventRecords.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Services {

// The per-tier win streaks that the bot opponent generation reads, kept as
// server-synced user settings (the installed Characters::IUserSettings):
// tier + "_streak", tier + "_played", "current_streak_daily_decrease" and
// "last_streak_update_time" (local time as "MM/dd/yyyy HH:mm:ss", or
// "empty"). Streaks of played tiers sink by a configured amount per calendar
// day without play, up to a cap between two counted matches. Main thread.
//
// A stored value that does not parse is logged and read as 0 (a time as
// "empty"), so the next write replaces it.
class WinStreakUpdater final : public Orvex::Core::SingletonComponent<WinStreakUpdater> {
public:
    static constexpr const char* StreakSuffix = "_streak";
    static constexpr const char* PlayedSuffix = "_played";
    static constexpr const char* CurrentDailyDecreaseKey = "current_streak_daily_decrease";
    static constexpr const char* LastUpdateTimeKey = "last_streak_update_time";
    static constexpr const char* EmptyTime = "empty";

    // Applies the daily decrease, records now, then gives the tier's streak.
    [[nodiscard]] std::int32_t GetDegradedStreakForTier(const std::string& tierId);
    [[nodiscard]] bool HasTierBeenPlayed(const std::string& tierId);
    [[nodiscard]] std::int32_t GetStreakForTier(const std::string& tierId);

    void OnWinStreakUpdate(const std::string& tierId, bool gameWon);
    void UpdateTierStreak(const std::string& tierId, std::int32_t delta);
    void TryDegradeAllWinStreaks();
    void UpdateLastStreakUpdateTime();

    // The local date and time in the stored format, and back (nothing when
    // the text is not in that format).
    [[nodiscard]] static std::string FormatLocalTime(std::chrono::sys_seconds localTime);
    [[nodiscard]] static std::optional<std::chrono::sys_seconds> ParseLocalTime(const std::string& text);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] std::int32_t ReadInteger(const std::string& settingId);

    Platform::Subscription subscription_;
};

}  // namespace Corvalis::Services
