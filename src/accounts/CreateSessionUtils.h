#pragma once

#include <functional>

#include "vorlink_user.pb.h"

namespace Orvex::Social {

class AppleService;

// Builds the create-session request of every new connection from the
// installed user record (UserService), and the account credentials of one
// realm for account-link requests. Decides nothing else. Main thread.
//
// The request's credentials, by the first rule that applies:
// 1. no record: a new guest (user_store with no field set);
// 2. realm exactly "facebook": CreateFacebookCredentials();
// 3. realm exactly "apple": CreateAppleCredentials();
// 4. a non-empty AuthToken: that guest (user_store with it);
// 5. otherwise a new guest.
// No token, code, id, name or e-mail address reaches the log.
class CreateSessionUtils {
public:
    // The phone-maker login service in use (none while there is none); asked
    // at each build, since the social services manager replaces it.
    using AppleServiceSource = std::function<const AppleService*()>;

    explicit CreateSessionUtils(AppleServiceSource appleService);

    // client_version from the application, platform by the running platform
    // (Android 2, iPhone 1, anything else 0), the credentials above.
    [[nodiscard]] vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() const;
    // The phone-maker case from the record and the service's credential.
    [[nodiscard]] vorlink::user_proto::AccountCredentials CreateAppleCredentials() const;

    // The phone-maker case: alternate_token when the record holds a
    // non-empty one; with a credential, signed_refresh_token when a refresh
    // token was issued, else access_token with the authorization code, and
    // optional_properties with the names and e-mail address that are not
    // empty (full_name only with both names; never a date of birth).
    [[nodiscard]] static vorlink::user_proto::AccountCredentials CreateAppleCredentials(
        const AppleService* appleService);
    // The social-network case: auth_token the record's FacebookToken ("" when
    // absent), alternate_token when the record holds a non-empty one.
    [[nodiscard]] static vorlink::user_proto::AccountCredentials CreateFacebookCredentials();
    // A record is installed and its realm is exactly "facebook" / "apple".
    [[nodiscard]] static bool IsFacebookLogin();
    [[nodiscard]] static bool IsAppleLogin();

private:
    [[nodiscard]] static vorlink::user_proto::UserPlatform GetPlatform();
    [[nodiscard]] vorlink::user_proto::AccountCredentials GetCredentials() const;
    [[nodiscard]] static bool IsGuestUser();
    [[nodiscard]] static vorlink::user_proto::AccountCredentials CreateGuestCredentials();
    [[nodiscard]] static vorlink::user_proto::AccountCredentials CreateNewGuestUserCredentials();

    AppleServiceSource appleService_;
};

}  // namespace Orvex::Social
