#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/persistence/UserService.h"
#include "services/game/GameServiceSeams.h"

namespace CorvaTest {

// The session credentials as the accounts give them, for the game services'
// and start-up's own tests, which run without the accounts: the request's
// credentials from the stored record (a new guest without one; "facebook":
// its token and alternate token; "apple": the refresh token last issued and
// the alternate token; else the guest token when not empty) and the issued
// credentials stored back with the response's user id and the realm of
// their case. Main thread.
class FakeSessionCredentials final : public Corvalis::Services::ISessionCredentials {
public:
    FakeSessionCredentials(std::string clientVersion, vorlink::user_proto::UserPlatform platform)
        : clientVersion_(std::move(clientVersion)), platform_(platform) {}

    [[nodiscard]] vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() override {
        vorlink::user_proto::CreateSessionRequest request;
        request.set_platform(platform_);
        request.set_client_version(clientVersion_);
        vorlink::user_proto::AccountCredentials& credentials = *request.mutable_account_credentials();
        const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
        if (!record) {
            credentials.mutable_user_store();
        } else if (record->LoginRealm == "facebook") {
            auto& facebook = *credentials.mutable_facebook();
            facebook.set_auth_token(record->FacebookToken.value_or(""));
            if (NonEmpty(record->FacebookAlternateToken))
                facebook.set_alternate_token(*record->FacebookAlternateToken);
        } else if (record->LoginRealm == "apple") {
            auto& apple = *credentials.mutable_apple();
            if (NonEmpty(appleRefreshToken_)) apple.set_signed_refresh_token(*appleRefreshToken_);
            if (NonEmpty(record->AppleAlternateToken))
                apple.set_alternate_token(*record->AppleAlternateToken);
        } else if (NonEmpty(record->AuthToken)) {
            credentials.mutable_user_store()->set_auth_token(*record->AuthToken);
        } else {
            credentials.mutable_user_store();
        }
        return request;
    }

    void StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse& response) override {
        using Issued = vorlink::user_proto::NewAccountCredentials;
        if (!response.has_new_account_credentials()) return;
        const Issued& issued = response.new_account_credentials();
        if (issued.for_case() == Issued::FOR_NOT_SET) return;
        const Orvex::User::UserRecord current = Orvex::User::UserService::GetUserData();
        auto record = current ? std::make_shared<Orvex::User::UserData>(*current)
                              : std::make_shared<Orvex::User::UserData>();
        record->UserId = response.user_id();
        switch (issued.for_case()) {
            case Issued::kUserStore:
                record->LoginRealm = "guest";
                if (!issued.user_store().auth_token().empty())
                    record->AuthToken = issued.user_store().auth_token();
                break;
            case Issued::kFacebook:
                record->LoginRealm = "facebook";
                record->FacebookAlternateToken = issued.facebook().alternate_token();
                break;
            case Issued::kApple:
                record->LoginRealm = "apple";
                if (!issued.apple().signed_refresh_token().empty())
                    appleRefreshToken_ = issued.apple().signed_refresh_token();
                record->AppleAlternateToken = issued.apple().alternate_token();
                break;
            case Issued::FOR_NOT_SET:
                break;
        }
        Orvex::User::UserService::SetUserData(std::move(record));
    }

private:
    [[nodiscard]] static bool NonEmpty(const std::optional<std::string>& text) {
        return text && !text->empty();
    }

    std::string clientVersion_;
    vorlink::user_proto::UserPlatform platform_;
    std::optional<std::string> appleRefreshToken_;
};

}  // namespace CorvaTest
