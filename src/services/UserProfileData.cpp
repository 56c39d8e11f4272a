/*
 * Sorts the backend's flat entries into typed groups and builds the settings entries that go back.
 * The profile constructor sends each entry through ParseEntry, which picks the group by namespace
 * and passes settings on to ParseSettingsEntry; the settings-answer constructor goes to the latter
 * directly. LocalPlayerProfileData then listens for session, profile and match-reward events and
 * copies only the groups that are present, so an absent group leaves the older values standing.
 */
#include "services/UserProfileData.h"

#include <charconv>
#include <string_view>

#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "platform/log/Log.h"

namespace {

using vorlink::user_proto::KV;

// Keeps the low 32 bits: 4294967301 (2^32 + 5) reads as 5. An entry of another kind reads as 0,
// which callers cannot tell from a real 0.
std::uint32_t ReadUInt(const KV& entry) {
    return entry.value_case() == KV::kInt ? static_cast<std::uint32_t>(entry.int_() & 0xFFFFFFFFu) : 0u;
}

// An integer entry is not converted to text; it reads as an empty string.
std::string ReadString(const KV& entry) {
    return entry.value_case() == KV::kString ? entry.string() : std::string();
}

// The whole text as a decimal integer, or nothing.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The ptr check rejects trailing characters: "12" gives 12, while "1a" stops at the "a" and
    // gives nothing. A value above 2147483647 is an error too, but "-1" is accepted.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Appends without looking for an earlier entry with the same key; the caller avoids duplicates.
KV& AppendSetting(const std::string& key, const std::string& value, UserProfileData::KVList& list) {
    KV& entry = *list.Add();
    entry.set_ns(UserProfileData::SettingsNamespace);
    entry.set_key(key);
    entry.set_string(value);
    return entry;
}

}  // namespace

// When a key repeats, the later entry overwrites the earlier one, except for power slots, where
// the first one stays.
UserProfileData::UserProfileData(const vorlink::user_proto::UserProfile& userProfile) {
    for (const KV& entry : userProfile.fields()) ParseEntry(entry);
}

// Fills Settings only; the other optional groups stay empty and the progression delta stays at
// zero.
UserProfileData::UserProfileData(const vorlink::user_proto::UpdateUserSettingsResponse& response) {
    for (const KV& entry : response.updated_settings()) ParseSettingsEntry(entry);
}

void UserProfileData::AppendUserSettingsData(const std::string& settingId, const std::string& value,
                                             KVList& list) {
    AppendSetting(settingId, value, list);
}

void UserProfileData::AppendPowerSlots(const std::vector<std::string>& powerSlots, KVList& list) {
    // The position in the vector becomes the key: {"a", "b"} gives power_slot_0 = "a" and
    // power_slot_1 = "b". Empty strings are written too, so later slots keep their index.
    for (std::size_t i = 0; i < powerSlots.size(); ++i) {
        AppendSetting(PowerSlotKeyPrefix + std::to_string(i), powerSlots[i], list);
    }
}

void UserProfileData::ParseEntry(const KV& entry) {
    const std::string& ns = entry.ns();
    const std::string& key = entry.key();
    if (ns == ProgressionNamespace) {
        // A present group proves only that its namespace occurred. If just "xp" was sent,
        // FinalLevel still holds its default of 0.
        if (!Progression) Progression.emplace();
        if (key == XpKey)
            Progression->FinalXp = ReadUInt(entry);
        else if (key == LevelKey)
            Progression->FinalLevel = ReadUInt(entry);
    } else if (ns == ProgressionDeltaNamespace) {
        // The delta is not optional, so a profile without such entries reads as a gain of 0.
        if (key == XpKey)
            ProgressionDelta.DeltaXp = ReadUInt(entry);
        else if (key == LevelKey)
            ProgressionDelta.DeltaLevel = ReadUInt(entry);
    } else if (ns == StatsNamespace) {
        if (!Stats) Stats.emplace();
        if (key == TotalWinsKey)
            Stats->TotalWins = ReadUInt(entry);
        else if (key == TotalPointsKey)
            Stats->TotalPoints = ReadUInt(entry);
        else if (key == TotalMatchesKey)
            Stats->TotalMatches = ReadUInt(entry);
        else if (key == LongestWinStreakKey)
            Stats->LongestWinStreak = ReadUInt(entry);
        else if (key == HighestTierKey)
            Stats->HighestTier = ReadString(entry);
    } else if (ns == UserNamespace) {
        if (!User) User.emplace();
        if (key == AvatarUrlKey)
            User->AvatarUrl = ReadString(entry);
        else if (key == NameKey)
            User->Name = ReadString(entry);
    } else if (ns == SettingsNamespace) {
        ParseSettingsEntry(entry);
    } else if (ns == GeoLocationNamespace) {
        if (!GeoLocation) GeoLocation.emplace();
        if (key == CountryKey) GeoLocation->CountryCode = ReadString(entry);
    }
}

