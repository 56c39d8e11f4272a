// The remote backend against the loopback backend's wallet over real TLS,
// wired as start-up wires it: the send callback puts the bytes in a QBX
// message sent through NetworkExtension::Send with the caller's context; the
// QBX and session-response listeners hand the wallet bytes, the message id
// and GetContextForMessage's context to ReceiveMessage. The client's waits
// run on the engine clocks; while real I/O proceeds the tests step frames.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "net/backend/NetworkExtension.h"
#include "net/backend/VorlinkComm.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/net/IReachability.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"
#include "support/WalletBackendLink.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"
#include "vorlink_user.pb.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace {

namespace user = vorlink::user_proto;
using namespace Orvex::Qbx;
using namespace std::chrono_literals;
using Orvex::Configuration::ConfigurationService;
using Orvex::Net::MessageId;
using Orvex::Net::Object;
using Orvex::Net::VorlinkComm;

// The tests seed and read the server-side wallet under this id, while the session request carries
// just a token. The session therefore has to end up under the same id, or the seeded 1000 coins
// would not reach the client.
constexpr const char* User = "loopback-user-1";

class RemoteBackendEndToEndTest : public CorvaTest::CoreTest {
protected:
    // The types and tables are registered before the content is installed, and SetUp preloads the
    // content after that. A new table type has to be registered here, ahead of the installation.
    RemoteBackendEndToEndTest() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        RegisterQbxTables();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    }

    void SetUp() override {
        // This wait blocks without stepping frames. GetResult rethrows a failed load, and the
        // assertion then leaves SetUp early with the later members still null, which is why
        // TearDown tests backend before using it.
        Platform::Task<void> preload = ConfigurationService::PreloadAllAsync();
        preload.Wait();
        ASSERT_NO_THROW(preload.GetResult());
        // Each object receives raw pointers to the ones made before it, so the order catalogue,
        // wallet, remote, service is fixed. The three null arguments of remote are the condition
        // solver, the bundle solver and the store, so nothing here may depend on a solved
        // expression.
        catalogue = std::make_unique<ConfigurationQbxDataModelEntityProvider>();
        wallet = std::make_unique<DefaultExternalWallet>(catalogue.get());
        remote = std::make_unique<DefaultQbxServiceRemoteBackend>(catalogue.get(), wallet.get(), nullptr,
                                                                  nullptr, nullptr);
        service = std::make_unique<DefaultQbxService>(catalogue.get(), remote.get(), nullptr, nullptr);
        // The facade used by Perform is given no service, so it has to find one through these
        // static registrations. They hold raw pointers to this fixture's objects and must be
        // cleared before those are freed.
        QbxService::SetImplementation(service.get());
        QbxDataModelEntityProvider::SetImplementation(catalogue.get());
        Wallet::SetImplementation(wallet.get());

        CorvaTest::TestBackendOptions options;
        options.PingInterval = 100ms;
        options.PingTimeout = 10s;
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        // The wallet is seeded before any client connects, so the state sent with the session
        // already carries 1000 coins and 5 gems.
        walletServer.SetValues(User, {{{"coin", "amount"}, 1000}, {{"gem", "amount"}, 5}});
        walletServer.Serve(*backend);
    }

    void TearDown() override {
        // The client goes first because its callbacks reach into remote and this fixture. The
        // backend's problems are read while it still exists, the static registrations are cleared
        // next, and the wallet objects are then freed in the reverse of their construction order.
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        QbxService::SetImplementation(nullptr);
        QbxDataModelEntityProvider::SetImplementation(nullptr);
        Wallet::SetImplementation(nullptr);
        service.reset();
        remote.reset();
        wallet.reset();
        catalogue.reset();
        ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }

    // Returns whether the condition came true, so callers wrap it in ASSERT_TRUE and a wait that
    // runs out stops the test at that point.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // The client as the game makes it, wired to the wallet as start-up wires it.
    void Connect() {
        comm = VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), reachability});
        comm->SetupCommSettings(Orvex::Net::CommSettings{Orvex::Net::CallbackLifetimeBehaviour::Permanent});
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(2.0);

        // The link is made before the channel opens, so the state in the first session response
        // already finds its listener. A message without a context is recorded as "none", which
        // keeps it visible in the list.
        CorvaTest::LinkWalletBackend(
            comm, *remote, [this](const Text& context) { contexts.push_back(context.value_or("none")); });
        Platform::Task<bool> opened = comm->OpenChannelAsync();
        ASSERT_TRUE(Pump([&] { return opened.IsCompleted(); }));
        // The order of the two checks matters: GetResult on a failed task would rethrow, so it is
        // reached only after success is known.
        ASSERT_TRUE(opened.IsCompletedSuccessfully() && opened.GetResult());
        user::CreateSessionRequest request;
        request.mutable_account_credentials()->mutable_user_store()->set_auth_token("device-token");
        request.set_platform(user::ANDROID);
        request.set_client_version("1.4.0");
        comm->CreateSession(
            request, {}, [this](const user::CreateSessionResponse&) { ++sessions; },
            [](const user::ConnectionError&) { ADD_FAILURE() << "no session"; });
        // The counter starts at zero and a test connects once, so exactly 1 is expected; a second
        // response would make it 2.
        ASSERT_TRUE(Pump([&] { return sessions == 1; }));
    }

    // Gives -1 when the mirror has no value for the product, which keeps "not held" apart from an
    // amount of 0. Before the first state arrives the answer is -1, so tests can poll this for the
    // seeded amount.
    [[nodiscard]] std::int64_t Held(const std::string& product) {
        auto value = wallet->GetAmountValue(catalogue->GetProduct(product));
        return value != nullptr ? value->Value() : -1;
    }

    // Performs through the facade and records every callback.
    Platform::Task<void> Perform(const std::string& transaction, const Text& context) {
        // Results are appended rather than overwritten, so a callback that ran twice shows up as a
        // size of 2. The fixed placement "tier-select" is what the first test looks for in the
        // request the server received.
        return QbxHelper::PerformTransaction(
            transaction, [this](const TransactionResultPtr& result) { results.push_back(result); },
            Text("tier-select"), context);
    }

    // The server is given the Configurations folder of the same content directory the client
    // installs, so both sides take a transaction's price from the same data.
    CorvaTest::TestBackendWallet walletServer{std::string(CORVA_CONTENT_DIR) + "/Configurations"};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Platform::Net::FakeReachability> reachability =
        std::make_shared<Platform::Net::FakeReachability>();
    std::shared_ptr<VorlinkComm> comm;
    int sessions = 0;
    std::vector<std::string> contexts;
    std::vector<TransactionResultPtr> results;

    std::unique_ptr<ConfigurationQbxDataModelEntityProvider> catalogue;
    std::unique_ptr<DefaultExternalWallet> wallet;
    std::unique_ptr<DefaultQbxServiceRemoteBackend> remote;
    std::unique_ptr<DefaultQbxService> service;
};

