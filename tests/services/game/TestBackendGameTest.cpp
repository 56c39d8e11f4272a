// The loopback backend's game script as the whole client meets it: one
// account's wallet, experience and prize road carried consistently from the
// session through the lobby entry and the claim to the next profile, priced
// as the bundled content says (read here by a parser of the test's own); the
// corva-backend options, each one parsed and then acting on a backend the
// game's services talk to; the store --store keeps; and the seeded fault
// schedule of --faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "BackendOptions.h"
#include "BackendStore.h"
#include "GameServicesFixture.h"
#include "Support~/zr_prize_road_protocol/src/zr_prize_road.pb.h"
#include "duvessa_user.pb.h"
#include "qbx.proto/qbx.pb.h"
#include "services/UserProfileData.h"
#include "support/BundledEconomy.h"
#include "support/TestBackendRewards.h"

namespace GameServicesTest {
namespace {

namespace user = vorlink::user_proto;
namespace game = brelmont::vorlink::user_proto;
using Corvalis::Services::VorlinkConnectionManager;

// The coin balance a wallet-state or wallet-update message leaves.
std::int64_t CoinsIn(const std::string& walletBytes) {
    // Empty bytes parse as a message with nothing set, so they pass this check and end at the -1
    // below.
    qbx::proto::FromServer message;
    EXPECT_TRUE(message.ParseFromString(walletBytes));
    // The answer is the first change of the first product that has one; products without changes
    // are passed over. Neither the product nor the property is compared, so the helper suits
    // messages whose first change is the coins.
    if (message.has_wallet_update()) {
        for (const auto& product : message.wallet_update().wallet_product_changes()) {
            for (const auto& change : product.changes())
                return static_cast<std::int64_t>(change.final_value());
        }
    }
    // No balance was found. -1 differs from any real balance, so a message without a wallet update
    // fails the caller's comparison instead of passing as zero coins.
    return -1;
}

// The bundled content's tiers.
const std::map<std::string, CorvaTest::BundledTier>& Tiers() {
    // The static local is read from the content once, at the first call, and lives to the end of
    // the program, so callers may hold references into the map.
    static const auto tiers = CorvaTest::ReadBundledTiers(CORVA_CONTENT_DIR);
    return tiers;
}

// The bundled content's starting wallet, and its coins.
const CorvaTest::TestBackendWallet::Values& StartingWallet() {
    static const auto values = CorvaTest::ReadBundledStartingWallet(CORVA_CONTENT_DIR);
    return values;
}
// Wallet amounts are keyed by product and property together, so the coins are the one entry
// {"coin", "amount"}.
std::int64_t StartingCoins() { return StartingWallet().at({"coin", "amount"}); }

// A test first calls Start or StartWith, then Connect, and after that plays matches: PlayWithBot
// pays the fee and gives a token, Claim trades the token for the reward. What the backend says of
// it is read from its log through LoggedLines, while what the client saw is read from the
// fixture's lists such as tokens, sessions, collected and closings.
class TestBackendGameTest : public GameServicesFixture {
protected:
    // Every request line of the backend's event log, in order.
    void RecordRequests() {
        // The callback runs on the backend's thread, hence the lock. Lines logged before this call
        // are not kept, so tests call it before they connect; otherwise the session line of
        // connection 0 could be missed.
        backend->SetEventLog([this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
    }
    // This is a substring search over all lines since RecordRequests, so the text has to be
    // particular enough to leave out earlier rounds. It takes linesMutex itself, and that mutex is
    // not recursive: a caller already holding it must walk the lines directly.
    [[nodiscard]] int LinesWith(const std::string& text) {
        std::lock_guard lock(linesMutex);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // The count of lines with `text` once `expected` of them were logged (or
    // the pump gave up): the backend logs on its own thread, and a line can
    // follow the answer the client has already read.
    [[nodiscard]] int LoggedLines(const std::string& text, int expected) {
        (void)Pump([&] { return LinesWith(text) >= expected; });
        // Counting again, instead of returning `expected`, lets surplus lines show: with 1
        // expected and 2 logged the pump stops at once and 2 is returned, which fails the caller's
        // comparison.
        return LinesWith(text);
    }
    // Enters matchmaking for `tierId` and gives the granted token.
    std::string PlayWithBot(const std::string& tierId = "tier1") {
        // The token is waited for separately from the answer to the entry. Remembering the count
        // from before tells a new token from one left by an earlier match; if none comes, the
        // result is an empty string and the test is already marked as failed.
        const std::size_t before = tokens.size();
        const auto entered = Await(services->GetGameNetworkProtocolManager().EnterMatchmaking(tierId));
        EXPECT_EQ(entered.Type(), std::type_index(typeid(duvessa::user_proto::EnterLobbyResponse)));
        EXPECT_TRUE(Pump([&] { return tokens.size() > before; }));
        return tokens.size() > before ? tokens.back() : std::string();
    }
    std::shared_ptr<const game::CollectBotMatchRewardResponse> Claim(const std::string& token,
                                                                     game::BotMatchOutcome outcome) {
        // The result can be null, so callers test the pointer before they look at success, failure
        // or retry. The outcome is what the client reports; the tier is not sent, since the
        // backend knows it from the token.
        game::CollectBotMatchRewardRequest request;
        request.set_reward_token(token);
        request.set_outcome(outcome);
        return Await(services->GetVorlinkProtocolManager().TryToClaimRewardToken(request));
    }
    // Starts the script with the options corva-backend makes of `arguments`.
    CorvaBackend::BackendOptions StartWith(const std::vector<std::string_view>& arguments) {
        // The options take effect in two steps: what GameOptionsOf gives goes into Start, and
        // ApplyScripts then sets the rest on the started backend and game. Both are done before
        // the caller connects, so even the first open or session meets the script.
        std::string error;
        const auto options = CorvaBackend::ParseBackendOptions(arguments, "content", error);
        EXPECT_TRUE(options) << error;
        Start(true, CorvaBackend::GameOptionsOf(*options));
        CorvaBackend::ApplyScripts(*options, *backend, *game);
        RecordRequests();
        return *options;
    }

    // Guards `lines`, which the backend's thread appends to while the test's thread counts.
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

TEST_F(TestBackendGameTest, OneAccountsCoinsExperienceAndPrizeRoadStayConsistentFromSessionToProfile) {
    const CorvaTest::BundledTier& tier = Tiers().at("tier1");
    const std::int64_t fee = tier.EntryFeeCoins;
    ASSERT_GT(fee, 0);
    const std::int64_t start = StartingCoins();
    // The second fee is paid out of what the first fee and the prize left. For instance, a start
    // of 500, a fee of 100 and a prize of 180 give 400, 580 and then 480. Were the last figure
    // negative, the second entry would be refused and the rest of the test would mean nothing.
    ASSERT_GE(start - 2 * fee + tier.Prize, 0) << "the content lets a new guest play twice";
    CorvaTest::TestBackendRewards rewards;
    Start();
    RecordRequests();
    // The points of a claim go through this callback into `rewards`, and the bytes it returns come
    // back in the claim's answer. That allows the same total to be checked on both sides below.
    // The callback holds `rewards` by reference, so that object must outlive its use by the game.
    game->SetPrizeRoad([&rewards](std::uint32_t points) { return rewards.AddPrizeRoadPoints(points); });
    ASSERT_TRUE(Connect().first);
    // The size is checked so that the comparison on the next line covers more than coins; an equal
    // but nearly empty wallet on both sides would prove little.
    ASSERT_GT(StartingWallet().size(), 2u) << "coins, gems, a character and equipment";
    EXPECT_EQ(wallet.GetValues("guest-1"), StartingWallet()) << "a new guest starts with the starting wallet";

    const std::string token = PlayWithBot();
    ASSERT_FALSE(token.empty());
    // The fee's balance reaches the client as a wallet message of its own, not inside the entry's
    // answer, so it has to be waited for.
    ASSERT_TRUE(Pump([&] { return !remoteWallet.received.empty(); }));
    EXPECT_EQ(CoinsIn(remoteWallet.received.back().Bytes), start - fee)
        << "the tier's fee taken at the grant";

    const auto answer = Claim(token, game::WIN);
    ASSERT_TRUE(answer && answer->has_success());
    EXPECT_EQ(CoinsIn(answer->success().qbx_opaque_data()), start - fee + tier.Prize)
        << "the tier's prize added to what the fee left";
    ASSERT_EQ(collected.size(), 1u);
    // DeltaXp is what this one match added: 30 for the win here and 10 for the loss further down.
    // XpOf and the profile give the running total, 30 + 10 = 40.
    EXPECT_EQ(collected[0].DeltaXp, 30u);
    zr_prize_road::proto::FromServer road;
    ASSERT_TRUE(road.ParseFromString(answer->success().prize_road_opaque_data()));
    EXPECT_EQ(road.add_points_response().success().points(), 20u) << "the road's 10 points and the win's 10";
    EXPECT_EQ(rewards.PrizeRoadPoints(), 20u);

    // A loss of a second match: no coins, the other amounts, on top of the first.
    const auto second = Claim(PlayWithBot(), game::LOSS);
    ASSERT_TRUE(second && second->has_success());
    // The field is checked for emptiness rather than through CoinsIn, because a loss leaves the
    // balance alone and so sends no wallet change at all.
    EXPECT_TRUE(second->success().qbx_opaque_data().empty()) << "a loss wins no coins";
    EXPECT_EQ(collected.back().DeltaXp, 10u);
    EXPECT_EQ(game->XpOf("guest-1"), 40u);

    const auto profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
    ASSERT_TRUE(profile && profile->has_success());
    const UserProfileData read(profile->success());
    ASSERT_TRUE(read.Progression);
    EXPECT_EQ(read.Progression->FinalXp, 40u);
    const std::int64_t left = start - 2 * fee + tier.Prize;
    EXPECT_EQ(wallet.GetValues("guest-1").at({"coin", "amount"}), left);
    // What the backend's log tells of it, without a token.
    Settle();
    // The lock is held to the end of the test, so LinesWith and LoggedLines must not be called
    // from here on. It is taken only after Settle, because the backend's thread needs the same
    // lock to log its last lines.
    std::lock_guard lock(linesMutex);
    std::vector<std::string> script;
    for (const std::string& line : lines) {
        // The leading ": " ties each word to the start of the event, after the connection's name.
        // The request lines, which have a message's full name in that place, are left out.
        if (line.find(": session") != std::string::npos || line.find(": lobby") != std::string::npos ||
            line.find(": claim") != std::string::npos) {
            script.push_back(line);
        }
    }
    const std::string f = std::to_string(fee);
    const std::string p = std::to_string(tier.Prize);
    // The whole list is compared, so an extra line, a missing one, a changed order or a token
    // printed in a line would all fail. In the claim lines xp is the account's total, 30 and then
    // 40, while prize-road is what that match alone gave: 10 for the win and 3 for the loss.
    EXPECT_EQ(script, (std::vector<std::string>{
                          "connection 0: session guest-1 new coins=" + std::to_string(start),
                          "connection 0: lobby entry tier=tier1 fee=" + f +
                              " coins=" + std::to_string(start - fee) + " token granted",
                          "connection 0: claim paid outcome=WIN tier=tier1 reward=" + p +
                              " coins=" + std::to_string(start - fee + tier.Prize) + " xp=30 prize-road=10",
                          "connection 0: lobby entry tier=tier1 fee=" + f + " coins=" + std::to_string(left) +
                              " token granted",
                          "connection 0: claim paid outcome=LOSS tier=tier1 reward=0 coins=" +
                              std::to_string(left) + " xp=40 prize-road=3",
                      }));
}

// Each of the content's tiers: an account one coin short of its fee is
// refused and keeps its coins; with the fee exactly, the entry takes it all
// and a win pays that tier's prize.
TEST_F(TestBackendGameTest, EachTierChargesItsOwnEntryFeeAndAWinPaysItsOwnPrize) {
    // Pins the number of tiers, because the loop below would pass without checking anything if the
    // content were read as an empty map.
    ASSERT_EQ(Tiers().size(), 6u);
    Start();
    RecordRequests();
    ASSERT_TRUE(Connect().first);
    for (const auto& [id, tier] : Tiers()) {
        SCOPED_TRACE(id);
        ASSERT_GT(tier.EntryFeeCoins, 0);
        // Fund sets the balance rather than adding to it, so the prize left from the previous tier
        // does not matter. With a fee of 100, for instance, the account holds 99 here, is refused
        // and still holds 99; it is then set to 100 and the entry leaves 0.
        Fund("guest-1", tier.EntryFeeCoins - 1);
        const auto refused = Await(services->GetGameNetworkProtocolManager().EnterMatchmaking(id));
        EXPECT_EQ(refused.Type(),
                  std::type_index(typeid(brelmont::duvessa::user_proto::InsufficientFundsError)));
        EXPECT_EQ(wallet.GetValues("guest-1").at({"coin", "amount"}), tier.EntryFeeCoins - 1);

        Fund("guest-1", tier.EntryFeeCoins);
        const std::string token = PlayWithBot(id);
        EXPECT_EQ(wallet.GetValues("guest-1").at({"coin", "amount"}), 0);
        const auto answer = Claim(token, game::WIN);
        ASSERT_TRUE(answer && answer->has_success());
        // The entry took the balance to 0, so the balance after the win is the prize itself.
        EXPECT_EQ(CoinsIn(answer->success().qbx_opaque_data()), tier.Prize);
        const std::string fee = std::to_string(tier.EntryFeeCoins);
        // The log still holds the lines of the earlier tiers. The tier's id in the text keeps the
        // count to this round, where each of the three lines must occur once.
        EXPECT_EQ(LoggedLines(": lobby entry refused tier=" + id + " fee=" + fee +
                                  " coins=" + std::to_string(tier.EntryFeeCoins - 1),
                              1),
                  1);
        EXPECT_EQ(LoggedLines(": lobby entry tier=" + id + " fee=" + fee + " coins=0 token granted", 1), 1);
        EXPECT_EQ(
            LoggedLines(": claim paid outcome=WIN tier=" + id + " reward=" + std::to_string(tier.Prize), 1),
            1);
    }
}

// An entry naming no tier of the content is the lobby's refusal of the
// group, with nothing taken and no token.
TEST_F(TestBackendGameTest, AnEntryForATierTheContentLacksIsRefusedAndTakesNothing) {
    // The test rests on this id being absent; if the content gained a tier of that name, the entry
    // would be an ordinary one.
    ASSERT_EQ(Tiers().count("tier7"), 0u);
    Start();
    RecordRequests();
    ASSERT_TRUE(Connect().first);
    const auto refused = Await(services->GetGameNetworkProtocolManager().EnterMatchmaking("tier7"));
    // The type is asserted, not merely expected, because the next line dereferences the answer as
    // a ConnectionError.
    ASSERT_EQ(refused.Type(), std::type_index(typeid(duvessa::user_proto::ConnectionError)));
    EXPECT_EQ(refused.Get<duvessa::user_proto::ConnectionError>()->reason(),
              duvessa::user_proto::ConnectionError::USER_HAS_NO_ACCESS_TO_LOBBY_GROUP);
    EXPECT_EQ(LoggedLines("connection 0: lobby entry refused tier=tier7 unknown", 1), 1);
    EXPECT_EQ(wallet.GetValues("guest-1").at({"coin", "amount"}), StartingCoins());
    EXPECT_TRUE(game->IssuedTokens().empty());
}

// Two rules about accounts. Coins set for a user before the account exists are kept at sign-in
// instead of being replaced by the starting wallet, and a token can be claimed only by the account
// it was granted to, here guest-1 and not guest-2.
TEST_F(TestBackendGameTest, AnotherAccountsTokenIsInvalidAndAFundedAccountKeepsItsCoins) {
    const std::int64_t fee = Tiers().at("tier1").EntryFeeCoins;
    const std::string shortOfFee = std::to_string(fee - 1);
    Start();
    Fund("guest-1", fee - 1);
    RecordRequests();
    ASSERT_TRUE(Connect().first);
    EXPECT_EQ(LoggedLines("connection 0: session guest-1 new coins=" + shortOfFee, 1), 1);
    EXPECT_EQ(wallet.GetValues("guest-1").at({"coin", "amount"}), fee - 1)
        << "set before the account was made";
    const auto refused = Await(services->GetGameNetworkProtocolManager().EnterMatchmaking("tier1"));
    EXPECT_EQ(refused.Type(), std::type_index(typeid(brelmont::duvessa::user_proto::InsufficientFundsError)));
    EXPECT_EQ(LoggedLines("connection 0: lobby entry refused tier=tier1 fee=" + std::to_string(fee) +
                              " coins=" + shortOfFee,
                          1),
              1);

    Fund("guest-1", fee);
    const std::string token = PlayWithBot();
    // A second device signs in as a new guest and claims the first one's token.
    services->CloseConnection();
    // Without the client's saved guest record the next sign-in makes a new account. With the
    // record kept, it would come back as guest-1 and the claim would be that of the token's owner.
    users.record.reset();
    ASSERT_TRUE(Connect().first);
    ASSERT_EQ(sessions.back(), "guest-2");
    const auto answer = Claim(token, game::WIN);
    ASSERT_TRUE(answer && answer->has_failure());
    EXPECT_EQ(answer->failure().reason(), game::CollectBotMatchRewardResponse::Failure::INVALID);
    // Connections are numbered from 0 through the backend's life, so the second device is
    // connection 1.
    EXPECT_EQ(LoggedLines("connection 1: claim failure INVALID", 1), 1);
    EXPECT_EQ(game->XpOf("guest-2"), 0u);
}

// --starting-coins replaces the starting wallet's coins and keeps the rest of it.
TEST_F(TestBackendGameTest, TheStartingCoinsOptionReplacesOnlyTheStartingWalletsCoins) {
    StartWith({"--starting-coins", "1000"});
    ASSERT_TRUE(Connect().first);
    // The whole wallet is compared, with only the coins changed, so an option that dropped the
    // gems, the character or the equipment would fail here.
    CorvaTest::TestBackendWallet::Values expected = StartingWallet();
    expected[{"coin", "amount"}] = 1000;
    EXPECT_EQ(wallet.GetValues("guest-1"), expected);
    EXPECT_EQ(LoggedLines("connection 0: session guest-1 new coins=1000", 1), 1);
}

// The store as --store keeps it: taken out after a paid match, written and
// read back unchanged and without the guest token; put back into a backend
// that starts afresh, the stored token signs its account in with what it
// earned, and a new guest is numbered after it.
TEST_F(TestBackendGameTest, AKeptStoreSignsItsAccountsBackInWithWhatTheyEarned) {
    const CorvaTest::BundledTier& tier = Tiers().at("tier1");
    Start();
    ASSERT_TRUE(Connect().first);
    ASSERT_TRUE(Claim(PlayWithBot(), game::WIN) != nullptr);
    // The snapshot reads the game directly, so the test first waits until the win's experience is
    // on the account.
    ASSERT_TRUE(Pump([&] { return game->XpOf("guest-1") == 30; }));
    const CorvaBackend::StoreSnapshot kept = CorvaBackend::TakeSnapshot(*game, wallet, 10);
    ASSERT_EQ(kept.accounts.size(), 1u);
    EXPECT_EQ(kept.accounts[0].account.Xp, 30u);
    EXPECT_EQ(kept.accounts[0].wallet.at({"coin", "amount"}),
              StartingCoins() - tier.EntryFeeCoins + tier.Prize);
    const std::string text = CorvaBackend::StoreText(kept);
    EXPECT_EQ(text.find("guest-token"), std::string::npos) << "only the token's digest is kept";
    std::string error;
    // A refused text gives no snapshot, and that is unequal to `kept`, so this one comparison
    // checks both that the text parses and that nothing in it changed.
    EXPECT_EQ(CorvaBackend::ParseStore(text, error), kept) << error;

    // A backend that starts afresh: nothing of the account is left but what was kept.
    services->CloseConnection();
    services.reset();
    comm.reset();
    // The wallet belongs to the fixture and lives on through a new Start, so its values and claims
    // are emptied by hand. Otherwise the balance checked below could be the old one rather than
    // the one put back from the store.
    wallet.SetValues("guest-1", {});
    wallet.SetClaims("guest-1", {});
    Start();
    RecordRequests();
    // The accounts must be back before the client connects: it still has guest-1's token, and the
    // backend can match that only against a restored digest.
    CorvaBackend::RestoreSnapshot(kept, *game, wallet);
    ASSERT_TRUE(Connect().first);
    EXPECT_EQ(sessions.back(), "guest-1");
    const std::string coins = std::to_string(kept.accounts[0].wallet.at({"coin", "amount"}));
    // A new account's line reads "session guest-1 new coins=", so this text, without "new",
    // matches only the sign-in of an account already known.
    EXPECT_EQ(LoggedLines(": session guest-1 coins=" + coins, 1), 1) << "not a new account";
    const auto profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
    ASSERT_TRUE(profile && profile->has_success());
    EXPECT_EQ(UserProfileData(profile->success()).Progression->FinalXp, 30u);
    services->CloseConnection();
    users.record.reset();
    ASSERT_TRUE(Connect().first);
    // The record was dropped, so this is a new guest. The number goes on after the restored
    // account; starting again from 1 would give two players the same user.
    EXPECT_EQ(sessions.back(), "guest-2");
}

// What is not a store is refused with the reason: the backend then stops
// instead of starting over a player's progress.
TEST(CorvaBackendStore, TextThatIsNotAStoreIsRefusedWithItsReason) {
    // A SHA-256 digest written in hexadecimal has 64 digits, so this has the right shape without
    // being the digest of any token used here.
    const std::string digest(64, 'a');
    // Builds a store around the given accounts. `rest` replaces the closing prize_road field as
    // raw text, so a case can put an impossible value there.
    const auto store = [&](const std::string& account, const std::string& rest = R"("prize_road": 0)") {
        return R"({"format": "corva-backend store 1", "accounts": [)" + account + "], " + rest + "}";
    };
    // Builds one account in which each argument spoils one field. The wallet and the xp are
    // inserted as raw JSON, which is how a case can pass xp as a quoted string; an empty `token`
    // stands for the valid digest.
    const auto account = [&](const std::string& wallet, const std::string& xp = "0",
                             const std::string& user = "guest-1", const std::string& token = "") {
        return R"({"user": ")" + user + R"(", "token_sha256": ")" + (token.empty() ? digest : token) +
               R"(", "xp": )" + xp + R"(, "settings": {}, "wallet": [)" + wallet + R"(], "claims": {}})";
    };
    const std::string coins = R"({"product": "coin", "property": "amount", "value": 150})";
    std::string error;
    // The unspoiled text is parsed first. The refusals built with the same helpers are then due to
    // the one thing each case changes, not to a mistake in the helpers.
    const auto good = CorvaBackend::ParseStore(store(account(coins, "30")), error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->accounts.at(0).wallet.at({"coin", "amount"}), 150);
    EXPECT_EQ(good->accounts.at(0).account.Xp, 30u);

    // The numbers sit just outside their ranges: 4294967296 is one more than 32 unsigned bits
    // hold, and 9223372036854775808 one more than a signed 64-bit integer holds. Of the two
    // repeats, one names coin.amount twice in a wallet; the other names guest-1 twice with
    // different digests, so it is the user that clashes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {R"({"format": "corva-backend store 1", "accounts": [)", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"format": "corva-backend store 2", "accounts": [], "prize_road": 0})", "format"},
        {R"({"format": "corva-backend store 1", "prize_road": 0})", "no \"accounts\""},
        {store(account(coins), R"("prize_road": 4294967296)"), "prize_road"},
        {store(account(coins), R"("prize_road": -1)"), "prize_road"},
        {store(account(R"({"product": "coin", "property": "amount", "value": -5})")), "wallet entry 1"},
        {store(account(R"({"product": "coin", "property": "amount", "value": 9223372036854775808})")),
         "wallet entry 1"},
        {store(account(coins + "," + coins)), "repeats coin.amount"},
        {store(account(coins, "\"30\"")), "\"xp\""},
        {store(account(coins, "0", "")), "\"user\""},
        {store(account(coins, "0", "guest-1", "guest-token-1")), "token_sha256"},
        {store(account(coins) + "," + account(coins, "0", "guest-1", std::string(64, 'b'))), "repeats"},
        {store("7"), "account 1 is not an object"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // Cleared for each case, so a reason left by the previous one cannot satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(CorvaBackend::ParseStore(text, error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// The file: a missing one is an empty store; one past the size bound is
// refused before it is read; what Save writes reads back.
TEST(CorvaBackendStore, TheFileIsReadWithinItsBoundAndWrittenWhole) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corva-backend-store-test-" + std::to_string(::getpid()));
    // The process id keeps test runs at the same time apart; removing the folder clears what an
    // earlier run with the same id may have left. The first Read therefore meets neither the file
    // nor its folder.
    std::filesystem::remove_all(folder);
    const CorvaBackend::StoreFile file(folder / "store.json");
    std::string error;
    const auto empty = file.Read(error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->accounts.empty());

    std::filesystem::create_directories(folder);
    {
        // One byte over the bound. Blanks alone are not JSON either, so the refusal by itself
        // would prove little; it is the "larger than" in the reason that shows the size was what
        // counted. The inner block closes the stream, which puts all bytes in the file before it
        // is read.
        std::ofstream big(folder / "store.json", std::ios::binary);
        big << std::string(CorvaBackend::MaxStoreBytes + 1, ' ');
    }
    EXPECT_FALSE(file.Read(error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    CorvaTest::TestBackendWallet wallet(CORVA_CONTENT_DIR "/Configurations");
    CorvaTest::TestBackendGame game(wallet);
    CorvaTest::TestBackendGame::Account account;
    account.UserId = "guest-1";
    // The account holds the digest of its guest token, never the token itself, as the store does.
    account.TokenDigest = CorvaTest::TestBackendGame::TokenDigest("guest-token-1");
    account.Xp = 40;
    account.Settings = {{"language", "fr"}};
    game.RestoreAccounts({account});
    wallet.SetValues("guest-1", StartingWallet());
    wallet.SetClaims("guest-1", {{"free_coins", 2}});
    CorvaBackend::StoreFile written(folder / "store.json");
    // The oversized file is still at this path. Reading back successfully therefore also shows
    // that Save replaced the old content instead of adding to it.
    written.Save(game, wallet, 13);
    EXPECT_TRUE(written.Problems().empty());
    const auto read = written.Read(error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, CorvaBackend::TakeSnapshot(game, wallet, 13));
    std::filesystem::remove_all(folder);
}

// One command line and whether the parser must accept it. The words are views into string
// literals, so nothing here owns them.
struct ParseCase {
    std::vector<std::string_view> arguments;
    bool valid;
};

TEST(CorvaBackendOptions, EachOptionTakesOnlyItsValues) {
    // Several cases mark an edge. 65536 is one past the last port, and 4294967295 is the largest
    // seed. The request in "profile:2" is counted from 1, so 0 is refused. A rate lies between 0
    // and 1 and needs a digit before its point. The --drop-reason, --drop-delay-ms and
    // --drop-answer options are refused without --drop-after, as --fault-rate is without --faults.
    const ParseCase cases[] = {
        {{}, true},
        {{"--refuse-opens", "all"}, true},
        {{"--refuse-opens", "3"}, true},
        {{"--refuse-opens", "-1"}, false},
        {{"--refuse-sessions", "BAD_CLIENT_VERSION"}, true},
        {{"--refuse-sessions", "NOT_A_REASON"}, false},
        {{"--claim-retries", "2"}, true},
        {{"--claim-retries"}, false},
        {{"--drop-after", "slots"}, true},
        {{"--drop-after", "profile:2"}, true},
        {{"--drop-after", "profile:0"}, false},
        {{"--drop-after", "profile:x"}, false},
        {{"--drop-after", "menu"}, false},
        {{"--drop-after", "claim", "--drop-reason", "PING_TIMEOUT"}, true},
        {{"--drop-reason", "PING_TIMEOUT"}, false},
        {{"--drop-after", "lobby", "--drop-delay-ms", "1500"}, true},
        {{"--drop-delay-ms", "1500"}, false},
        {{"--drop-after", "lobby", "--drop-delay-ms", "soon"}, false},
        {{"--drop-after", "claim", "--drop-answer"}, true},
        {{"--drop-answer"}, false},
        {{"--port", "65536"}, false},
        {{"--quiet", "--port", "0"}, true},
        {{"--frobnicate", "1"}, false},
        {{"--faults", "0"}, true},
        {{"--faults", "4294967295", "--fault-rate", "0.25"}, true},
        {{"--faults", "7", "--fault-rate", "1"}, true},
        {{"--faults", "4294967296"}, false},
        {{"--faults", "-1"}, false},
        {{"--faults", "seven"}, false},
        {{"--faults"}, false},
        {{"--faults", "7", "--fault-rate", "1.5"}, false},
        {{"--faults", "7", "--fault-rate", ".5"}, false},
        {{"--faults", "7", "--fault-rate", "0.1.2"}, false},
        {{"--faults", "7", "--fault-rate", "-0.1"}, false},
        {{"--fault-rate", "0.1"}, false},
        {{"--admin"}, true},
        {{"--starting-coins", "1000"}, true},
        {{"--starting-coins", "-5"}, false},
        {{"--store", "store.json"}, true},
        {{"--store", ""}, false},
        {{"--store"}, false},
    };
    for (const ParseCase& c : cases) {
        std::string joined;
        for (auto word : c.arguments) joined += std::string(word) + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const auto options = CorvaBackend::ParseBackendOptions(c.arguments, "content", error);
        // The two results must agree: a refusal always gives a reason, and an accepted line leaves
        // the error empty.
        EXPECT_EQ(options.has_value(), c.valid);
        EXPECT_EQ(error.empty(), c.valid);
    }
    // The error names what is wrong: an unknown option, even as the last
    // word, is unknown, not one missing its value.
    for (const auto& [arguments, text] : std::vector<std::pair<std::vector<std::string_view>, std::string>>{
             {{"--frobnicate"}, "unknown option --frobnicate"},
             {{"--quiet", "--frobnicate", "1"}, "unknown option --frobnicate"},
             {{"--port"}, "--port needs a value"},
         }) {
        std::string error;
        EXPECT_FALSE(CorvaBackend::ParseBackendOptions(arguments, "content", error));
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
    std::string error;
    const auto all = CorvaBackend::ParseBackendOptions(
        {"--refuse-opens", "all", "--drop-after", "profile:2", "--drop-reason", "PING_TIMEOUT"}, "content",
        error);
    ASSERT_TRUE(all);
    // The word "all" becomes a constant of its own, and the short name "profile" becomes the full
    // name of the request's message, which is what the backend's log shows too.
    EXPECT_EQ(all->refuseOpens, CorvaBackend::RefuseEveryOpen);
    ASSERT_TRUE(all->dropAfter);
    EXPECT_EQ(all->dropAfter->requestFullName, "vorlink.user_proto.GetUserProfileRequest");
    EXPECT_EQ(all->dropAfter->nth, 2);
    EXPECT_EQ(all->dropAfter->reason, user::ConnectionError::PING_TIMEOUT);
}

// The seeded schedule: the same faults at the same ordinals for one seed,
// whatever else happened; other seeds, other faults; the rate is the share
// of requests and of opens that meet one, of every kind.
TEST(CorvaBackendFaults, ASeedGivesTheSameScheduleEveryRunAndTheRateItsShare) {
    using Kind = CorvaTest::BackendFault::Kind;
    const CorvaBackend::FaultSchedule first(42, 0.1, {});
    const CorvaBackend::FaultSchedule again(42, 0.1, {});
    const CorvaBackend::FaultSchedule other(43, 0.1, {});
    constexpr int Ordinals = 4000;
    int faulted = 0;
    int refused = 0;
    int differing = 0;
    int shortDelays = 0;
    int longDelays = 0;
    std::map<Kind, int> kinds;
    for (int ordinal = Ordinals - 1; ordinal >= 0; --ordinal) {
        const CorvaTest::BackendFault fault = first.RequestFaultAt(ordinal);
        const CorvaTest::BackendFault replayed = again.RequestFaultAt(ordinal);
        EXPECT_EQ(fault.kind, replayed.kind);
        EXPECT_EQ(fault.reason, replayed.reason);
        EXPECT_EQ(fault.delay, replayed.delay);
        EXPECT_EQ(fault.refuseOpens, replayed.refuseOpens);
        // `first` is asked about each open twice a round, here and for the count below, but
        // `again` only once. A schedule drawing from a running sequence would make the two drift
        // apart; one worked out from seed and ordinal alone does not.
        EXPECT_EQ(first.OpenRefusedAt(ordinal), again.OpenRefusedAt(ordinal));
        // At a rate of 0.1, one schedule has a fault where the other has none in about 2 x 0.1 x
        // 0.9 = 18 % of the ordinals, some 720 of 4000. The bound of 200 below leaves ample room.
        differing += other.RequestFaultAt(ordinal).kind != fault.kind ? 1 : 0;
        refused += first.OpenRefusedAt(ordinal) ? 1 : 0;
        // Ordinals without a fault have been compared with their replay above; the ranges below
        // are required only where there is a fault.
        if (fault.kind == Kind::None) continue;
        ++faulted;
        ++kinds[fault.kind];
        EXPECT_TRUE(fault.reason == user::ConnectionError::INTERNAL_ERROR ||
                    fault.reason == user::ConnectionError::PING_TIMEOUT);
        using Schedule = CorvaBackend::FaultSchedule;
        const auto ms = fault.delay.count();
        const bool shortBand =
            ms >= Schedule::ShortDelayMinMs && ms <= Schedule::ShortDelayMinMs + Schedule::DelaySpreadMs;
        const bool longBand =
            ms >= Schedule::LongDelayMinMs && ms <= Schedule::LongDelayMinMs + Schedule::DelaySpreadMs;
        // Every fault has a delay from one of the two bands, whatever its kind, but only those of
        // kind Delay are counted towards the short and long shares.
        EXPECT_TRUE(shortBand || longBand) << ms;
        if (fault.kind == Kind::Delay) ++(longBand ? longDelays : shortDelays);
        EXPECT_GE(fault.refuseOpens, 0);
        EXPECT_LE(fault.refuseOpens, CorvaBackend::FaultSchedule::MaxRestartRefusals);
    }
    // 4000 / 10 = 400 faults are expected, give or take 4000 / 40 = 100. The spread of such a
    // count is about 19, so the margin is wide, and with a fixed seed the result is the same on
    // each run.
    EXPECT_NEAR(faulted, Ordinals / 10, Ordinals / 40);
    EXPECT_NEAR(refused, Ordinals / 10, Ordinals / 40);
    EXPECT_GT(differing, Ordinals / 20) << "another seed gives another schedule";
    EXPECT_GT(shortDelays, kinds[Kind::Delay] / 4) << "delays past the session's time-out";
    EXPECT_GT(longDelays, kinds[Kind::Delay] / 4) << "delays past a request's time-out";
    for (const Kind kind : CorvaBackend::FaultSchedule::Kinds) {
        // With about 400 faults each kind has to occur more than 25 times. A kind that never came
        // up is read from the map as 0 and fails.
        EXPECT_GT(kinds[kind], faulted / 16) << CorvaTest::BackendFaultName(kind);
    }
    // At the ends the rate must be exact, not merely likely: 0 never gives a fault and 1 gives one
    // at each ordinal.
    const CorvaBackend::FaultSchedule never(42, 0, {});
    const CorvaBackend::FaultSchedule always(42, 1, {});
    for (int ordinal = 0; ordinal < 100; ++ordinal) {
        EXPECT_EQ(never.RequestFaultAt(ordinal).kind, Kind::None);
        EXPECT_FALSE(never.OpenRefusedAt(ordinal));
        EXPECT_NE(always.RequestFaultAt(ordinal).kind, Kind::None);
        EXPECT_TRUE(always.OpenRefusedAt(ordinal));
    }
}

// Each fault carried out is one numbered line naming its ordinal, so that a
// run can be replayed from the backend's output; after Stop, none.
TEST(CorvaBackendFaults, EachFaultCarriedOutIsReportedAsAReplayableLine) {
    std::vector<std::string> lines;
    // A rate of 1 makes sure that both calls below meet a fault. `lines` is declared first because
    // the schedule's callback refers to it.
    CorvaBackend::FaultSchedule schedule(9, 1, [&lines](const std::string& line) { lines.push_back(line); });
    const std::string claim = game::CollectBotMatchRewardRequest::descriptor()->full_name();
    // Unlike RequestFaultAt, which only looks up the plan, ForRequest also counts and reports the
    // fault. The kind depends on the seed, so the expected line is built from the returned fault
    // rather than written out.
    const CorvaTest::BackendFault fault = schedule.ForRequest(5, claim, 0);
    EXPECT_TRUE(schedule.RefusesOpen(3));
    ASSERT_EQ(lines.size(), 2u);
    // One count runs through requests and opens alike, so the refused open is fault 2, while the 3
    // is the ordinal of the open itself.
    EXPECT_EQ(lines[1], "fault 2: refuse at open 3");
    std::string expected = std::string("fault 1: ") + CorvaTest::BackendFaultName(fault.kind);
    switch (fault.kind) {
        case CorvaTest::BackendFault::Kind::ErrorBefore:
        case CorvaTest::BackendFault::Kind::ErrorAfter:
            expected += " " + user::ConnectionError::Reason_Name(fault.reason);
            break;
        case CorvaTest::BackendFault::Kind::Delay:
            expected += " " + std::to_string(fault.delay.count()) + " ms";
            break;
        case CorvaTest::BackendFault::Kind::Restart:
            expected += " refusing " + std::to_string(fault.refuseOpens);
            break;
        default:
            break;
    }
    EXPECT_EQ(lines[0], expected + " at request 5 " + claim);
    schedule.Stop();
    // The schedule would give a fault at each ordinal, so getting none here can only come from
    // Stop. The line count and Injected stay at 2, which shows that the calls after it are not
    // counted either.
    EXPECT_EQ(schedule.ForRequest(6, claim, 0).kind, CorvaTest::BackendFault::Kind::None);
    EXPECT_FALSE(schedule.RefusesOpen(4));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(schedule.Injected(), 2);
}

TEST_F(TestBackendGameTest, RefusingEveryOpenSeesTheClientsFiveAttempts) {
    StartWith({"--refuse-opens", "all"});
    EXPECT_FALSE(Connect().first);
    // The count comes from the client's own constant, so the test follows it if the number of
    // attempts changes. The log is never emptied, which is why the second Connect below is checked
    // against twice the number.
    constexpr int attempts = VorlinkConnectionManager::MaxRetriesOnVorlinkCommOpenChannel;
    EXPECT_EQ(LoggedLines("connection refused", attempts), attempts);
    EXPECT_FALSE(Connect().first) << "still refused on the next try";
    EXPECT_EQ(LoggedLines("connection refused", 2 * attempts), 2 * attempts);
    backend->RefuseConnections(0);
}

TEST_F(TestBackendGameTest, RefusedSessionsCarryTheirReason) {
    StartWith({"--refuse-sessions", "BAD_CLIENT_VERSION"});
    const auto [success, reason] = Connect();
    EXPECT_FALSE(success);
    EXPECT_EQ(reason, user::ConnectionError::BAD_CLIENT_VERSION);
    EXPECT_TRUE(services->HasBadClientVersion());
    // The refusal comes before any account is made, so a refused client leaves nothing behind in
    // the game.
    EXPECT_TRUE(game->GuestUsers().empty()) << "no account is made";
    EXPECT_EQ(LoggedLines("connection 0: session refused BAD_CLIENT_VERSION", 1), 1);
}

TEST_F(TestBackendGameTest, TheFirstClaimsAreRetriedThenTheRewardIsPaid) {
    StartWith({"--claim-retries", "2"});
    ASSERT_TRUE(Connect().first);
    const std::string token = PlayWithBot();
    // A retry answer does not use the token up: the same token is sent each time, and the third
    // claim is the one that pays.
    for (int i = 0; i < 2; ++i) {
        const auto answer = Claim(token, game::WIN);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->has_retry()) << "claim " << i;
    }
    EXPECT_EQ(LoggedLines(": claim retry (scripted)", 2), 2);
    const auto paid = Claim(token, game::WIN);
    ASSERT_TRUE(paid && paid->has_success());
    const CorvaTest::BundledTier& tier = Tiers().at("tier1");
    // The prize appears once in the balance although three claims were sent, so the two retried
    // ones paid nothing.
    EXPECT_EQ(CoinsIn(paid->success().qbx_opaque_data()), StartingCoins() - tier.EntryFeeCoins + tier.Prize);
    // Retried claims are recorded as well: 2 retries and 1 payment make 3.
    EXPECT_EQ(game->Claims().size(), 3u);
}

// The drop happens once, after the named request was answered: the client
// has its answer, then sees the close, and the next connection is served.
// With `closeBeforeAFrame`, the answer still completes its request when the
// client's read thread has taken the clean close too before the main thread
// runs the answer's listener: no frame runs until the close has been raised
// (after the request's own close handler, subscribed at its send). The drop
// then comes a little after the answer, so that the watch is subscribed
// before it.
class DropAfterTest : public TestBackendGameTest {
protected:
    // Runs the script for "profile:2" from start to end: request 1 is served, request 2 is
    // answered and followed by the drop, and after a new connection requests 3 and 4 are served.
    // `arguments` must name that drop, and `closeReason` is the reason the client is expected to
    // report for it.
    void DropAfterTheSecondProfile(std::vector<std::string_view> arguments, std::int32_t closeReason,
                                   bool closeBeforeAFrame = false) {
        if (closeBeforeAFrame) arguments.insert(arguments.end(), {"--drop-delay-ms", "200"});
        StartWith(arguments);
        ASSERT_TRUE(Connect().first);
        auto profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
        ASSERT_TRUE(profile && profile->has_success());
        Settle();
        EXPECT_TRUE(closings.empty()) << "the first profile request is served as usual";
        // The channel is held from before the second request, so the watch below is set on the
        // connection that will be dropped.
        const std::shared_ptr<Orvex::Net::IChannel> channel = comm->Channel();
        auto second = services->GetVorlinkProtocolManager().SendGetUserProfileRequest();
        // Set on the client's read thread and read on this one, hence atomic. The watch refers to
        // it and is declared after it, so it is destroyed first.
        std::atomic<bool> closed{false};
        const Platform::Subscription watch = channel->SubscribeChannelClosed(
            [&](Orvex::Net::IChannel&, const std::shared_ptr<const Orvex::Net::ChannelCloseReason>&) {
                closed = true;
            });
        // If the channel has already closed, the watch came too late to be told, and waiting for
        // it would only run into the limit.
        if (closeBeforeAFrame && channel->IsOpen()) {
            // The wait yields instead of calling Pump, because Pump would run frames, and the
            // answer's listener with them, before the close. The limit turns a drop that never
            // comes into a failure instead of a hang.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!closed.load() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
            ASSERT_TRUE(closed.load()) << "the client never saw the drop";
        }
        profile = Await(second);
        ASSERT_TRUE(profile && profile->has_success()) << "the answer comes before the drop";
        EXPECT_EQ(LoggedLines(": vorlink.user_proto.GetUserProfileRequest", 2), 2);
        ASSERT_TRUE(Pump([&] { return !closings.empty(); }));
        // The list is compared whole, so a second close reported for the same drop would fail as
        // well.
        EXPECT_EQ(closings, std::vector<std::int32_t>{closeReason});

        ASSERT_TRUE(Connect().first);
        // Two more requests are needed here: if the backend counted profile requests anew for each
        // connection, the second of these would set off the drop again.
        for (int i = 0; i < 2; ++i) {
            profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
            EXPECT_TRUE(profile && profile->has_success());
        }
        Settle();
        EXPECT_EQ(closings.size(), 1u) << "dropped once in the backend's life";
        EXPECT_EQ(LoggedLines(": vorlink.user_proto.GetUserProfileRequest", 4), 4);
    }
};

TEST_F(DropAfterTest, ACleanCloseAfterTheNthProfileRequest) {
    // No --drop-reason is given, so the backend just closes the connection, and the client reports
    // that as INTERNAL_ERROR.
    DropAfterTheSecondProfile({"--drop-after", "profile:2"}, user::ConnectionError::INTERNAL_ERROR, true);
}

TEST_F(DropAfterTest, APushedConnectionErrorAfterTheNthProfileRequest) {
    // With a reason given, the client reports that reason, PING_TIMEOUT, instead of the
    // INTERNAL_ERROR of a plain close.
    DropAfterTheSecondProfile({"--drop-after", "profile:2", "--drop-reason", "PING_TIMEOUT"},
                              user::ConnectionError::PING_TIMEOUT);
}

// The request is handled but its answer is lost on the way: the client
// sees the drop with nothing for that request.
TEST_F(DropAfterTest, AWithheldAnswerNeverReachesTheClientBeforeTheDrop) {
    // "profile" without a number means the first such request, so the only one sent here is the
    // one whose answer is lost.
    StartWith({"--drop-after", "profile", "--drop-answer"});
    ASSERT_TRUE(Connect().first);
    const auto profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
    // The condition accepts both a null answer and one without success, since what matters is that
    // no profile arrives.
    EXPECT_FALSE(profile && profile->has_success()) << "the withheld answer arrived";
    ASSERT_TRUE(Pump([&] { return !closings.empty(); }));
    EXPECT_EQ(LoggedLines(": answer to vorlink.user_proto.GetUserProfileRequest withheld", 1), 1);
}

TEST_F(DropAfterTest, ADelayedDropServesTheRequestsInBetween) {
    // The delay of 1000 ms starts at the session's answer. The profile request has to be served
    // within it, which also makes the empty list of closings below hold; the close itself is then
    // waited for.
    StartWith({"--drop-after", "session", "--drop-delay-ms", "1000", "--drop-reason", "PING_TIMEOUT"});
    ASSERT_TRUE(Connect().first);
    const auto profile = Await(services->GetVorlinkProtocolManager().SendGetUserProfileRequest());
    EXPECT_TRUE(profile && profile->has_success()) << "served before the drop";
    EXPECT_TRUE(closings.empty());
    ASSERT_TRUE(Pump([&] { return !closings.empty(); }));
    EXPECT_EQ(closings, std::vector<std::int32_t>{user::ConnectionError::PING_TIMEOUT});
}

}  // namespace
}  // namespace GameServicesTest
