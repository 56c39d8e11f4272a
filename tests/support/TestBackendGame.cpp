/*
 * Plays the game server for a test backend: guest sessions, profiles and settings, paid lobby
 * entry, bot match rewards and account linking. A session comes first, since it ties the
 * connection to a user, and the profile, settings, lobby and claim handlers throw without one.
 * Entering a lobby charges the tier's fee and pushes a reward token; a claim with that token pays
 * the tier's prize and adds xp. Coins live in the wallet, while accounts, xp, settings and tokens
 * are kept here under one mutex. Scripted claim and link answers go before the normal ones. New
 * accounts and changed settings or xp are reported to a callback, and Accounts and RestoreAccounts
 * carry the accounts from one backend to another.
 */
#include "support/TestBackendGame.h"

#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "duvessa_user.pb.h"

namespace CorvaTest {

namespace {

namespace user = ::vorlink::user_proto;
namespace lobby = ::duvessa::user_proto;
namespace lobbyGame = ::brelmont::duvessa::user_proto;
namespace game = ::brelmont::vorlink::user_proto;

// The generator is shared by the whole process and is not safe for concurrent use, so it has a
// mutex of its own, apart from any backend's. The token is 16 raw bytes, which may include zeros
// and unprintable values, so it has to be handled by length and not as C text.
std::string RandomToken() {
    static std::mutex mutex;
    static std::mt19937_64 random(std::random_device{}());
    std::lock_guard lock(mutex);
    std::string token(16, '\0');
    for (char& byte : token) byte = static_cast<char>(random() & 0xFF);
    return token;
}

void AddKv(user::UserProfile& profile, const std::string& ns, const std::string& key,
           const std::string& value) {
    // Fills the string value only. Number fields such as level and xp are set by the callers with
    // set_int_.
    user::KV& kv = *profile.add_fields();
    kv.set_ns(ns);
    kv.set_key(key);
    kv.set_string(value);
}

// The content's tiers, priced as TestBackendGame's comment says.
std::map<std::string, TestBackendGame::Tier> ReadTiers(const TestBackendWallet& wallet) {
    const std::string path = wallet.ConfigurationsDirectory() + "/table_TierInfo.json";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("TestBackendGame: no tier table " + path);
    const nlohmann::json rows = nlohmann::json::parse(file);
    std::map<std::string, TestBackendGame::Tier> tiers;
    for (const auto& row : rows) {
        const std::string id = row.value("id", std::string());
        TestBackendGame::Tier tier;
        // A tier whose fee is absent or not a string keeps an empty fee list, and entering it
        // charges nothing.
        if (const auto fee = row.find("entryFee"); fee != row.end() && fee->is_string()) {
            const auto cost = wallet.CostOf(fee->get<std::string>());
            if (!cost) {
                // A fee the wallet cannot price stops construction, so a tier is not offered for
                // free by mistake.
                throw std::runtime_error("TestBackendGame: the entry fee " + fee->get<std::string>() +
                                         " of " + id + " is no transaction of the wallet tables");
            }
            tier.EntryFee = *cost;
        }
        // The fraction is dropped, so 1500.75 becomes a prize of 1500. A row without the column
        // has prize 0.
        tier.Prize = static_cast<std::int64_t>(std::trunc(row.value("prizeDisplayAmount", 0.0)));
        tiers[id] = std::move(tier);
    }
    return tiers;
}

}  // namespace

// The tiers are read once, here, so a missing table or an unknown fee throws out of the
// constructor and later changes to the file have no effect.
TestBackendGame::TestBackendGame(TestBackendWallet& wallet, Options options)
    : wallet_(wallet), options_(std::move(options)), tiers_(ReadTiers(wallet)) {}

void TestBackendGame::ScriptClaimAnswers(std::vector<ClaimAnswer> answers) {
    std::lock_guard lock(mutex_);
    // Added behind the answers still waiting. Each one is used up by a single claim, whatever
    // token that claim carries.
    scripted_.insert(scripted_.end(), answers.begin(), answers.end());
}

std::vector<game::CollectBotMatchRewardRequest> TestBackendGame::Claims() const {
    std::lock_guard lock(mutex_);
    return claims_;
}

std::vector<std::string> TestBackendGame::IssuedTokens() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> tokens;
    // Tokens stay in issued_ after they are claimed, so the list holds all that were granted, not
    // just the open ones. It follows the container's order, which need not be the order of issue.
    for (const auto& [token, issued] : issued_) tokens.push_back(token);
    return tokens;
}

