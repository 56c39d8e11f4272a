// Matchmaking entry over the lobby relay of the loopback backend: the
// request's bytes, the three answers and the play-with-bot listener's life.
#include <gtest/gtest.h>

#include "GameServicesFixture.h"
#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "duvessa_user.pb.h"
#include "qbx.proto/qbx.pb.h"
#include "support/BundledEconomy.h"

namespace GameServicesTest {
namespace {

namespace lobby = duvessa::user_proto;
namespace lobbyGame = brelmont::duvessa::user_proto;
using Corvalis::Services::GameNetworkProtocolManager;

// Adds the steps that matchmaking tests share: a connected user with a known balance, an entry
// awaited to its answer, and a grant pushed on its own.
class GameNetworkProtocolManagerTest : public GameServicesFixture {
protected:
    // "guest-1" is the user this connection signs in as, so the coins are stored under that id;
    // the entry fee is later taken from them.
    void StartConnected(std::int64_t coins) {
        Start();
        Fund("guest-1", coins);
        ASSERT_TRUE(Connect().first);
    }
    // Runs frames until the entry has ended and returns the message that ended it; callers tell
    // the outcomes apart by the answer's Type().
    Orvex::Net::Object Enter(const std::string& tierId = "tier1") {
        return Await(services->GetGameNetworkProtocolManager().EnterMatchmaking(tierId));
    }
    // A grant pushed by the server outside any entry.
    void PushGrant() {
        lobbyGame::PlayWithBot grant;
        grant.set_reward_token("late-token");
        backend->LatestConnection()->Push(grant);
    }
};

TEST(GameNetworkProtocolManagerRequest, TheTierTravelsAsAnEncodedMatchmakingTierAndNothingElse) {
    const lobby::EnterLobbyRequest request = GameNetworkProtocolManager::CreateEnterLobbyRequest("x");
    EXPECT_EQ(request.into_case(), lobby::EnterLobbyRequest::kMatchmaking);
    EXPECT_EQ(request.matchmaking().group(), std::string("\x0A\x01\x78", 3));
    lobby::EnterLobbyRequest only;
    only.mutable_matchmaking()->set_group(std::string("\x0A\x01\x78", 3));
    // Comparing the whole serialized request also catches a field that the checks above do not
    // name.
    EXPECT_EQ(request.SerializeAsString(), only.SerializeAsString()) << "no other field is set";
}

TEST_F(GameNetworkProtocolManagerTest, AnEnteredLobbyGrantsOnceTokenFirstThenTheFeesWalletChange) {
    StartConnected(100);
    const Orvex::Net::Object answer = Enter();
    EXPECT_EQ(answer.Type(), std::type_index(typeid(lobby::EnterLobbyResponse)));
    // The entry's answer does not show that the wallet bytes have arrived, so frames are run until
    // they have.
    ASSERT_TRUE(Pump([&] { return !remoteWallet.received.empty(); }));
    // The first three effects come from connecting, the last two from the grant.
    EXPECT_EQ(effects, (EffectLog{"ab", "gdpr", "session", "token", "wallet"}))
        << "the token before the wallet bytes";
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(game->IssuedTokens(), std::vector<std::string>{tokens[0]});
    qbx::proto::FromServer change;
    ASSERT_TRUE(change.ParseFromString(remoteWallet.received[0].Bytes));
    ASSERT_EQ(change.wallet_update().wallet_product_changes_size(), 1);
    // The fee is read from the bundled content, so a change to the tier's price does not break the
    // test. The final value must be the starting 100 less that fee.
    const std::int64_t fee = CorvaTest::ReadBundledTiers(CORVA_CONTENT_DIR).at("tier1").EntryFeeCoins;
    EXPECT_EQ(change.wallet_update().wallet_product_changes(0).changes(0).delta(), -fee) << "the tier's fee";
    EXPECT_EQ(change.wallet_update().wallet_product_changes(0).changes(0).final_value(),
              static_cast<std::uint64_t>(100 - fee));
    EXPECT_FALSE(services->GetGameNetworkProtocolManager().PlayWithBotHandler()->IsRegistered());

    PushGrant();
    // Without this round trip the counts below could pass simply because the second grant had not
    // arrived yet.
    Settle();
    EXPECT_EQ(tokens.size(), 1u) << "the one-shot listener took only the first grant";
    EXPECT_EQ(remoteWallet.received.size(), 1u);
}

// Each answer other than an entered lobby, and the connection closing first.
struct FailedEntry {
    // `name` becomes part of the test's name, `script` changes the backend once the user is
    // connected, and `expected` is the type the entry's answer must hold.
    const char* name;
    void (*script)(CorvaTest::TestBackend&);
    std::type_index expected;
};

// The first case needs no script: the test funds the user with 0 coins, so the served game itself
// refuses the entry.
const FailedEntry FailedEntries[] = {
    {"InsufficientFunds", [](CorvaTest::TestBackend&) {}, typeid(lobbyGame::InsufficientFundsError)},
    {"LobbyConnectionError",
     [](CorvaTest::TestBackend& server) {
         // Registered after the game's own handler for this request, and answers in its place.
         server.On<lobby::EnterLobbyRequest>(
             [](const lobby::EnterLobbyRequest&, CorvaTest::BackendExchange& exchange) {
                 lobby::ConnectionError error;
                 error.set_reason(lobby::ConnectionError::SERVICE_UNAVAILABLE);
                 exchange.Reply(error);
             });
     },
     typeid(lobby::ConnectionError)},
    {"ClosedConnection",
     [](CorvaTest::TestBackend& server) {
         server.On<lobby::EnterLobbyRequest>(
             [](const lobby::EnterLobbyRequest&, CorvaTest::BackendExchange& exchange) {
                 // Closing without a reply ends the entry with an answer that holds no message,
                 // whose type is `void`.
                 exchange.Connection().CloseCleanly();
             });
     },
     typeid(void)},
};

// The parameter is an index into FailedEntries.
class FailedEntryTest : public GameNetworkProtocolManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FailedEntryTest, RemovesTheListenerAndAppliesNoWalletBytes) {
    const FailedEntry& c = FailedEntries[GetParam()];
    StartConnected(0);
    // Runs after connecting, so only the entry meets the changed behaviour.
    c.script(*backend);
    const Orvex::Net::Object answer = Enter();
    EXPECT_EQ(answer.Type(), c.expected);
    EXPECT_FALSE(services->GetGameNetworkProtocolManager().PlayWithBotHandler()->IsRegistered());
    // The closed connection's entry ended with the close, which the client
    // has seen by then: there is nothing left to push a grant on.
    if (comm->Channel()->IsOpen()) {
        PushGrant();
        Settle();
    }
    EXPECT_TRUE(tokens.empty());
    EXPECT_TRUE(remoteWallet.received.empty())
        << "an insufficient-funds answer's wallet bytes are not applied";
}

// The range excludes its end, so it gives the indices 0, 1 and 2; it has to be kept in step with
// the number of rows in FailedEntries.
INSTANTIATE_TEST_SUITE_P(Answers, FailedEntryTest, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest builds the test name from this, so a row's name must be
                             // unique and use only letters, digits and underscores.
                             return FailedEntries[info.param].name;
                         });

TEST_F(GameNetworkProtocolManagerTest, AGrantAfterACancelledEntryIsHandledOnce) {
    StartConnected(100);
    // The first entry is answered but its grant never comes: the match flow
    // cancels matchmaking, which leaves the listener registered.
    backend->On<lobby::EnterLobbyRequest>(
        [](const lobby::EnterLobbyRequest&, CorvaTest::BackendExchange& exchange) {
            lobby::EnterLobbyResponse entered;
            entered.mutable_matchmaking();
            exchange.Reply(entered);
        });
    EXPECT_EQ(Enter().Type(), std::type_index(typeid(lobby::EnterLobbyResponse)));
    // Puts the game's own handler back, so the second entry is followed by a real grant.
    game->Serve(*backend);
    EXPECT_EQ(Enter().Type(), std::type_index(typeid(lobby::EnterLobbyResponse)));
    ASSERT_TRUE(Pump([&] { return !remoteWallet.received.empty(); }));
    Settle();
    // Two entries were made while the listener stayed registered; a second registration beside it
    // would have handled the one grant twice.
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_EQ(remoteWallet.received.size(), 1u);
}

}  // namespace
}  // namespace GameServicesTest
