#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventRecords.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Platform {
class Sprite;
}

// The typed groups of a user profile (UserProfileData names them).
namespace UserProfileGroups {
struct ProgressionNs {
    std::uint32_t FinalXp = 0;
    std::uint32_t FinalLevel = 0;
};
struct ProgressionDeltaNs {
    std::uint32_t DeltaXp = 0;
    std::uint32_t DeltaLevel = 0;
};
struct StatsNs {
    std::uint32_t TotalWins = 0;
    std::uint32_t TotalPoints = 0;
    std::uint32_t TotalMatches = 0;
    std::uint32_t LongestWinStreak = 0;
    std::string HighestTier;
};
struct UserNs {
    std::string AvatarUrl;
    std::string Name;
};
struct SettingsNs {
    std::map<std::string, std::string> UserSettingsNs;
    // Created at the first power-slot key.
    std::optional<std::map<std::int32_t, std::string>> SlotIndexToProductId;
};
struct GeoLocationNS {
    std::string CountryCode;
};

}  // namespace UserProfileGroups

// The backend's flat list of namespaced key/value entries as typed groups.
// Built once from a profile or a settings-update answer; never changed.
class UserProfileData {
public:
    using KVList = google::protobuf::RepeatedPtrField<vorlink::user_proto::KV>;

    using ProgressionNs = UserProfileGroups::ProgressionNs;
    using ProgressionDeltaNs = UserProfileGroups::ProgressionDeltaNs;
    using StatsNs = UserProfileGroups::StatsNs;
    using UserNs = UserProfileGroups::UserNs;
    using SettingsNs = UserProfileGroups::SettingsNs;
    using GeoLocationNS = UserProfileGroups::GeoLocationNS;

    static constexpr const char* ProgressionNamespace = "progression";
    static constexpr const char* ProgressionDeltaNamespace = "progression_delta";
    static constexpr const char* StatsNamespace = "stats";
    static constexpr const char* UserNamespace = "user";
    static constexpr const char* SettingsNamespace = "settings";
    static constexpr const char* GeoLocationNamespace = "geo_location";

    static constexpr const char* XpKey = "xp";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* TotalWinsKey = "total_wins";
    static constexpr const char* TotalPointsKey = "total_points";
    static constexpr const char* TotalMatchesKey = "total_matches";
    static constexpr const char* LongestWinStreakKey = "longest_win_streak";
    static constexpr const char* HighestTierKey = "highest_tier";
    static constexpr const char* AvatarUrlKey = "avatar_url";
    static constexpr const char* NameKey = "name";
    static constexpr const char* CountryKey = "country";

    static constexpr const char* CharacterIdKey = "character_id";
    static constexpr const char* JerseyIdKey = "jersey_id";
    static constexpr const char* ShoesIdKey = "shoes_id";
    static constexpr const char* ShortsIdKey = "shorts_id";
    static constexpr const char* WristsIdKey = "wrists_id";
    static constexpr const char* RacketFrameIdKey = "racket_frame_id";
    static constexpr const char* PowerSlotKeyPrefix = "power_slot_";
    static constexpr const char* LastUnlockedCharacterTierLevelKey = "last_unlocked_character_tier_level";
    static constexpr const char* LastUnlockedJerseyTierLevelKey = "last_unlocked_jersey_tier_level";
    static constexpr const char* LastUnlockedShoesTierLevelKey = "last_unlocked_shoes_tier_level";
    static constexpr const char* LastUnlockedShortsTierLevelKey = "last_unlocked_shorts_tier_level";
    static constexpr const char* LastUnlockedWristsTierLevelKey = "last_unlocked_wrists_tier_level";
    static constexpr const char* LastUnlockedRacketFrameTierLevelKey =
        "last_unlocked_racket_frame_tier_level";

    // Every entry of the profile's fields, in order, by namespace. A group is
    // created when any entry of its namespace occurs; unknown keys are ignored.
    explicit UserProfileData(const vorlink::user_proto::UserProfile& userProfile);
    // Every updated setting, read as a "settings" entry whatever its namespace.
    explicit UserProfileData(const vorlink::user_proto::UpdateUserSettingsResponse& response);

    static void AppendUserSettingsData(const std::string& settingId, const std::string& value, KVList& list);
    // "power_slot_<i>" = powerSlots[i] for every index.
    static void AppendPowerSlots(const std::vector<std::string>& powerSlots, KVList& list);

    std::optional<ProgressionNs> Progression;
    ProgressionDeltaNs ProgressionDelta;
    std::optional<StatsNs> Stats;
    std::optional<UserNs> User;
    std::optional<SettingsNs> Settings;
    std::optional<GeoLocationNS> GeoLocation;

private:
    void ParseEntry(const vorlink::user_proto::KV& entry);
    void ParseSettingsEntry(const vorlink::user_proto::KV& entry);
};

namespace Corvalis::Services {

// What the screens show of a player.
class ProfileData {
public:
    virtual ~ProfileData() = default;

    [[nodiscard]] const std::string& FullUsername() const noexcept { return fullUserName_; }
    // Also sets ShortUsername: the name up to, not including, the first "#".
    void SetFullUsername(std::string name);
    [[nodiscard]] const std::string& ShortUsername() const noexcept { return shortUsername_; }

    std::uint32_t Level = 0;
    std::string CountryCode;
    std::shared_ptr<const Platform::Sprite> ProfilePicture;

private:
    std::string fullUserName_;
    std::string shortUsername_;
};

// The local player's profile, refreshed from every profile update. Main thread.
class LocalPlayerProfileData : public ProfileData {
public:
    LocalPlayerProfileData();
    ~LocalPlayerProfileData() override;
    LocalPlayerProfileData(const LocalPlayerProfileData&) = delete;
    LocalPlayerProfileData& operator=(const LocalPlayerProfileData&) = delete;

    std::string UserID;
    std::optional<UserProfileData::StatsNs> Stats;
    std::uint32_t XP = 0;

    // True until an ordinary profile update arrives; the profile window asks
    // for a fresh profile while it is set.
    [[nodiscard]] bool IsDirty() const noexcept { return isDirty_; }
    void SetIsDirty(bool dirty) noexcept { isDirty_ = dirty; }
    // 0 while no statistics are known; setting creates them.
    [[nodiscard]] std::uint32_t TotalMatches() const noexcept { return Stats ? Stats->TotalMatches : 0; }
    void SetTotalMatches(std::uint32_t totalMatches);

private:
    void OnSessionCreated(const Orvex::Corvalis::Events::Network::OnSessionCreated& event);
    void OnUserProfileUpdate(const Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent& event);
    void OnMatchRewardCollected(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& event);

    bool isDirty_ = true;
    std::vector<Platform::Subscription> subscriptions_;
};

// The profile shown for a bot opponent.
class BotProfileData : public ProfileData {
public:
    std::string PictureId;
};

}  // namespace Corvalis::Services
