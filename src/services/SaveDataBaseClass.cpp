/*
 * Keeps one saved text per signed-in user. The user id is looked up afresh on each storage call
 * and passed as the owner in the User scope, so without an id a write or sync does nothing and a
 * read finds nothing. The templated Save and Load convert between a record and its text and come
 * here for the storage itself. A small routine also turns the end of a frame into an awaitable
 * task, on which Reset relies for its order of steps.
 */
#include "services/SaveDataBaseClass.h"

#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/routines/Enumerator.h"

namespace Corvalis::Services {

namespace {

// A null record, an absent id and an empty id all count as nobody signed in, so callers test one
// optional only.
std::optional<std::string> SignedInUserId() {
    Orvex::User::UserRecord user = Orvex::User::UserService::GetUserData();
    if (user == nullptr || !user->UserId || user->UserId->empty()) return std::nullopt;
    return *user->UserId;
}

}  // namespace

bool SaveAndLoadUtility::HasUserId() { return SignedInUserId().has_value(); }

std::optional<std::string> SaveAndLoadUtility::StoredText() {
    std::optional<std::string> userId = SignedInUserId();
    if (!userId) return std::nullopt;
    std::string text = Orvex::Persistence::PersistenceService::Get<std::string>(
        Key, "", Orvex::Persistence::PersistenceScope::User, *userId);
    // The fallback passed to Get is also "", so a key never written and an empty stored text look
    // the same to Load: nothing to read.
    if (text.empty()) return std::nullopt;
    return text;
}

bool SaveAndLoadUtility::StoredRecordDamaged() {
    std::optional<std::string> userId = SignedInUserId();
    if (!userId) return false;
    // Any text still present counts as damaged, because a Load that just failed is assumed. Asked
    // after a successful Load, this would answer true for a good record.
    return Orvex::Persistence::PersistenceService::Implementation()->WasSetAside(
               "", Orvex::Persistence::PersistenceScope::User, *userId) ||
           StoredText().has_value();
}

void SaveAndLoadUtility::Store(const std::string& text) {
    std::optional<std::string> userId = SignedInUserId();
    if (!userId) return;
    Orvex::Persistence::PersistenceService::Set<std::string>(
        Key, text, "", Orvex::Persistence::PersistenceScope::User, *userId);
}

void SaveAndLoadUtility::SyncNow() {
    std::optional<std::string> userId = SignedInUserId();
    if (!userId) return;
    Orvex::Persistence::PersistenceService::Implementation()->SyncDomainNow(
        "", Orvex::Persistence::PersistenceScope::User, *userId);
}

void SaveAndLoadUtility::DropSignedInUser() { Orvex::User::UserService::SetUserData(nullptr); }

namespace {

// Cancels the wait when the routine is dropped before the frame ended.
struct EndOfFrameGuard {
    Platform::TaskCompletionSource<void> done;
    // On the normal path the result is already set when this runs, so the cancel changes nothing.
    ~EndOfFrameGuard() { done.TrySetCanceled(); }
};

// `done` is taken by value so that the routine keeps its own copy after WaitForEndOfFrameAsync has
// returned.
Platform::Enumerator EndOfFrame(Platform::TaskCompletionSource<void> done) {
    EndOfFrameGuard guard{done};
    co_yield Platform::WaitForEndOfFrame{};
    done.TrySetResult();
}

}  // namespace

Platform::Task<void> SaveAndLoadUtility::WaitForEndOfFrameAsync() {
    Platform::TaskCompletionSource<void> done;
    Platform::Task<void> task = done.GetTask();
    // If the routine never starts, its body has not built the guard, so the task must be cancelled
    // here or its awaiter would wait forever.
    if (Orvex::Framework::Routines::RoutineRunner::StartRoutine(EndOfFrame(done)) == nullptr)
        done.TrySetCanceled();
    return task;
}

void SaveAndLoadUtility::LogError(const char* what, const std::exception& error) {
    // The message may quote the stored text, which a damaged file garbles.
    Platform::Log::Error(std::string("[SaveData] ") + what + ": " + Platform::EscapedLogText(error.what()));
}

}  // namespace Corvalis::Services