std::map<std::string, std::map<std::string, std::string>> TestBackendGame::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

std::uint32_t TestBackendGame::XpOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    // A user without an entry has 0 xp; looking it up does not create one.
    const auto found = xp_.find(userId);
    return found == xp_.end() ? 0 : found->second;
}

void TestBackendGame::ScriptLinkAnswers(std::vector<user::LinkAccountResponse> answers) {
    std::lock_guard lock(mutex_);
    scriptedLinks_.insert(scriptedLinks_.end(), answers.begin(), answers.end());
}

std::vector<user::LinkAccountRequest> TestBackendGame::LinkRequests() const {
    std::lock_guard lock(mutex_);
    return links_;
}

void TestBackendGame::SetPrizeRoad(PrizeRoad prizeRoad) {
    std::lock_guard lock(mutex_);
    // OnClaim calls the function with the points of the match and sends its result along. An empty
    // function leaves that part out of the answer.
    prizeRoad_ = std::move(prizeRoad);
}

// Builds the profile from what is stored at the moment. An unknown user gets 0 xp and no settings
// rather than an error. It takes the mutex itself, so handlers call it outside their own locked
// blocks.
user::UserProfile TestBackendGame::ProfileOf(const std::string& userId) const {
    user::UserProfile profile;
    profile.set_id(userId);
    profile.set_display_name(userId + "#0001");
    user::KV& level = *profile.add_fields();
    level.set_ns("progression");
    level.set_key("level");
    // The level stays 1 however much xp the user has.
    level.set_int_(1);
    std::lock_guard lock(mutex_);
    user::KV& xp = *profile.add_fields();
    xp.set_ns("progression");
    xp.set_key("xp");
    const auto found = xp_.find(userId);
    xp.set_int_(found == xp_.end() ? 0 : found->second);
    if (const auto settings = settings_.find(userId); settings != settings_.end()) {
        for (const auto& [key, value] : settings->second) AddKv(profile, "settings", key, value);
    }
    return profile;
}

// Gives the SHA-256 of the token as 64 lowercase hex digits. Guest tokens are stored and looked up
// by this text, so a change to it would make digests restored from earlier accounts match nothing.
std::string TestBackendGame::TokenDigest(const std::string& token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // The high half of the byte comes first: 0x3A gives 3 and then a.
        text += Hex[byte >> 4];
        text += Hex[byte & 0xF];
    }
    return text;
}

// Lists the guests in the order they were added, without their tokens, only the digests. Wallet
// values are not part of an account here and have to be carried over separately.
std::vector<TestBackendGame::Account> TestBackendGame::Accounts() const {
    std::lock_guard lock(mutex_);
    std::vector<Account> accounts;
    for (const std::string& user : guests_) {
        Account account;
        account.UserId = user;
        // The map leads from digest to user, so finding a user's digest means going through it.
        // Each guest is added together with one digest.
        for (const auto& [digest, owner] : guestTokens_) {
            if (owner == user) account.TokenDigest = digest;
        }
        if (const auto xp = xp_.find(user); xp != xp_.end()) account.Xp = xp->second;
        if (const auto settings = settings_.find(user); settings != settings_.end())
            account.Settings = settings->second;
        accounts.push_back(std::move(account));
    }
    return accounts;
}

