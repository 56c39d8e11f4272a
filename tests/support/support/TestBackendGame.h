#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"

namespace duvessa::user_proto {
class EnterLobbyRequest;
}

namespace CorvaTest {

// The game's side of the loopback backend, over TestBackend and the
// server-side wallet: one registration per request type, with consistent
// answers per account (its wallet, experience and granted tokens). The
// match economy is the content's, read at construction from the wallet's
// configurations folder (table_TierInfo.json beside the wallet tables), as
// the client reads it: a tier's entry fee is the cost of its `entryFee`
// transaction (no transaction: free), its prize the whole part of its
// `prizeDisplayAmount` in coins. A tier whose entry fee names no
// transaction of the wallet tables, or a folder without the tier table, is
// std::runtime_error at construction.
//
// - Session: an empty user_store makes a guest account ("guest-N", token
//   "guest-token-N", issued in new_account_credentials) holding the
//   content's starting wallet (TestBackendWallet::StartingWallet; with
//   StartingCoins, its coins are that many instead) unless its wallet was
//   set before; a known guest token
//   signs that account in, an unknown one (from an earlier run) gets a new
//   account under that token; social sign-ins are BAD_ACCOUNT_CREDENTIALS,
//   and with RefuseSessions every session is refused with that reason. The
//   response carries the user id, the credentials, the wallet state bytes,
//   unix_epoch (the wall clock plus ServerClockOffsetSeconds) and, when set,
//   a named content version.
// - Profile: the account's profile (display name, level 1, its experience,
//   its settings). Settings updates are stored and echoed.
// - Lobby entry (relayed in field 102), for the tier its matchmaking group
//   names (an encoded MatchmakingTier): with the tier's fee affordable, the
//   fee is taken and EnterLobbyResponse answered, then a PlayWithBot pushed
//   with the fee's wallet change and a new random token for that tier;
//   otherwise InsufficientFundsError with the wallet state. An entry that
//   names no tier of the content (another kind of entry, a group that does
//   not decode, an unknown id) is the lobby's ConnectionError
//   USER_HAS_NO_ACCESS_TO_LOBBY_GROUP, nothing taken.
// - Claims: scripted answers first (retry, failure, no answer), then: a token
//   never issued, or issued to another account, is INVALID, one claimed
//   before ALREADY_COLLECTED, else success: for a win, the token's tier's
//   prize in coins as its wallet change (other outcomes win no coins and
//   carry no wallet change, as the results screen shows none), the account's
//   new experience as a progression update (XpForWin or XpOtherwise) and,
//   with a prize road set (SetPrizeRoad), its add-points answer for
//   PrizeRoadForWin or PrizeRoadOtherwise points.
// - The card-pack slot request: an empty answer (TestBackendRewards serves
//   the card packs when registered after this script).
// - Account links: the scripted answers, in order (ScriptLinkAnswers); with
//   none left, a failure UNSPECIFIED. Every request is kept (LinkRequests).
//
// Each answer adds a line to the backend's event log after the request's own
// ("connection I: <request name>"); coins are the CoinProduct's CoinProperty:
//   connection I: session <user> [new ]coins=<n>      | session refused <REASON>
//   connection I: lobby entry tier=<id> fee=<n> coins=<after> token granted
//   connection I: lobby entry refused tier=<id> fee=<n> coins=<n> | lobby entry refused tier=<id> unknown
//   connection I: claim paid outcome=<OUTCOME> tier=<id> reward=<n> coins=<after> xp=<total>
//                 prize-road=<added>
//   connection I: claim failure <REASON>  | claim <retry|failure|without result|unanswered> (scripted)
//   connection I: link <success|conflict|failure <REASON>|without result>[ forced]
// (fee: the fee's coins; reward: the coins the claim added.)
//
// Accounts can be taken out and put back (Accounts, RestoreAccounts), as a
// server keeps them across restarts; a guest token is kept only as its
// SHA-256 digest, so what is taken out never holds a token.
//
// Handlers run on the backend's connection threads; every member is safe
// from any thread. Tokens are never written to the event log.
class TestBackendGame {
public:
    // One account as it is kept across restarts.
    struct Account {
        std::string UserId;
        std::string TokenDigest;  // SHA-256 of the guest token, lower-case hex
        std::uint32_t Xp = 0;
        std::map<std::string, std::string> Settings;
        friend bool operator==(const Account&, const Account&) = default;
    };