TEST_F(RemoteBackendEndToEndTest, SessionStateFillsTheMirrorAndASoftPurchaseTakesTheServersValues) {
    // Claims have to be set before Connect because they travel with the session state. The 3 set
    // here is the 3 read from TransactionTimesClaimed below.
    walletServer.SetClaims(User, {{"entry_fee_tier2", 3}});
    Connect();
    ASSERT_TRUE(Pump([&] { return Held("coin") == 1000; }));
    EXPECT_EQ(Held("gem"), 5);
    EXPECT_EQ(remote->TransactionTimesClaimed().at("entry_fee_tier2"), 3u);

    // Counting starts after the mirror was filled, so the initial state is not included and the
    // single purchase must account for exactly one change event.
    int changed = 0;
    Platform::Subscription onChanged = wallet->OnChanged(
        [&](IWallet&, const std::shared_ptr<const ProductPropertyValueChanges>&) { ++changed; });
    Platform::Task<void> performed = Perform("entry_fee_tier1", Text("match-context"));
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    ASSERT_NE(results[0], nullptr);
    EXPECT_TRUE(results[0]->Success);
    // The price belongs to the content, so no fixed amount is expected. The test asks that the
    // server charged something and that the mirror shows the server's figure.
    const std::int64_t serverCoins = walletServer.GetValues(User).at({"coin", "amount"});
    EXPECT_LT(serverCoins, 1000);
    EXPECT_EQ(Held("coin"), serverCoins);
    EXPECT_EQ(changed, 1);
    // One entry means the reply came back with the context of its request, and that the earlier
    // session state added no "none" ahead of it.
    EXPECT_EQ(contexts, std::vector<std::string>{"match-context"});

    const std::vector<qbx::proto::FromClient> requests = walletServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A protobuf oneof case has the value of its field number, so this pins the soft purchase
    // request to field 1 on the wire, whatever the field is called.
    EXPECT_EQ(static_cast<int>(requests[0].for_case()), 1);
    EXPECT_EQ(requests[0].soft_purchase_req().soft_purchase_id(), "entry_fee_tier1");
    EXPECT_EQ(requests[0].soft_purchase_req().placement(), "tier-select");
    // One more frame gives a repeated callback the chance to appear before the count is checked
    // again.
    Frames(1);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RemoteBackendEndToEndTest, ClosingWithAPurchasePendingCallsBackOnceWithAFailure) {
    Connect();
    ASSERT_TRUE(Pump([&] { return Held("coin") == 1000; }));
    // From here the backend leaves QBX messages unanswered, so the purchase stays pending. This
    // comes after the mirror is filled, so the 1000 coins are a known starting point.
    backend->Ignore<user::QBX>();
    Platform::Task<void> performed = Perform("entry_fee_tier1", std::nullopt);
    // Waiting until the server has the request proves that it really left the client. Without this
    // the close could hit a purchase that was never sent.
    ASSERT_TRUE(Pump([&] {
        auto connection = backend->LatestConnection();
        for (const auto& received : connection->Received())
            if (received.content_case() == user::FromClient::kQbx) return true;
        return false;
    }));
    EXPECT_TRUE(results.empty());
    // The game's network services manager publishes this for every close.
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(0));
    // The connection itself is still open, so the failure comes from the published event alone.
    // Two further frames then show that no second callback follows, and the unchanged 1000 coins
    // show that a failure leaves the mirror as it was.
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    Frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]->Success);
    EXPECT_EQ(Held("coin"), 1000);
}