// Adds to the accounts already here and does not replace them. It does not call the change
// callback.
void TestBackendGame::RestoreAccounts(const std::vector<Account>& accounts) {
    std::lock_guard lock(mutex_);
    std::set<std::string> users(guests_.begin(), guests_.end());
    std::set<std::string> digests;
    for (const auto& [digest, user] : guestTokens_) digests.insert(digest);
    for (const Account& account : accounts) {
        // The sets start with the existing users and digests and grow with the list, so a clash
        // with a present account and a repeat within the list are both caught. All accounts are
        // checked before the first is stored, so a throw leaves the backend unchanged.
        if (!users.insert(account.UserId).second || !digests.insert(account.TokenDigest).second)
            throw std::invalid_argument("TestBackendGame: the account " + account.UserId + " is there twice");
    }
    for (const Account& account : accounts) {
        guests_.push_back(account.UserId);
        guestTokens_[account.TokenDigest] = account.UserId;
        // Zero xp and empty settings need no entry, since the readers treat a missing one the same
        // way.
        if (account.Xp != 0) xp_[account.UserId] = account.Xp;
        if (!account.Settings.empty()) settings_[account.UserId] = account.Settings;
    }
}

void TestBackendGame::SetOnChange(std::function<void()> onChange) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(onChange);
}

void TestBackendGame::NotifyChange() const {
    std::function<void()> onChange;
    {
        std::lock_guard lock(mutex_);
        // The callback is copied under the lock and called after it is released, so it can itself
        // call Accounts or other methods that take the mutex. Handlers must likewise leave their
        // locked block before they call NotifyChange.
        onChange = onChange_;
    }
    if (onChange) onChange();
}

std::vector<std::string> TestBackendGame::GuestUsers() const {
    std::lock_guard lock(mutex_);
    return guests_;
}

std::string TestBackendGame::UserOf(int connectionIndex) const {
    std::lock_guard lock(mutex_);
    const auto found = connectionUsers_.find(connectionIndex);
    // Handlers that need a user rely on this throw to stop when the connection has no accepted
    // session.
    if (found == connectionUsers_.end()) throw std::runtime_error("TestBackendGame: no session");
    return found->second;
}

std::int64_t TestBackendGame::CoinsOf(const std::string& userId) const {
    // The wallet is asked each time and no balance is kept here, so the result includes payments
    // made by others that use the same wallet. A user without the coin entry has 0.
    const TestBackendWallet::Values values = wallet_.GetValues(userId);
    const auto found = values.find({options_.CoinProduct, options_.CoinProperty});
    return found == values.end() ? 0 : found->second;
}

std::int64_t TestBackendGame::CoinsIn(
    const std::vector<std::pair<TestBackendWallet::Key, std::int64_t>>& values) const {
    std::int64_t coins = 0;
    for (const auto& [key, amount] : values) {
        // Coins may occur in more than one entry: 250 and 50 coins next to 10 of another product
        // give 300. The handlers use the sum only for the log.
        if (key == TestBackendWallet::Key{options_.CoinProduct, options_.CoinProperty}) coins += amount;
    }
    return coins;
}

void TestBackendGame::Note(const BackendExchange& exchange, const std::string& text) const {
    // Before Serve there is no backend to log to, and the text is dropped.
    if (backend_ == nullptr) return;
    backend_->LogEvent("connection " + std::to_string(exchange.Connection().Index()) + ": " + text);
}

