/*
 * Changes the login fields of the stored user record by copying it, editing the copy and
 * installing that copy. The save and delete methods for single fields differ only in the edit they
 * hand to EditRecord and in what happens when no record is installed. Removing the whole record
 * and looking for tokens go straight to UserService.
 */
#include "accounts/SocialUserDataManager.h"

#include <memory>
#include <optional>

#include "accounts/ISocialService.h"
#include "core/persistence/UserService.h"

namespace Orvex::Social {

using User::UserData;
using User::UserService;

namespace {

enum class WithoutRecord { Skip, StartFresh };

// The one way a login field changes: copy the installed record (or, where
// allowed, start a fresh one with UserId ""), edit the copy, install it.
template <class Edit>
void EditRecord(WithoutRecord withoutRecord, Edit&& edit) {
    // The installed record is not edited in place, so code that still holds the old pointer keeps
    // seeing the old values.
    const User::UserRecord current = UserService::GetUserData();
    std::shared_ptr<UserData> copy;
    if (current) {
        copy = std::make_shared<UserData>(*current);
    } else if (withoutRecord == WithoutRecord::StartFresh) {
        copy = std::make_shared<UserData>();
        copy->UserId = std::string();
    } else {
        return;
    }
    // The flag tells the edit whether it works on a copied record (true) or on a fresh one
    // (false).
    edit(*copy, current != nullptr);
    // Installs the copy even when the edit changed nothing, so clearing a field that is already
    // clear still counts as an edit.
    UserService::SetUserData(std::move(copy));
}

// A text that is set but empty counts as absent.
[[nodiscard]] bool HasText(const std::optional<std::string>& text) noexcept { return text && !text->empty(); }

}  // namespace

SocialUserDataManager::SocialUserDataManager(const ISocialService& facebookService)
    : facebookService_(facebookService) {}

void SocialUserDataManager::SaveFacebookToken(const std::string& userId, const std::string& token) {
    EditRecord(WithoutRecord::StartFresh, [&](UserData& record, bool copied) {
        if (copied) {
            record.FacebookUserId = facebookService_.GetUserId();
            record.FacebookToken = facebookService_.GetToken();
        } else {
            record.FacebookUserId = userId;
            record.FacebookToken = token;
        }
    });
}

void SocialUserDataManager::SaveFacebookAlternateToken(const std::string& alternateToken) {
    EditRecord(WithoutRecord::Skip,
               [&](UserData& record, bool) { record.FacebookAlternateToken = alternateToken; });
}

void SocialUserDataManager::SaveAppleAlternateToken(const std::string& alternateToken) {
    EditRecord(WithoutRecord::Skip,
               [&](UserData& record, bool) { record.AppleAlternateToken = alternateToken; });
}

void SocialUserDataManager::SaveLoginRealm(const std::string& loginRealm) {
    EditRecord(WithoutRecord::StartFresh, [&](UserData& record, bool) { record.LoginRealm = loginRealm; });
}

void SocialUserDataManager::DeleteFacebookToken() {
    EditRecord(WithoutRecord::Skip, [](UserData& record, bool) {
        // The realm goes whatever its value: a record with realm "guest" ends up with none. Save a
        // realm that must remain after this call, not before it.
        record.LoginRealm.reset();
        record.FacebookAlternateToken.reset();
        record.FacebookUserId.reset();
        record.FacebookToken.reset();
    });
}

void SocialUserDataManager::DeleteAppleToken() {
    EditRecord(WithoutRecord::Skip, [](UserData& record, bool) {
        record.AppleAlternateToken.reset();
        record.LoginRealm.reset();
    });
}

void SocialUserDataManager::DeleteGuestToken() {
    // Clears AuthToken alone; the realm and the other providers' tokens stay.
    EditRecord(WithoutRecord::Skip, [](UserData& record, bool) { record.AuthToken.reset(); });
}

void SocialUserDataManager::DeleteUserDisplayName() {
    EditRecord(WithoutRecord::Skip, [](UserData& record, bool) { record.UserDisplayName.reset(); });
}

void SocialUserDataManager::DeleteUserData() { UserService::SetUserData(nullptr); }

bool SocialUserDataManager::HasAnyLoginToken() {
    const User::UserRecord record = UserService::GetUserData();
    if (!record) return false;
    // FacebookUserId and LoginRealm do not count: a record holding just those two gives false.
    return HasText(record->FacebookToken) || HasText(record->FacebookAlternateToken) ||
           HasText(record->AppleAlternateToken) || HasText(record->AuthToken);
}

}  // namespace Orvex::Social
