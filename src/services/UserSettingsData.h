#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "characters/CharacterServices.h"
#include "vorlink_user.pb.h"

namespace Corvalis::Services {

// The backend's update-user-settings request, sent without awaiting it.
// Implemented by the game's request sender; tests install a fake.
class IUserSettingsRequests {
public:
    virtual ~IUserSettingsRequests() = default;
    virtual void SendUpdateUserSettingsRequest(vorlink::user_proto::UpdateUserSettingsRequest request) = 0;
};

// A record that synchronises with the server: whether a change waits to be
// sent. The flag is stored with the record.
struct SettingsData {
    bool needToSendToServer = false;
    [[nodiscard]] bool NeedToSendToServer() const noexcept { return needToSendToServer; }
    void SetNeedToSendToServer(bool on) noexcept { needToSendToServer = on; }
};

// The player's string settings by setting id, mirroring the backend's
// "settings" namespace. A setting never given a value takes its default from
// the "UserSettings" table. Server-synced changes collect in a change list
// (memory only) until StoreSettingsOnServer; local-only changes save the
// whole saved game record at once through the save hook. Main thread.
class UserSettingsData final : public Characters::IUserSettings, public SettingsData {
public:
    // `requests` is borrowed and may be null (then nothing is sent);
    // `saveRecord` saves the saved game record that holds these settings.
    explicit UserSettingsData(IUserSettingsRequests* requests = nullptr,
                              std::function<void()> saveRecord = {});

    void SetRequests(IUserSettingsRequests* requests) noexcept { requests_ = requests; }
    [[nodiscard]] IUserSettingsRequests* Requests() const noexcept { return requests_; }
    void SetSaveHook(std::function<void()> saveRecord) { saveRecord_ = std::move(saveRecord); }

    // The entry; a missing one is first added from the table default
    // (neither saved nor queued). KeyNotFoundException when the table has no
    // row either.
    [[nodiscard]] std::string GetUserSetting(const std::string& settingId) override;
    [[nodiscard]] static std::string GetDefaultSetting(const std::string& settingId);
    // The value as a 32-bit integer, true when not 0; Platform::FormatException
    // when it is not a number.
    [[nodiscard]] bool GetUserSettingsAsBoolean(const std::string& settingId);
    void SetUserSetting(const std::string& settingId, const std::string& value,
                        bool needToSendToServer) override;
    // Sends the change list (empty too) while the flag is set, then clears both.
    void StoreSettingsOnServer() override;
    // Takes the server's settings namespace: each value is set with the flag
    // as it is at that moment (queued back while a change is pending, else
    // saved locally, once per value).
    void UpdateSettings(const std::map<std::string, std::string>& settings);

    // The saved last-unlocked tier level of the tab's
    // "last_unlocked_<kind>_tier_level" setting; 0 when it is not a number.
    [[nodiscard]] std::uint32_t LastUnlockedItemTierLevel(Characters::TabID tabID) override;
    [[nodiscard]] bool HasTierBeenPlayed(const std::string& tierId) override;
    // The setting id of a tab's last unlocked tier level.
    [[nodiscard]] static std::string LastUnlockedTierLevelKey(Characters::TabID tabID);

    // The stored members: these and the flag.
    std::map<std::string, std::string> UserSettings;

    [[nodiscard]] const std::map<std::string, std::string>& Changes() const noexcept {
        return userSettingsChanges_;
    }

private:
    IUserSettingsRequests* requests_;
    std::function<void()> saveRecord_;
    std::map<std::string, std::string> userSettingsChanges_;
};

}  // namespace Corvalis::Services