TEST_F(RemoteBackendEndToEndTest, ValidationsFollowTheScriptedReceiptsAndStateRequestsRefreshTheMirror) {
    // Only the receipt "order-1" is given an answer. "order-2" stays unscripted, and the server
    // rejects it, which serves as the forged case.
    walletServer.ScriptValidation("order-1", qbx::proto::InappPurchaseResponse::OK);
    Connect();
    ASSERT_TRUE(Pump([&] { return Held("gem") == 5; }));
    const auto purchase = [](const std::string& data) {
        Orvex::InAppPurchasing::Transaction transaction;
        transaction.ProductId = "com.corva.game.gems_small";
        transaction.TransactionId = "GPA." + data;
        auto receipt = std::make_shared<Orvex::InAppPurchasing::GooglePlayReceipt>();
        receipt->Data = data;
        receipt->Signature = "signed";
        transaction.Receipt = receipt;
        return transaction;
    };
    const TransactionPtr gems = catalogue->GetTransaction("buy_gems_small");
    // Both validations are in flight together for the same catalogue transaction, so each answer
    // has to find its own request; a mix-up would swap the two results.
    Platform::Task<ProcessInAppPurchaseTransactionResult> valid =
        remote->ProcessInAppPurchaseTransaction(gems, purchase("order-1"), std::nullopt);
    Platform::Task<ProcessInAppPurchaseTransactionResult> forged =
        remote->ProcessInAppPurchaseTransaction(gems, purchase("order-2"), std::nullopt);
    ASSERT_TRUE(Pump([&] { return valid.IsCompleted() && forged.IsCompleted(); }));
    EXPECT_EQ(valid.GetResult(), ProcessInAppPurchaseTransactionResult::Validated);
    EXPECT_EQ(forged.GetResult(), ProcessInAppPurchaseTransactionResult::Invalidated);
    // The accepted receipt adds 80 gems to the seeded 5, giving 85. Had the rejected one been
    // credited as well, the mirror would show 165.
    EXPECT_EQ(Held("gem"), 85);
    // The update was left with the backend when the validation was answered, and it is collected
    // here with the same transaction and an equal purchase.
    std::optional<QbxUpdate> outcome =
        remote->ProcessInAppPurchaseSuccess(gems, purchase("order-1"), std::nullopt);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->TransactionResult->Success);

    // The new server state lists coins alone. Since a state replaces the mirror instead of being
    // merged into it, the gems go from 85 to absent, which Held reports as -1.
    walletServer.SetValues(User, {{{"coin", "amount"}, 7}});
    remote->RequestWalletState();
    ASSERT_TRUE(Pump([&] { return Held("coin") == 7; }));
    EXPECT_EQ(Held("gem"), -1);
}

}  // namespace
