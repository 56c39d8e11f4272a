/*
 * Keeps a win streak per tier as decimal text in the user settings and lowers it as days pass. A
 * match event goes through OnWinStreakUpdate to UpdateTierStreak, which adds a configured delta,
 * marks the tier as played and resets the counter of decrease already applied.
 * GetDegradedStreakForTier runs TryDegradeAllWinStreaks over the played tiers before it records
 * the current time. That order matters, because the degrade step measures from the last recorded
 * time.
 */
#include "services/WinStreakUpdater.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "characters/CharacterServices.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "tables/GameTables.h"

namespace Corvalis::Services {

namespace {

Characters::IUserSettings& Settings() { return Characters::CharacterServices::GetUserSettings(); }

// The offset is added into the value, so the sys_seconds carries the local clock's reading and not
// UTC: 23:30 UTC with an offset of two hours becomes 01:30 on the next day. The day comparison and
// the stored text both rely on this form.
std::chrono::sys_seconds LocalNow() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    return std::chrono::floor<std::chrono::seconds>(clock.UtcNow()) + clock.LocalUtcOffset();
}

// The whole text must be one number: "-3" gives -3, while "12a" stops short of the end and gives
// nothing, as do empty text and a value outside 32 bits.
std::optional<std::int32_t> ParseInteger(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void WinStreakUpdater::OnAwake() {
    subscription_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::UserSettings::WinStreakUpdate>(
            [this](const Orvex::Corvalis::Events::UserSettings::WinStreakUpdate& event) {
                OnWinStreakUpdate(event.TierId, event.GameWon);
            });
}

// The handler captures this, so the subscription has to end before the object does.
void WinStreakUpdater::OnDestroy() { subscription_.Reset(); }

std::int32_t WinStreakUpdater::ReadInteger(const std::string& settingId) {
    const std::string text = Settings().GetUserSetting(settingId);
    if (std::optional<std::int32_t> value = ParseInteger(text)) return *value;
    Platform::Log::Error("[WinStreakUpdater] The setting " + settingId + " is not a decimal integer (\"" +
                         text + "\"); it reads as 0.");
    return 0;
}

std::int32_t WinStreakUpdater::GetStreakForTier(const std::string& tierId) {
    return ReadInteger(tierId + StreakSuffix);
}

bool WinStreakUpdater::HasTierBeenPlayed(const std::string& tierId) {
    return Settings().GetUserSetting(tierId + PlayedSuffix) == "1";
}

// Reading here also writes. While the stored time is still "empty" the call takes nothing off and
// just starts the clock; a repeat call on the same day finds no elapsed day and leaves the streaks
// alone.
std::int32_t WinStreakUpdater::GetDegradedStreakForTier(const std::string& tierId) {
    TryDegradeAllWinStreaks();
    UpdateLastStreakUpdateTime();
    return GetStreakForTier(tierId);
}

void WinStreakUpdater::OnWinStreakUpdate(const std::string& tierId, bool gameWon) {
    auto row = Configuration::BotGeneralSettings::Default();
    UpdateTierStreak(tierId, gameWon ? row->StreakDeltaGameWon() : row->StreakDeltaGameLost());
}

// No lower bound is applied to the sum, so a streak of 3 with a delta of -5 is stored as -2.
void WinStreakUpdater::UpdateTierStreak(const std::string& tierId, std::int32_t delta) {
    const std::int32_t streak = GetStreakForTier(tierId) + delta;
    Characters::IUserSettings& settings = Settings();
    settings.SetUserSetting(tierId + StreakSuffix, std::to_string(streak), true);
    settings.SetUserSetting(tierId + PlayedSuffix, "1", true);
    // Zero makes the full cap available again. With a cap of 5 and 5 already applied, further days
    // take nothing off until this write.
    settings.SetUserSetting(CurrentDailyDecreaseKey, "0", true);
    settings.StoreSettingsOnServer();
}

void WinStreakUpdater::TryDegradeAllWinStreaks() {
    const std::string stored = Settings().GetUserSetting(LastUpdateTimeKey);
    if (stored == EmptyTime) return;
    std::optional<std::chrono::sys_seconds> last = ParseLocalTime(stored);
    if (!last) {
        Platform::Log::Error("[WinStreakUpdater] The setting " + std::string(LastUpdateTimeKey) +
                             " is not a date (\"" + stored + "\"); it reads as empty.");
        return;
    }
    const std::chrono::sys_seconds now = LocalNow();
    // Counts whole 24-hour spans. The floor rounds towards the past, so a clock set back by one
    // hour gives -1, not 0, and skips the midnight check below.
    std::int64_t days = std::chrono::floor<std::chrono::days>(now - *last).count();
    if (days == 0) {
        const auto dayOfMonth = [](std::chrono::sys_seconds t) {
            return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(t)).day();
        };
        // The two times are less than 24 hours apart here, so equal days of the month mean the
        // same date. From 23:00 on the 1st to 01:00 on the 2nd is two hours, yet it counts as one
        // day.
        if (dayOfMonth(now) == dayOfMonth(*last)) return;
        days = 1;
    }
    auto row = Configuration::BotGeneralSettings::Default();
    const std::int32_t applied = ReadInteger(CurrentDailyDecreaseKey);
    // Neither a clock set back nor a cap lowered below what was already
    // applied may raise the streaks.
    const std::int64_t allowance =
        std::max<std::int64_t>(0, std::int64_t{row->StreakMaximumDailyDecrease()} - applied);
    // The product is taken in 64 bits, so a long absence does not overflow before the clamp. With
    // 3 days at 2 a day, a cap of 5 and 2 already applied, the 6 is cut to the 3 that remain, and
    // the counter ends at 5.
    const std::int64_t decrease =
        std::clamp<std::int64_t>(days * std::int64_t{row->StreakDailyDecrease()}, 0, allowance);
    if (decrease == 0) return;
    const auto amount = static_cast<std::int32_t>(decrease);
    auto tiers = Orvex::Configuration::ConfigurationService::Get<Configuration::GameplayTierSettings>();
    if (tiers != nullptr) {
        for (const auto& entry : *tiers) {
            const std::string tierId = entry.Row->Id().value_or(std::string());
            if (!HasTierBeenPlayed(tierId)) continue;
            Settings().SetUserSetting(tierId + StreakSuffix,
                                      std::to_string(GetStreakForTier(tierId) - amount), true);
        }
    }
    Settings().SetUserSetting(CurrentDailyDecreaseKey, std::to_string(applied + amount), true);
}

void WinStreakUpdater::UpdateLastStreakUpdateTime() {
    Settings().SetUserSetting(LastUpdateTimeKey, FormatLocalTime(LocalNow()), true);
}

std::string WinStreakUpdater::FormatLocalTime(std::chrono::sys_seconds localTime) {
    const auto day = std::chrono::floor<std::chrono::days>(localTime);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(localTime - day);
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<std::chrono::sys_seconds> WinStreakUpdater::ParseLocalTime(const std::string& text) {
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int year = 0;
    int consumed = 0;
    // The %n conversion stores how many characters were read and is not counted among the six
    // results. Comparing it with the text's length refuses trailing text such as " PM".
    if (std::sscanf(text.c_str(), "%2u/%2u/%4d %2u:%2u:%2u%n", &month, &day, &year, &hour, &minute, &second,
                    &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size()) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // The scan accepts numbers by width alone, so a date the calendar lacks, such as 02/30, is
    // refused here.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

}  // namespace Corvalis::Services