    struct Options {
        double ServerClockOffsetSeconds = 0;
        std::optional<std::int32_t> ContentVersion;
        // The coins: a new account's starting value, the prizes, the log's counts.
        std::string CoinProduct = "coin";
        std::string CoinProperty = "amount";
        // Set: a new account's coins, in place of the starting wallet's.
        std::optional<std::int64_t> StartingCoins;
        std::uint32_t XpForWin = 30;
        std::uint32_t XpOtherwise = 10;
        std::uint32_t PrizeRoadForWin = 10;
        std::uint32_t PrizeRoadOtherwise = 3;
        std::optional<vorlink::user_proto::ConnectionError::Reason> RefuseSessions;
    };
    // Adds points to the prize road and gives the add-points answer bytes.
    using PrizeRoad = std::function<std::string(std::uint32_t points)>;
    enum class ClaimAnswer { Retry, Failure, NoCase, Silent };

    // A tier of the content as this script prices it.
    struct Tier {
        std::vector<std::pair<TestBackendWallet::Key, std::int64_t>> EntryFee;  // (value, amount) pairs
        std::int64_t Prize = 0;                                                 // coins for a win
    };

    // `wallet` outlives the script; its configurations folder gives the tiers.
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
    // The content's tiers by id, as read at construction.
    [[nodiscard]] const std::map<std::string, Tier>& Tiers() const noexcept { return tiers_; }
    [[nodiscard]] std::vector<std::string> GuestUsers() const;
    // The account's experience gained from claims.
    [[nodiscard]] std::uint32_t XpOf(const std::string& userId) const;
    // Every account's settings as the updates stored them: user -> key -> value.
    [[nodiscard]] std::map<std::string, std::map<std::string, std::string>> Settings() const;
    // Every guest account, in the order they were made.
    [[nodiscard]] std::vector<Account> Accounts() const;
    // Puts kept accounts back, before any session: their tokens sign them
    // in, and new accounts are numbered after them. An account whose user id
    // or token digest is already known is std::invalid_argument (nothing
    // restored).
    void RestoreAccounts(const std::vector<Account>& accounts);
    // Called after a change to the accounts (a new account, a settings
    // update, a paid claim), on the thread that made it, outside the lock.
    void SetOnChange(std::function<void()> onChange);
    // The digest a guest token is kept under.
    [[nodiscard]] static std::string TokenDigest(const std::string& token);

private:
    [[nodiscard]] std::string UserOf(int connectionIndex) const;
    [[nodiscard]] std::int64_t CoinsOf(const std::string& userId) const;
    // The coins among (value, amount) pairs.
    [[nodiscard]] std::int64_t CoinsIn(
        const std::vector<std::pair<TestBackendWallet::Key, std::int64_t>>& values) const;
    // Adds "connection I: <text>" to the backend's event log.
    void Note(const BackendExchange& exchange, const std::string& text) const;
    // Calls onChange_ (the caller holds no lock).
    void NotifyChange() const;
    // The account's profile as the profile answer and progression updates give it.
    [[nodiscard]] vorlink::user_proto::UserProfile ProfileOf(const std::string& userId) const;
    void OnSession(const vorlink::user_proto::CreateSessionRequest& request, BackendExchange& exchange);
    void OnEnterLobby(const duvessa::user_proto::EnterLobbyRequest& request, BackendExchange& exchange);
    void OnClaim(const brelmont::vorlink::user_proto::CollectBotMatchRewardRequest& request,
                 BackendExchange& exchange);
    void OnLink(const vorlink::user_proto::LinkAccountRequest& request, BackendExchange& exchange);

    struct Issued {
        std::string UserId;
        std::string TierId;
    };

    TestBackendWallet& wallet_;
    const Options options_;
    const std::map<std::string, Tier> tiers_;
    TestBackend* backend_ = nullptr;  // set by Serve; outlives the handlers it registered

    mutable std::mutex mutex_;                        // guards everything below
    std::map<std::string, std::string> guestTokens_;  // token digest -> user id
    std::function<void()> onChange_;
    std::vector<std::string> guests_;
    std::map<int, std::string> connectionUsers_;
    std::map<std::string, std::map<std::string, std::string>> settings_;  // user -> key -> value
    std::map<std::string, Issued> issued_;                                // by token
    std::map<std::string, std::uint32_t> xp_;                             // user -> experience
    PrizeRoad prizeRoad_;
    std::set<std::string> claimed_;
    std::deque<ClaimAnswer> scripted_;
    std::vector<brelmont::vorlink::user_proto::CollectBotMatchRewardRequest> claims_;
    std::deque<vorlink::user_proto::LinkAccountResponse> scriptedLinks_;
    std::vector<vorlink::user_proto::LinkAccountRequest> links_;
};

}  // namespace CorvaTest