// Registers the wallet's handlers along with its own. The handlers hold a pointer to this object,
// so it must stay alive as long as the backend may call them.
void TestBackendGame::Serve(TestBackend& backend) {
    backend_ = &backend;
    wallet_.Serve(backend);
    backend.On<user::CreateSessionRequest>(
        [this](const user::CreateSessionRequest& request, BackendExchange& exchange) {
            OnSession(request, exchange);
        });
    backend.On<user::GetUserProfileRequest>(
        [this](const user::GetUserProfileRequest&, BackendExchange& exchange) {
            const std::string userId = UserOf(exchange.Connection().Index());
            user::GetUserProfileResponse response;
            *response.mutable_success() = ProfileOf(userId);
            exchange.Reply(response);
        });
    backend.On<user::UpdateUserSettingsRequest>(
        [this](const user::UpdateUserSettingsRequest& request, BackendExchange& exchange) {
            const std::string userId = UserOf(exchange.Connection().Index());
            user::UpdateUserSettingsResponse response;
            {
                // The lock ends with this block, because NotifyChange takes the mutex again and
                // may run a callback that does so too.
                std::lock_guard lock(mutex_);
                for (const user::KV& kv : request.settings_updates()) {
                    settings_[userId][kv.key()] = kv.string();
                    *response.add_updated_settings() = kv;
                }
            }
            // Runs before the reply, so once the client has its answer the callback has already
            // seen the new settings.
            NotifyChange();
            exchange.Reply(response);
        });
    backend.On<lobby::EnterLobbyRequest>(
        [this](const lobby::EnterLobbyRequest& request, BackendExchange& exchange) {
            OnEnterLobby(request, exchange);
        });
    backend.On<game::CollectBotMatchRewardRequest>(
        [this](const game::CollectBotMatchRewardRequest& request, BackendExchange& exchange) {
            OnClaim(request, exchange);
        });
    backend.On<user::LinkAccountRequest>([this](const user::LinkAccountRequest& request,
                                                BackendExchange& exchange) { OnLink(request, exchange); });
    // Gets an empty message back whatever it holds, needs no session and leaves no trace in the
    // stored data.
    backend.On<user::Gacha>(
        [](const user::Gacha&, BackendExchange& exchange) { exchange.Reply(user::Gacha{}); });
}

