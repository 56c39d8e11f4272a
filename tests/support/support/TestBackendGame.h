#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"

namespace CorvaTest {

// The game's side of the loopback backend, over TestBackend and the
// server-side wallet: one registration per request type.
//
// - Session: an empty user_store makes a guest account ("guest-N", token
//   "guest-token-N", issued in new_account_credentials); a known guest token
//   signs that account in; anything else is BAD_ACCOUNT_CREDENTIALS. The
//   response carries the user id, the credentials, the wallet state bytes,
//   unix_epoch (the wall clock plus ServerClockOffsetSeconds) and, when set,
//   a named content version.
// - Profile: the account's profile (display name, level 1 progression, its
//   settings). Settings updates are stored and echoed.
// - Lobby entry (relayed in field 102): with the fee affordable, the fee is
//   taken and EnterLobbyResponse answered, then a PlayWithBot pushed with the
//   fee's wallet change and a new random token; otherwise
//   InsufficientFundsError with the wallet state.
// - Claims: scripted answers first (retry, failure, no answer), then: a token
//   never issued is INVALID, one claimed before ALREADY_COLLECTED, else
//   success with the reward's wallet change (RewardForWin coins for a win,
//   RewardOtherwise else).
// - The card-pack slot request: an empty answer.
//
// Handlers run on the backend's connection threads; every member is safe
// from any thread. Tokens are never written to the event log.
class TestBackendGame {
public:
    struct Options {
        double ServerClockOffsetSeconds = 0;
        std::optional<std::int32_t> ContentVersion;
        std::string FeeProduct = "coin";
        std::string FeeProperty = "amount";
        std::int64_t MatchFee = 10;
        std::int64_t RewardForWin = 20;
        std::int64_t RewardOtherwise = 5;
    };
    enum class ClaimAnswer { Retry, Failure, NoCase, Silent };

    TestBackendGame(TestBackendWallet& wallet, Options options);
    explicit TestBackendGame(TestBackendWallet& wallet) : TestBackendGame(wallet, Options{}) {}

    void Serve(TestBackend& backend);

    // Answers given to the next claims, in order, before the normal ones.
    void ScriptClaimAnswers(std::vector<ClaimAnswer> answers);
    [[nodiscard]] std::vector<brelmont::vorlink::user_proto::CollectBotMatchRewardRequest> Claims() const;
    [[nodiscard]] std::vector<std::string> IssuedTokens() const;
    [[nodiscard]] std::vector<std::string> GuestUsers() const;

private:
    [[nodiscard]] std::string UserOf(int connectionIndex) const;
    void OnSession(const vorlink::user_proto::CreateSessionRequest& request, BackendExchange& exchange);
    void OnEnterLobby(BackendExchange& exchange);
    void OnClaim(const brelmont::vorlink::user_proto::CollectBotMatchRewardRequest& request, BackendExchange& exchange);

    TestBackendWallet& wallet_;
    const Options options_;

    mutable std::mutex mutex_;  // guards everything below
    std::map<std::string, std::string> guestTokens_;  // token -> user id
    std::vector<std::string> guests_;
    std::map<int, std::string> connectionUsers_;
    std::map<std::string, std::map<std::string, std::string>> settings_;  // user -> key -> value
    std::set<std::string> issued_;
    std::set<std::string> claimed_;
    std::deque<ClaimAnswer> scripted_;
    std::vector<brelmont::vorlink::user_proto::CollectBotMatchRewardRequest> claims_;
};

}  // namespace CorvaTest
