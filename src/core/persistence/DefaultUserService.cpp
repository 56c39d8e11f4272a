/*
 * Holds the current user record in memory and mirrors it to the device through the persistence
 * facade. Changes go through Assign, which signals, swaps the record, optionally stores it and
 * signals again. Loading uses the same path, so listeners see a loaded record as they see a new
 * one.
 */
#include "core/persistence/DefaultUserService.h"

#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceService.h"
#include "platform/log/Log.h"

namespace Orvex::User {

using Persistence::PersistedReadStatus;
using Persistence::PersistenceScope;
using Persistence::PersistenceService;

std::string DefaultUserService::RecordDomainPath() {
    return Persistence::AbstractPersistenceService::GetSanitizedDomain("") + "/" +
           Persistence::AbstractPersistenceService::DeviceScope;
}

UserRecord DefaultUserService::GetUserData() const {
    std::lock_guard lock(mutex_);
    return userData;
}

void DefaultUserService::SetUserData(UserRecord record) { Assign(std::move(record), true); }

void DefaultUserService::Assign(UserRecord record, bool store) {
    const UserRecord previous = GetUserData();
    UserService::SignalUserWillUpdate(previous, record);
    {
        // The lock covers only the swap. Both signals and the save run outside it, since
        // SaveToDisk and handlers may call GetUserData, which takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        userData = record;
    }
    if (store) SaveToDisk();
    UserService::SignalUserUpdated(previous, record);
}

void DefaultUserService::SetSelfAsImplementation() {
    UserService::SetImplementation(this);
    LoadFromDisk();
}

void DefaultUserService::LoadFromDisk() {
    // Set before the read, so that a damage warning raised by the read can include it.
    Persistence::LocalPersistenceService::SetDamageNote(RecordDomainPath(), SignInLostNote);
    Persistence::PersistedRead<UserRecord> read =
        PersistenceService::TryGet<UserRecord>(SaveKey, "", PersistenceScope::Device, "");
    if (read.status == PersistedReadStatus::Undecodable) {
        Platform::Log::Error(UndecodableRecordMessage);
        // Not stored, because saving a null record would delete the key and with it the
        // undecodable data.
        Assign(nullptr, false);
        return;
    }
    Assign(read.status == PersistedReadStatus::Found ? *read.value : nullptr, true);
}

void DefaultUserService::SaveToDisk() {
    PersistenceService::Set(SaveKey, GetUserData(), "", PersistenceScope::Device, "");
    // The record holds the sign-in the server issued: it is on disk before
    // anything goes on with it, so that a process killed right after still
    // signs in as this player at its next start.
    PersistenceService::Implementation()->SyncDomainNow("", PersistenceScope::Device, "");
}

}  // namespace Orvex::User