// Finds or makes the account, fills a new wallet, ties the connection to the user and only then
// replies, so the answer already holds the final wallet state.
void TestBackendGame::OnSession(const user::CreateSessionRequest& request, BackendExchange& exchange) {
    const user::AccountCredentials& credentials = request.account_credentials();
    user::CreateSessionResponse response;
    // Checked before the credentials are looked at, so a refused session makes no account and ties
    // no connection.
    if (options_.RefuseSessions) {
        user::ConnectionError error;
        error.set_reason(*options_.RefuseSessions);
        exchange.Reply(error);
        Note(exchange, "session refused " + user::ConnectionError::Reason_Name(*options_.RefuseSessions));
        return;
    }
    std::string userId;
    bool newAccount = false;
    {
        // Choosing a number and storing the account happen under one lock, so two clients that
        // connect at once cannot get the same guest name.
        std::lock_guard lock(mutex_);
        // Any other kind of credentials leaves userId empty and ends in BAD_ACCOUNT_CREDENTIALS
        // below.
        if (credentials.for_case() == user::AccountCredentials::kUserStore) {
            const std::string& token = credentials.user_store().auth_token();
            if (token.empty()) {
                newAccount = true;
                // The next number no kept account holds, user and token alike.
                std::size_t number = guests_.size() + 1;
                // Both tests are needed because a number may be free as a user but taken as a
                // token. If the first client of a fresh backend brings guest-token-2, it becomes
                // guest-1 under that token. The next new guest starts at 2, finds guest-2 free but
                // its token in use, and becomes guest-3.
                while (std::find(guests_.begin(), guests_.end(), "guest-" + std::to_string(number)) !=
                           guests_.end() ||
                       guestTokens_.count(TokenDigest("guest-token-" + std::to_string(number))) != 0)
                    ++number;
                userId = "guest-" + std::to_string(number);
                const std::string issued = "guest-token-" + std::to_string(number);
                guests_.push_back(userId);
                guestTokens_[TokenDigest(issued)] = userId;
                response.mutable_new_account_credentials()->mutable_user_store()->set_auth_token(issued);
            } else if (const auto found = guestTokens_.find(TokenDigest(token));
                       found != guestTokens_.end()) {
                userId = found->second;
            } else {
                // A token of an earlier run of the backend: the account is
                // made again under it, so a client's stored token keeps working.
                newAccount = true;
                std::size_t number = guests_.size() + 1;
                // Only the user name has to be free here, since the client keeps the token it sent
                // and no new one is issued.
                while (std::find(guests_.begin(), guests_.end(), "guest-" + std::to_string(number)) !=
                       guests_.end())
                    ++number;
                userId = "guest-" + std::to_string(number);
                guests_.push_back(userId);
                guestTokens_[TokenDigest(token)] = userId;
            }
        }
        // A second session on the same connection replaces the user of the first.
        if (!userId.empty()) connectionUsers_[exchange.Connection().Index()] = userId;
    }
    if (userId.empty()) {
        user::ConnectionError error;
        error.set_reason(user::ConnectionError::BAD_ACCOUNT_CREDENTIALS);
        exchange.Reply(error);
        Note(exchange, "session refused BAD_ACCOUNT_CREDENTIALS");
        return;
    }
    // A new account gets the starting wallet only if the wallet has no values for that user yet,
    // so values set beforehand under the same name are kept.
    if (newAccount && wallet_.GetValues(userId).empty()) {
        TestBackendWallet::Values starting;
        // Entries with the same key are added up.
        for (const auto& [key, amount] : wallet_.StartingWallet()) starting[key] += amount;
        // StartingCoins replaces the coins of the starting wallet and is not added to them: 100
        // there and 500 here give 500.
        if (options_.StartingCoins)
            starting[{options_.CoinProduct, options_.CoinProperty}] = *options_.StartingCoins;
        wallet_.SetValues(userId, std::move(starting));
    }
    // Comes after the wallet is filled, so a callback that reads the wallet sees the starting
    // values.
    if (newAccount) NotifyChange();
    // The wallet keeps its own link from connection to user, beside connectionUsers_. Without it,
    // handlers that ask the wallet for the connection's user would not find this one.
    wallet_.BindConnection(exchange.Connection().Index(), userId);
    response.set_user_id(userId);
    response.set_qbx_opaque_data(wallet_.StateOf(userId).SerializeAsString());
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Seconds with their fraction; the offset is added without rounding.
    response.set_unix_epoch(now + options_.ServerClockOffsetSeconds);
    response.set_analytics_session_id("session-of-" + userId);
    if (options_.ContentVersion) {
        auto* named = response.add_shared_config_infos()->mutable_named();
        named->set_name("configuration");
        named->set_version(*options_.ContentVersion);
    }
    exchange.Reply(response);
    Note(exchange,
         "session " + userId + (newAccount ? " new" : "") + " coins=" + std::to_string(CoinsOf(userId)));
}

