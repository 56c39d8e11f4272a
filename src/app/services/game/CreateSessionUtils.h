#pragma once

#include <optional>
#include <string>

#include "app/services/game/GameServiceSeams.h"

namespace Corvalis::Services {

// The session credentials of the stored user record (UserService): the
// create-session request of every new connection, and the credentials a
// session response issues, written back into the record.
//
// The request's account credentials, by the first rule that applies:
// 1. no stored record: an empty user_store (the server makes a guest account);
// 2. login realm "facebook": facebook with the record's social token, and its
//    alternate token when not empty;
// 3. login realm "apple": apple with the refresh token this object keeps for
//    the device's sign-in credential (when one was issued) and the record's
//    alternate token when not empty;
// 4. a non-empty guest token: user_store with it;
// 5. otherwise an empty user_store.
//
// Issued credentials (new_account_credentials with a case) are stored with the
// response's user id and the realm of the case ("guest", "facebook",
// "apple"); a response without them changes nothing. Main thread.
class CreateSessionUtils final : public ISessionCredentials {
public:
    static constexpr const char* GuestRealm = "guest";
    static constexpr const char* FacebookRealm = "facebook";
    static constexpr const char* AppleRealm = "apple";

    CreateSessionUtils(std::string clientVersion, vorlink::user_proto::UserPlatform platform)
        : clientVersion_(std::move(clientVersion)), platform_(platform) {}

    [[nodiscard]] vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() override;
    void StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse& response) override;

    // The refresh token of the device's sign-in credential, as last issued.
    [[nodiscard]] const std::optional<std::string>& AppleRefreshToken() const noexcept { return appleRefreshToken_; }

private:
    std::string clientVersion_;
    vorlink::user_proto::UserPlatform platform_;
    std::optional<std::string> appleRefreshToken_;
};

}  // namespace Corvalis::Services
