/*
 * Keeps one text under one key for the signed-in user in the persistence service. Reading and
 * writing look the user id up afresh on each call, so a change of user also changes which record
 * is reached. Without an id, reading gives nothing and writing does nothing.
 */
#include "app/services/SaveDataBaseClass.h"

#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "platform/log/Log.h"

namespace Corvalis::Services {

namespace {

// A missing record, an unset id and an empty id all give none, so callers need only one check.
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
    // An empty text counts as no record, so a returned value is never empty.
    if (text.empty()) return std::nullopt;
    return text;
}

void SaveAndLoadUtility::Store(const std::string& text) {
    std::optional<std::string> userId = SignedInUserId();
    if (!userId) return;
    Orvex::Persistence::PersistenceService::Set<std::string>(
        Key, text, "", Orvex::Persistence::PersistenceScope::User, *userId);
}

void SaveAndLoadUtility::DropSignedInUser() { Orvex::User::UserService::SetUserData(nullptr); }

void SaveAndLoadUtility::LogError(const char* what, const std::exception& error) {
    Platform::Log::Error(std::string("[SaveData] ") + what + ": " + error.what());
}

}  // namespace Corvalis::Services