void TestBackendGame::OnEnterLobby(const lobby::EnterLobbyRequest& request, BackendExchange& exchange) {
    const std::string userId = UserOf(exchange.Connection().Index());
    lobbyGame::MatchmakingTier named;
    // The group field holds a serialized tier message. A request without matchmaking, with bytes
    // that do not parse or with an unknown tier id ends in the same refusal.
    const bool decoded = request.has_matchmaking() && named.ParseFromString(request.matchmaking().group());
    const auto tier = decoded ? tiers_.find(named.tier_id()) : tiers_.end();
    if (tier == tiers_.end()) {
        lobby::ConnectionError refused;
        refused.set_reason(lobby::ConnectionError::USER_HAS_NO_ACCESS_TO_LOBBY_GROUP);
        exchange.Reply(refused);
        Note(exchange, "lobby entry refused tier=" + named.tier_id() + " unknown");
        return;
    }
    const std::string fee = " fee=" + std::to_string(CoinsIn(tier->second.EntryFee));
    std::vector<std::pair<TestBackendWallet::Key, std::int64_t>> charge;
    // The fee is stored as positive amounts, and the wallet takes changes, so the sign is turned:
    // a fee of 250 becomes -250.
    for (const auto& [key, amount] : tier->second.EntryFee) charge.push_back({key, -amount});
    const auto change = wallet_.ApplyChanges(userId, charge);
    // No result means the fee could not be charged. The refusal carries the current wallet state,
    // and no token is made. A free tier passes through the same call with an empty list.
    if (!change) {
        lobbyGame::InsufficientFundsError refused;
        refused.set_qbx_opaque_data(wallet_.StateOf(userId).SerializeAsString());
        exchange.Reply(refused);
        Note(exchange,
             "lobby entry refused tier=" + tier->first + fee + " coins=" + std::to_string(CoinsOf(userId)));
        return;
    }
    lobby::EnterLobbyResponse entered;
    // Calling the accessor marks the matchmaking part as present even though nothing is filled in.
    entered.mutable_matchmaking();
    exchange.Reply(entered);
    lobbyGame::PlayWithBot grant;
    grant.set_qbx_opaque_data(change->SerializeAsString());
    grant.set_reward_token(RandomToken());
    {
        std::lock_guard lock(mutex_);
        // Stored before the push, so a claim sent as soon as the grant arrives finds its token.
        // The tier is kept with it because the claim's prize is taken from here and not from the
        // request.
        issued_[grant.reward_token()] = {userId, tier->first};
    }
    // The grant is a separate message pushed after the reply to the entry request, and it carries
    // the wallet change made by the fee.
    exchange.Push(grant);
    Note(exchange, "lobby entry tier=" + tier->first + fee + " coins=" + std::to_string(CoinsOf(userId)) +
                       " token granted");
}