void UserProfileData::ParseSettingsEntry(const KV& entry) {
    if (!Settings) Settings.emplace();
    const std::string& key = entry.key();
    const std::string_view prefix = PowerSlotKeyPrefix;
    // Slot keys stay out of UserSettingsNs. A plain setting given twice keeps its last value.
    if (!key.starts_with(prefix)) {
        Settings->UserSettingsNs[key] = ReadString(entry);
        return;
    }
    // One bad slot entry must not lose the whole profile: it is skipped.
    std::optional<std::int32_t> index = ParseDecimal(std::string_view(key).substr(prefix.size()));
    if (!index) {
        Platform::Log::Warning("[UserProfileData] Skipped the power slot setting \"" + key +
                               "\": its index is not a decimal integer.");
        return;
    }
    // Created only once an index has parsed, so a profile whose slot keys are all malformed still
    // reports no slot map.
    if (!Settings->SlotIndexToProductId) Settings->SlotIndexToProductId.emplace();
    // emplace never overwrites: "power_slot_1" and "power_slot_01" both parse to index 1, and the
    // second is logged and dropped.
    if (!Settings->SlotIndexToProductId->emplace(*index, ReadString(entry)).second) {
        Platform::Log::Warning("[UserProfileData] Skipped the power slot setting \"" + key +
                               "\": the slot was already given.");
    }
}

namespace Corvalis::Services {

using namespace Orvex::Corvalis::Events;

void ProfileData::SetFullUsername(std::string name) {
    fullUserName_ = std::move(name);
    // "Ann#12" gives "Ann". Without a "#", find returns npos and substr keeps the whole name. It
    // reads the member because `name` has been moved from.
    shortUsername_ = fullUserName_.substr(0, fullUserName_.find('#'));
}

LocalPlayerProfileData::LocalPlayerProfileData() {
    using Orvex::Core::GlobalEventDispatcher;
    // The handlers capture `this`, so the object must not move while subscribed, and copying is
    // deleted. As the last member, subscriptions_ is destroyed before the other fields of this
    // class.
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Network::OnSessionCreated>(
        [this](const Network::OnSessionCreated& event) { OnSessionCreated(event); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Network::OnUserProfileUpdateEvent>(
        [this](const Network::OnUserProfileUpdateEvent& event) { OnUserProfileUpdate(event); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Network::OnMatchRewardCollectedEvent>(
        [this](const Network::OnMatchRewardCollectedEvent& event) { OnMatchRewardCollected(event); }));
}

LocalPlayerProfileData::~LocalPlayerProfileData() = default;

void LocalPlayerProfileData::SetTotalMatches(std::uint32_t totalMatches) {
    // Creating the group sets the other statistics to 0 and lets later match rewards count up from
    // this total.
    if (!Stats) Stats.emplace();
    Stats->TotalMatches = totalMatches;
}

void LocalPlayerProfileData::OnSessionCreated(const Network::OnSessionCreated& event) {
    UserID = event.userId;
}

void LocalPlayerProfileData::OnUserProfileUpdate(const Network::OnUserProfileUpdateEvent& event) {
    Orvex::User::UserRecord user = Orvex::User::UserService::GetUser();
    // The name comes from the user service, not from the event's profile; a user without a display
    // name clears both the full and the short name.
    SetFullUsername(user && user->UserDisplayName ? *user->UserDisplayName : std::string());
    if (const UserProfileData* profile = event.UserProfile.get()) {
        if (profile->Progression) {
            XP = profile->Progression->FinalXp;
            Level = profile->Progression->FinalLevel;
        }
        // The backend's totals replace the whole group, including matches counted locally by
        // OnMatchRewardCollected, so those are not counted twice.
        if (profile->Stats) Stats = *profile->Stats;
        if (profile->GeoLocation) CountryCode = profile->GeoLocation->CountryCode;
    }
    // Runs even when the event carries no profile. An update that came from a match reward leaves
    // the flag set, so a fresh profile is still asked for.
    isDirty_ = event.IsFromMatchReward;
}

void LocalPlayerProfileData::OnMatchRewardCollected(const Network::OnMatchRewardCollectedEvent&) {
    // With no statistics known there is no total to add to; starting at 1 would pass off a partial
    // count as the real one.
    if (Stats) ++Stats->TotalMatches;
}

}  // namespace Corvalis::Services
