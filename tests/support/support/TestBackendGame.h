#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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
// server-side wallet: one registration per request type, with consistent
// answers per account (its wallet, experience and granted tokens).
//
// - Session: an empty user_store makes a guest account ("guest-N", token
//   "guest-token-N", issued in new_account_credentials) holding
//   StartingCoins unless its wallet was set before; a known guest token
//   signs that account in, an unknown one (from an earlier run) gets a new
//   account under that token; social sign-ins are BAD_ACCOUNT_CREDENTIALS,
//   and with RefuseSessions every session is refused with that reason. The
//   response carries the user id, the credentials, the wallet state bytes,
//   unix_epoch (the wall clock plus ServerClockOffsetSeconds) and, when set,
//   a named content version.
// - Profile: the account's profile (display name, level 1, its experience,
//   its settings). Settings updates are stored and echoed.
// - Lobby entry (relayed in field 102): with the fee affordable, the fee is
//   taken and EnterLobbyResponse answered, then a PlayWithBot pushed with the
//   fee's wallet change and a new random token; otherwise
//   InsufficientFundsError with the wallet state.
// - Claims: scripted answers first (retry, failure, no answer), then: a token
//   never issued, or issued to another account, is INVALID, one claimed
//   before ALREADY_COLLECTED, else success with the reward's wallet change
//   (RewardForWin coins for a win, RewardOtherwise else), the account's new
//   experience as a progression update (XpForWin or XpOtherwise) and, with a
//   prize road set (SetPrizeRoad), its add-points answer for PrizeRoadForWin
//   or PrizeRoadOtherwise points.
// - The card-pack slot request: an empty answer (TestBackendRewards serves
//   the card packs when registered after this script).
// - Account links: the scripted answers, in order (ScriptLinkAnswers); with
//   none left, a failure UNSPECIFIED. Every request is kept (LinkRequests).
//
// Each answer adds a line to the backend's event log after the request's own
// ("connection I: <request name>"):
//   connection I: session <user> [new ]coins=<n>      | session refused <REASON>
//   connection I: lobby entry fee=<n> coins=<after> token granted | lobby entry refused coins=<n>
//   connection I: claim paid outcome=<OUTCOME> coins=<after> xp=<total> prize-road=<added>
//   connection I: claim failure <REASON>               | claim <retry|failure|without result|unanswered> (scripted)
//   connection I: link <success|conflict|failure <REASON>|without result>[ forced]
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
        std::int64_t StartingCoins = 100;
        std::uint32_t XpForWin = 30;
        std::uint32_t XpOtherwise = 10;
        std::uint32_t PrizeRoadForWin = 10;
        std::uint32_t PrizeRoadOtherwise = 3;
        std::optional<vorlink::user_proto::ConnectionError::Reason> RefuseSessions;
    };
    // Adds points to the prize road and gives the add-points answer bytes.
    using PrizeRoad = std::function<std::string(std::uint32_t points)>;
    enum class ClaimAnswer { Retry, Failure, NoCase, Silent };

    TestBackendGame(TestBackendWallet& wallet, Options options);
    explicit TestBackendGame(TestBackendWallet& wallet) : TestBackendGame(wallet, Options{}) {}

    void Serve(TestBackend& backend);

    // The prize road that successful claims add to (null: none).
    void SetPrizeRoad(PrizeRoad prizeRoad);
    // Answers given to the next claims, in order, before the normal ones.
    void ScriptClaimAnswers(std::vector<ClaimAnswer> answers);
    [[nodiscard]] std::vector<brelmont::vorlink::user_proto::CollectBotMatchRewardRequest> Claims() const;
    // Answers given to the next account-link requests, in order.
    void ScriptLinkAnswers(std::vector<vorlink::user_proto::LinkAccountResponse> answers);
    [[nodiscard]] std::vector<vorlink::user_proto::LinkAccountRequest> LinkRequests() const;
    [[nodiscard]] std::vector<std::string> IssuedTokens() const;
    [[nodiscard]] std::vector<std::string> GuestUsers() const;
    // The account's experience gained from claims.
    [[nodiscard]] std::uint32_t XpOf(const std::string& userId) const;
    // Every account's settings as the updates stored them: user -> key -> value.
    [[nodiscard]] std::map<std::string, std::map<std::string, std::string>> Settings() const;

private:
    [[nodiscard]] std::string UserOf(int connectionIndex) const;
    [[nodiscard]] std::int64_t CoinsOf(const std::string& userId) const;
    // Adds "connection I: <text>" to the backend's event log.
    void Note(const BackendExchange& exchange, const std::string& text) const;
    // The account's profile as the profile answer and progression updates give it.
    [[nodiscard]] vorlink::user_proto::UserProfile ProfileOf(const std::string& userId) const;
    void OnSession(const vorlink::user_proto::CreateSessionRequest& request, BackendExchange& exchange);
    void OnEnterLobby(BackendExchange& exchange);
    void OnClaim(const brelmont::vorlink::user_proto::CollectBotMatchRewardRequest& request,
                 BackendExchange& exchange);
    void OnLink(const vorlink::user_proto::LinkAccountRequest& request, BackendExchange& exchange);

    TestBackendWallet& wallet_;
    const Options options_;
    TestBackend* backend_ = nullptr;  // set by Serve; outlives the handlers it registered

    mutable std::mutex mutex_;                        // guards everything below
    std::map<std::string, std::string> guestTokens_;  // token -> user id
    std::vector<std::string> guests_;
    std::map<int, std::string> connectionUsers_;
    std::map<std::string, std::map<std::string, std::string>> settings_;  // user -> key -> value
    std::map<std::string, std::string> issued_;  // token -> user id
    std::map<std::string, std::uint32_t> xp_;    // user -> experience
    PrizeRoad prizeRoad_;
    std::set<std::string> claimed_;
    std::deque<ClaimAnswer> scripted_;
    std::vector<brelmont::vorlink::user_proto::CollectBotMatchRewardRequest> claims_;
    std::deque<vorlink::user_proto::LinkAccountResponse> scriptedLinks_;
    std::vector<vorlink::user_proto::LinkAccountRequest> links_;
};

}  // namespace CorvaTest
