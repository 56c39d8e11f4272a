#pragma once

#include <mutex>

#include "core/persistence/UserService.h"
#include "core/runtime/ServiceProvider.h"
#include "platform/engine/Asset.h"

namespace Orvex::User {

// Keeps the record on the device under SaveKey (no domain, device scope)
// through the persistence service. An engine data asset.
//
// Replacing the record raises UserWillUpdate, keeps the new record, stores
// it (none deletes the key) and raises UserUpdated; nothing compares the two
// records. Assignment runs on the calling thread; the record may be read
// from any thread.
class DefaultUserService final : public Platform::Asset,
                                 public IUserService,
                                 public Core::IServiceImplementation {
public:
    static constexpr const char* SaveKey = "UserData";
    static constexpr const char* UndecodableRecordMessage =
        "[ZQUser] The stored user record could not be read: continuing with no user; it stays stored until a "
        "new "
        "record is written.";

    // What the warning of a damaged stored record adds.
    static constexpr const char* SignInLostNote = "it held the sign-in: the player signs in as a new guest";

    DefaultUserService() = default;

    [[nodiscard]] UserRecord GetUserData() const override;
    void SetUserData(UserRecord record) override;
    [[nodiscard]] UserRecord GetUser() const override { return GetUserData(); }
    void SetUser(UserRecord record) override { SetUserData(std::move(record)); }

    // Becomes the facade's implementation, then loads the stored record. A
    // failure reading the persistence file reaches the caller.
    void SetSelfAsImplementation() override;
    void OnSetAsImplementation(Core::IServiceImplementation*) override {}
    void OnRemovedAsImplementation() override {}

    // Assigns the stored record (none when nothing is stored), raising both
    // events. A stored record that does not decode is reported, read as
    // none and left stored: it is replaced only when a new record is written.
    // A damaged save file of the record is set aside by the persistence
    // service, whose warning then tells that the sign-in is lost.
    void LoadFromDisk();
    // Stores the record and writes it at once (not at the next sync).
    void SaveToDisk();
    // The domain path of the stored record ("_/d").
    [[nodiscard]] static std::string RecordDomainPath();

private:
    void Assign(UserRecord record, bool store);

    mutable std::mutex mutex_;
    UserRecord userData;
};

}  // namespace Orvex::User
