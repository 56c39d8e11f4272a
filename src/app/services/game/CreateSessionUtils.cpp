/*
 * Translates between the stored user record and the session messages. Credentials taken from a
 * response are written to the record, and the next request is built from that record. The refresh
 * token is the exception: it stays in this object and does not survive it.
 */
#include "app/services/game/CreateSessionUtils.h"

#include <memory>

#include "core/persistence/UserService.h"

namespace Corvalis::Services {

namespace {

namespace user = vorlink::user_proto;

[[nodiscard]] bool NonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

user::CreateSessionRequest CreateSessionUtils::CreateSessionRequestInstance() {
    user::CreateSessionRequest request;
    request.set_platform(platform_);
    request.set_client_version(clientVersion_);
    user::AccountCredentials& credentials = *request.mutable_account_credentials();
    const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
    if (!record) {
        // The mutable call alone marks user_store as present, which is how an empty one is sent.
        credentials.mutable_user_store();
    } else if (record->LoginRealm == FacebookRealm) {
        user::FacebookAccountCredentials& facebook = *credentials.mutable_facebook();
        // The main token is written even when the record has none, as an empty text, while the
        // alternate one is left unset.
        facebook.set_auth_token(record->FacebookToken.value_or(""));
        if (NonEmpty(record->FacebookAlternateToken)) facebook.set_alternate_token(*record->FacebookAlternateToken);
    } else if (record->LoginRealm == AppleRealm) {
        user::AppleAccountCredentials& apple = *credentials.mutable_apple();
        if (NonEmpty(appleRefreshToken_)) {
            apple.set_signed_refresh_token(*appleRefreshToken_);
            apple.mutable_optional_properties();
        }
        if (NonEmpty(record->AppleAlternateToken)) apple.set_alternate_token(*record->AppleAlternateToken);
    } else if (NonEmpty(record->AuthToken)) {
        credentials.mutable_user_store()->set_auth_token(*record->AuthToken);
    } else {
        credentials.mutable_user_store();
    }
    return request;
}

void CreateSessionUtils::StoreIssuedCredentials(const user::CreateSessionResponse& response) {
    if (!response.has_new_account_credentials()) return;
    const user::NewAccountCredentials& issued = response.new_account_credentials();
    if (issued.for_case() == user::NewAccountCredentials::FOR_NOT_SET) return;
    const Orvex::User::UserRecord current = Orvex::User::UserService::GetUserData();
    // Edits are made on a copy and handed over in one step at the end. Fields the issued case does
    // not touch carry over: a guest with AuthToken "g1" who is issued facebook credentials keeps
    // "g1", but the next request takes the facebook branch because the realm is tested first.
    auto record = current ? std::make_shared<Orvex::User::UserData>(*current)
                          : std::make_shared<Orvex::User::UserData>();
    record->UserId = response.user_id();
    switch (issued.for_case()) {
        case user::NewAccountCredentials::kUserStore:
            record->LoginRealm = GuestRealm;
            // An empty issued token keeps the one already held. The alternate tokens below are
            // overwritten even by an empty text, which the next request then leaves out.
            if (!issued.user_store().auth_token().empty()) record->AuthToken = issued.user_store().auth_token();
            break;
        case user::NewAccountCredentials::kFacebook:
            record->LoginRealm = FacebookRealm;
            record->FacebookAlternateToken = issued.facebook().alternate_token();
            break;
        case user::NewAccountCredentials::kApple:
            record->LoginRealm = AppleRealm;
            if (!issued.apple().signed_refresh_token().empty()) {
                appleRefreshToken_ = issued.apple().signed_refresh_token();
            }
            record->AppleAlternateToken = issued.apple().alternate_token();
            break;
        // Already ruled out by the early return; listed so that the switch names the unset case
        // too.
        case user::NewAccountCredentials::FOR_NOT_SET:
            break;
    }
    Orvex::User::UserService::SetUserData(std::move(record));
}

}  // namespace Corvalis::Services
