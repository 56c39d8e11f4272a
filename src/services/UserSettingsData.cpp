/*
 * Holds the settings in memory and sends each change one of two ways: into the change list for the
 * server, or straight to the save hook. StoreSettingsOnServer later turns the whole list into one
 * request. Reads go through GetUserSetting, which fills gaps from the table defaults, and the
 * typed readers parse its text, some strictly and some leniently.
 */
#include "services/UserSettingsData.h"

#include <charconv>

#include "platform/util/Exceptions.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"

namespace Corvalis::Services {

UserSettingsData::UserSettingsData(IUserSettingsRequests* requests, std::function<void()> saveRecord)
    : requests_(requests), saveRecord_(std::move(saveRecord)) {}

std::string UserSettingsData::GetDefaultSetting(const std::string& settingId) {
    // A row without a default value yields an empty string.
    return Configuration::ReadRow<Configuration::UserSettings>(settingId)->DefaultValue().value_or(
        std::string());
}

std::string UserSettingsData::GetUserSetting(const std::string& settingId) {
    auto found = UserSettings.find(settingId);
    // A read can change the record: the default is kept in UserSettings, goes along with the next
    // save, and from then on hides the table's value.
    if (found == UserSettings.end())
        found = UserSettings.emplace(settingId, GetDefaultSetting(settingId)).first;
    return found->second;
}

bool UserSettingsData::GetUserSettingsAsBoolean(const std::string& settingId) {
    const std::string value = GetUserSetting(settingId);
    std::int32_t number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, error] = std::from_chars(value.data(), end, number);
    // "0" is false and "1" or "-5" is true, but "true", "1x" and an empty value throw.
    if (value.empty() || error != std::errc() || ptr != end) {
        throw Platform::FormatException("The setting " + settingId + " is not a number.");
    }
    return number != 0;
}

void UserSettingsData::SetUserSetting(const std::string& settingId, const std::string& value,
                                      bool needToSendToServer_) {
    UserSettings[settingId] = value;
    // The parameter, with the trailing underscore, concerns this one change; the member without it
    // is the stored flag for the whole record.
    if (needToSendToServer_) {
        // Keyed by id, so two changes to one setting before a send leave only the last. The save
        // hook is not called on this path.
        userSettingsChanges_[settingId] = value;
        needToSendToServer = true;
    } else if (saveRecord_) {
        saveRecord_();
    }
}

void UserSettingsData::StoreSettingsOnServer() {
    if (!needToSendToServer) return;
    vorlink::user_proto::UpdateUserSettingsRequest request;
    for (const auto& [id, value] : userSettingsChanges_) {
        UserProfileData::AppendUserSettingsData(id, value, *request.mutable_settings_updates());
    }
    // Cleared before the send, which is not awaited: a failed send is not queued again.
    userSettingsChanges_.clear();
    needToSendToServer = false;
    // List and flag are already cleared here, so a sender must be installed before the call for
    // the changes to go out.
    if (requests_ != nullptr) requests_->SendUpdateUserSettingsRequest(std::move(request));
}

void UserSettingsData::UpdateSettings(const std::map<std::string, std::string>& settings) {
    // With the flag clear, three values run the save hook three times. With it set, each is queued
    // and replaces a queued value of the same id.
    for (const auto& [id, value] : settings) SetUserSetting(id, value, needToSendToServer);
}

std::string UserSettingsData::LastUnlockedTierLevelKey(Characters::TabID tabID) {
    switch (tabID) {
        case Characters::TabID::Characters:
            return UserProfileData::LastUnlockedCharacterTierLevelKey;
        case Characters::TabID::Jersey:
            return UserProfileData::LastUnlockedJerseyTierLevelKey;
        case Characters::TabID::Wrists:
            return UserProfileData::LastUnlockedWristsTierLevelKey;
        case Characters::TabID::Shoes:
            return UserProfileData::LastUnlockedShoesTierLevelKey;
        case Characters::TabID::Shorts:
            return UserProfileData::LastUnlockedShortsTierLevelKey;
        case Characters::TabID::RacketFrame:
            return UserProfileData::LastUnlockedRacketFrameTierLevelKey;
    }
    // Reached only by a value outside the cases above; a new tab needs its own case.
    throw Platform::ArgumentOutOfRangeException("TabID not recognized");
}

std::uint32_t UserSettingsData::LastUnlockedItemTierLevel(Characters::TabID tabID) {
    const std::string value = GetUserSetting(LastUnlockedTierLevelKey(tabID));
    std::uint32_t level = 0;
    const char* end = value.data() + value.size();
    auto [ptr, error] = std::from_chars(value.data(), end, level);
    // Unlike the boolean reader this never throws on bad text: "", "12x" and "-1" all give 0, the
    // last because an unsigned parse takes no minus sign.
    return error == std::errc() && ptr == end ? level : 0u;
}

bool UserSettingsData::HasTierBeenPlayed(const std::string& tierId) {
    // Only the exact text "1" counts. A tier whose "_played" id is in neither the map nor the
    // table throws instead of returning false.
    return GetUserSetting(tierId + "_played") == "1";
}

}  // namespace Corvalis::Services