void TestBackendGame::OnClaim(const game::CollectBotMatchRewardRequest& request, BackendExchange& exchange) {
    const std::string userId = UserOf(exchange.Connection().Index());
    std::optional<ClaimAnswer> scripted;
    bool known = false;
    bool claimedBefore = false;
    std::string tierId;
    {
        std::lock_guard lock(mutex_);
        // Recorded whatever the outcome, so Claims also lists scripted and refused ones.
        claims_.push_back(request);
        // A scripted answer passes by the token check and does not mark the token as claimed.
        // After a scripted retry the same token can still be paid by the next claim.
        if (!scripted_.empty()) {
            scripted = scripted_.front();
            scripted_.pop_front();
        } else {
            const auto found = issued_.find(request.reward_token());
            // A token granted to another user counts as unknown, so the claim is answered with
            // INVALID.
            known = found != issued_.end() && found->second.UserId == userId;
            if (known) tierId = found->second.TierId;
            // The insert tests and marks in one step under the lock, so of two claims with the
            // same token at most one is paid.
            claimedBefore = !claimed_.insert(request.reward_token()).second;
        }
    }
    game::CollectBotMatchRewardResponse response;
    if (scripted) {
        switch (*scripted) {
            case ClaimAnswer::Retry:
                response.mutable_retry()->set_reason(
                    game::CollectBotMatchRewardResponse::Retry::SERVICE_UNAVAILABLE);
                Note(exchange, "claim retry (scripted)");
                break;
            case ClaimAnswer::Failure:
                response.mutable_failure()->set_reason(game::CollectBotMatchRewardResponse::Failure::EXPIRED);
                Note(exchange, "claim failure (scripted)");
                break;
            // The reply is sent without any result set, unlike Silent, which returns before Reply
            // and leaves the client waiting.
            case ClaimAnswer::NoCase:
                Note(exchange, "claim without result (scripted)");
                break;
            case ClaimAnswer::Silent:
                Note(exchange, "claim unanswered (scripted)");
                return;
        }
        exchange.Reply(response);
        return;
    }
    if (!known || claimedBefore) {
        response.mutable_failure()->set_reason(
            known ? game::CollectBotMatchRewardResponse::Failure::ALREADY_COLLECTED
                  : game::CollectBotMatchRewardResponse::Failure::INVALID);
        exchange.Reply(response);
        Note(exchange, "claim failure " + game::CollectBotMatchRewardResponse::Failure::Reason_Name(
                                              response.failure().reason()));
        return;
    }
    const bool won = request.outcome() == game::WIN;
    // Any outcome other than WIN pays nothing. The tier id comes from an issued token, which was
    // stored from tiers_ itself, so at() finds it.
    const std::int64_t reward = won ? tiers_.at(tierId).Prize : 0;
    const std::uint32_t xpGained = won ? options_.XpForWin : options_.XpOtherwise;
    auto* success = response.mutable_success();
    // With no prize the wallet is not called and the answer carries no wallet data, but xp is
    // still added below.
    if (reward != 0) {
        if (const auto change =
                wallet_.ApplyChange(userId, {options_.CoinProduct, options_.CoinProperty}, reward)) {
            success->set_qbx_opaque_data(change->SerializeAsString());
        }
    }
    PrizeRoad prizeRoad;
    std::uint32_t xpTotal = 0;
    {
        std::lock_guard lock(mutex_);
        // The total is raised and read under one lock, so the logged value belongs to this claim.
        // A user's first claim starts from 0. The function is copied here so that it can be called
        // without the lock.
        xpTotal = xp_[userId] += xpGained;
        prizeRoad = prizeRoad_;
    }
    user::UserProgressionUpdate progression;
    *progression.mutable_user_profile_update() = ProfileOf(userId);
    user::KV& delta = *progression.mutable_user_profile_update()->add_fields();
    delta.set_ns("progression_delta");
    delta.set_key("xp");
    delta.set_int_(xpGained);
    success->set_user_progression(progression.SerializeAsString());
    const std::uint32_t roadPoints = won ? options_.PrizeRoadForWin : options_.PrizeRoadOtherwise;
    if (prizeRoad) success->set_prize_road_opaque_data(prizeRoad(roadPoints));
    // As with settings, the callback has run before the client gets its answer.
    NotifyChange();
    exchange.Reply(response);
    Note(exchange, "claim paid outcome=" + game::BotMatchOutcome_Name(request.outcome()) + " tier=" + tierId +
                       " reward=" + std::to_string(reward) + " coins=" + std::to_string(CoinsOf(userId)) +
                       " xp=" + std::to_string(xpTotal) +
                       " prize-road=" + std::to_string(prizeRoad ? roadPoints : 0));
}

// Gives the scripted answer and links nothing itself, so a scripted success changes no account. It
// needs no session, because it never looks up the user.
void TestBackendGame::OnLink(const user::LinkAccountRequest& request, BackendExchange& exchange) {
    user::LinkAccountResponse answer;
    {
        std::lock_guard lock(mutex_);
        links_.push_back(request);
        if (scriptedLinks_.empty()) {
            // With no script left, linking fails with UNSPECIFIED.
            answer.set_failure(user::LinkAccountResponse::UNSPECIFIED);
        } else {
            answer = scriptedLinks_.front();
            scriptedLinks_.pop_front();
        }
    }
    exchange.Reply(answer);
    std::string text;
    switch (answer.result_case()) {
        case user::LinkAccountResponse::kSuccess:
            text = "success";
            break;
        case user::LinkAccountResponse::kConflict:
            text = "conflict";
            break;
        case user::LinkAccountResponse::kFailure:
            text = "failure " + user::LinkAccountResponse::FailureReason_Name(answer.failure());
            break;
        // A scripted answer may have no result set; it is sent as it is and only named in the log.
        case user::LinkAccountResponse::RESULT_NOT_SET:
            text = "without result";
            break;
    }
    // The force flag only shows in the log and does not influence the answer.
    Note(exchange, "link " + text + (request.force_if_domain_account_already_linked() ? " forced" : ""));
}

}  // namespace CorvaTest
