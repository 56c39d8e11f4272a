/*
 * Turns the installed user record and the phone-maker credential into the protobuf messages that
 * open a session. CreateSessionRequestInstance fills in version and platform, then GetCredentials
 * picks one builder from the record's realm and token. The builders read the record afresh through
 * UserService and keep nothing between calls; the only state held is the source that yields the
 * login service. Missing data doesn't fail a build: the message goes out with fewer fields or
 * empty text.
 */
#include "accounts/CreateSessionUtils.h"

#include <optional>
#include <string>
#include <utility>

#include "accounts/AppleService.h"
#include "accounts/LoginRealms.h"
#include "core/persistence/UserService.h"
#include "platform/engine/Application.h"
#include "platform/log/Log.h"

namespace Orvex::Social {

namespace user = vorlink::user_proto;

namespace {

[[nodiscard]] bool IsPresent(const std::optional<std::string>& text) noexcept {
    return text && !text->empty();
}

// False without a record, so both realm checks can be called before any user data is installed.
[[nodiscard]] bool RealmIs(std::string_view realm) {
    const User::UserRecord record = User::UserService::GetUserData();
    return record != nullptr && LoginRealms::Is(record->LoginRealm, realm);
}

}  // namespace

CreateSessionUtils::CreateSessionUtils(AppleServiceSource appleService)
    : appleService_(std::move(appleService)) {}

user::CreateSessionRequest CreateSessionUtils::CreateSessionRequestInstance() const {
    user::CreateSessionRequest request;
    request.set_client_version(Platform::Application::Version());
    request.set_platform(GetPlatform());
    *request.mutable_account_credentials() = GetCredentials();
    return request;
}

user::AccountCredentials CreateSessionUtils::CreateAppleCredentials() const {
    // An empty source is treated like one that returns null: the result then rests on the record
    // alone.
    return CreateAppleCredentials(appleService_ ? appleService_() : nullptr);
}

user::AccountCredentials CreateSessionUtils::CreateAppleCredentials(const AppleService* appleService) {
    user::AccountCredentials credentials;
    // Taking the mutable submessage marks it present, so the result names this account kind even
    // when no field gets set below.
    user::AppleAccountCredentials& apple = *credentials.mutable_apple();
    const User::UserRecord record = User::UserService::GetUserData();
    if (record && IsPresent(record->AppleAlternateToken))
        apple.set_alternate_token(*record->AppleAlternateToken);
    // Without a credential the message ends here, holding at most the alternate token from the
    // record.
    if (appleService == nullptr || appleService->UserCredential() == nullptr) return credentials;

    const AppleSignIn::Credential& credential = *appleService->UserCredential();
    const std::optional<std::string> refreshToken = appleService->RefreshToken();
    // Exactly one of the two tokens is sent. An empty refresh token counts as none and falls back
    // to the authorization code.
    if (IsPresent(refreshToken)) {
        apple.set_signed_refresh_token(*refreshToken);
    } else {
        // A credential without a code still sets access_token, to empty text.
        apple.set_access_token(appleService->AuthorizationCode().value_or(""));
    }
    user::AppleAccountCredentials::OptionalProperties& properties = *apple.mutable_optional_properties();
    const bool hasFirstName = IsPresent(credential.FirstName);
    const bool hasFamilyName = IsPresent(credential.FamilyName);
    if (hasFirstName) properties.set_given_name(*credential.FirstName);
    if (hasFamilyName) properties.set_family_name(*credential.FamilyName);
    // Needs both parts, so there is never a stray space: "Ann" and "Lee" give "Ann Lee", while
    // "Ann" alone sets only given_name.
    if (hasFirstName && hasFamilyName)
        properties.set_full_name(*credential.FirstName + " " + *credential.FamilyName);
    if (IsPresent(credential.Email)) properties.set_email(*credential.Email);
    return credentials;
}

user::AccountCredentials CreateSessionUtils::CreateFacebookCredentials() {
    Platform::Log::Debug("CreateFacebookCredentials()");
    user::AccountCredentials credentials;
    user::FacebookAccountCredentials& facebook = *credentials.mutable_facebook();
    const User::UserRecord record = User::UserService::GetUserData();
    // The Facebook submessage is already present at this point, so without a record the caller
    // gets it with no fields set.
    if (record == nullptr) return credentials;
    facebook.set_auth_token(record->FacebookToken.value_or(""));
    if (IsPresent(record->FacebookAlternateToken))
        facebook.set_alternate_token(*record->FacebookAlternateToken);
    return credentials;
}

bool CreateSessionUtils::IsFacebookLogin() { return RealmIs(LoginRealms::Facebook); }

bool CreateSessionUtils::IsAppleLogin() { return RealmIs(LoginRealms::Apple); }

user::UserPlatform CreateSessionUtils::GetPlatform() {
    switch (Platform::Application::Platform()) {
        case Platform::RuntimePlatform::Android:
            return user::ANDROID;
        case Platform::RuntimePlatform::IPhonePlayer:
            return user::IOS;
        // Other platforms, such as an editor or desktop build, still get a request, marked as
        // unknown.
        default:
            return user::UNKNOWN_PLATFORM;
    }
}

user::AccountCredentials CreateSessionUtils::GetCredentials() const {
    if (User::UserService::GetUserData() == nullptr) return CreateNewGuestUserCredentials();
    // The realm checks come before the guest check because a record can hold a realm and an
    // AuthToken together: realm "facebook" with a non-empty AuthToken must send Facebook
    // credentials, not user_store. A record with an unmatched realm and an empty AuthToken falls
    // through to a new guest.
    if (IsFacebookLogin()) return CreateFacebookCredentials();
    if (IsAppleLogin()) return CreateAppleCredentials();
    if (IsGuestUser()) return CreateGuestCredentials();
    return CreateNewGuestUserCredentials();
}

bool CreateSessionUtils::IsGuestUser() {
    const User::UserRecord record = User::UserService::GetUserData();
    return record != nullptr && IsPresent(record->AuthToken);
}

user::AccountCredentials CreateSessionUtils::CreateGuestCredentials() {
    Platform::Log::Debug("CreateGuestCredentials()");
    user::AccountCredentials credentials;
    const User::UserRecord record = User::UserService::GetUserData();
    // GetCredentials comes here only after IsGuestUser has seen a non-empty token; the fallbacks
    // keep the call valid without a record or token.
    credentials.mutable_user_store()->set_auth_token(record ? record->AuthToken.value_or("") : "");
    return credentials;
}

user::AccountCredentials CreateSessionUtils::CreateNewGuestUserCredentials() {
    Platform::Log::Debug("CreateNewGuestUserCredentials()");
    user::AccountCredentials credentials;
    // Called for its side effect: it marks user_store present with no token in it, which is how a
    // new guest differs from credentials with nothing chosen.
    credentials.mutable_user_store();
    return credentials;
}

}  // namespace Orvex::Social
