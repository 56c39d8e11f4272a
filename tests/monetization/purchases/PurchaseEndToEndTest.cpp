// A store purchase from the scriptable store module through the purchase
// service, the wallet service and its remote backend to the loopback
// backend's wallet over real TLS, and back: the validation the backend
// received, its answer, the finish with the store and the wallet's outcome.
// Wired as start-up wires it (see the wallet's remote end-to-end tests),
// over the bundled content; while real I/O proceeds the tests step frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "monetization/purchases/DefaultInAppPurchasesService.h"
#include "net/backend/NetworkExtension.h"
#include "net/backend/VorlinkComm.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/net/IReachability.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "platform/store/InAppPurchasesModule.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"
#include "support/WalletBackendLink.h"
#include "tables/GameContent.h"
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
namespace pb = qbx::proto;
namespace Module = Platform::Store::InAppPurchasesModule;
using namespace Orvex::Qbx;
using namespace std::chrono_literals;
using Orvex::Configuration::ConfigurationService;
using Orvex::InAppPurchasing::DefaultInAppPurchasesService;
using Orvex::Net::MessageId;
using Orvex::Net::Object;
using Orvex::Net::VorlinkComm;
using ::testing::ElementsAre;

// The user under whom the test backend's wallet is seeded and later read back.
constexpr const char* User = "loopback-user-1";
// The store's own product id. The wallet names the same purchase "buy_gems_small", and the tests
// need both: this one to deliver the payment, the other to start the transaction and to check the
// validation request.
constexpr const char* GemsProduct = "com.corva.game.gems_small";

// Holds both ends of the purchase: the client's services and the backend they talk to. The
// services refer to each other by raw pointer, so SetUp creates each one after those it uses and
// TearDown releases them in the opposite direction.
class PurchaseEndToEndTest : public CorvaTest::CoreTest {
protected:
    // Content types and wallet tables are registered before the configuration is installed. The
    // Java bridge becomes the current one before SetUp creates the purchase service.
    PurchaseEndToEndTest() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        RegisterQbxTables();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        Orvex::Persistence::LocalPersistenceService::SetBasePath();
        Platform::Java::JavaInterop::SetCurrent(&java);
        module.AddProduct({GemsProduct, 0.99, "EUR", "0,99 €"});
    }

    // The preload has to be complete before the catalogue and the services on top of it are made.
    // GetResult rethrows a failed preload, which ends the set-up here instead of in some later
    // lookup.
    void SetUp() override {
        Platform::Task<void> preload = ConfigurationService::PreloadAllAsync();
        preload.Wait();
        ASSERT_NO_THROW(preload.GetResult());
        catalogue = std::make_unique<ConfigurationQbxDataModelEntityProvider>();
        wallet = std::make_unique<DefaultExternalWallet>(catalogue.get());
        persistence = std::make_unique<Orvex::Persistence::LocalPersistenceService>();
        store = std::make_unique<DefaultInAppPurchasesService>(*persistence);
        remote = std::make_unique<DefaultQbxServiceRemoteBackend>(catalogue.get(), wallet.get(), nullptr,
                                                                  nullptr, store.get());
        service = std::make_unique<DefaultQbxService>(catalogue.get(), remote.get(), store.get(), nullptr);
        // QbxHelper and the other static entry points take no service as an argument, so the
        // test's own objects are installed behind them. These are plain pointers that TearDown has
        // to clear before the objects go.
        QbxService::SetImplementation(service.get());
        QbxDataModelEntityProvider::SetImplementation(catalogue.get());
        Wallet::SetImplementation(wallet.get());

        CorvaTest::TestBackendOptions options;
        options.PingInterval = 100ms;
        options.PingTimeout = 10s;
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        // Every balance in the tests starts from these 5 gems. The pack pays 80, so one purchase
        // gives 85 and two give 165.
        walletServer.SetValues(User, {{{"gem", "amount"}, 5}});
        walletServer.Serve(*backend);
    }

    // Also runs when an assertion in SetUp has failed, hence the null checks. The connection goes
    // first, so that the backend is questioned about problems after its client has left; then the
    // static entry points are cleared, and after that the services are released, users before the
    // things they use.
    void TearDown() override {
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        QbxService::SetImplementation(nullptr);
        QbxDataModelEntityProvider::SetImplementation(nullptr);
        Wallet::SetImplementation(nullptr);
        service.reset();
        remote.reset();
        // The store module answers from a thread of its own. Its pending work has to end before
        // the purchase service that receives the answers is destroyed.
        module.WaitIdle();
        store.reset();
        wallet.reset();
        catalogue.reset();
        ConfigurationService::Setup(nullptr);
        // Persistence is not released here but with the fixture, so running syncs are waited for
        // on both sides of the base tear-down.
        if (persistence) persistence->WaitForRunningSyncs();
        CoreTest::TearDown();
        if (persistence) persistence->WaitForRunningSyncs();
    }

    // Steps engine frames until the condition holds and reports whether it did. Callbacks arrive
    // while frames run, so a plain blocking wait would not let the purchase move on.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // Takes the client from nothing to a synchronized wallet: settings, wallet link, channel,
    // session, first balance. On return the client holds the seeded 5 gems, so a later change can
    // be put down to the purchase.
    void Connect() {
        comm = VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), reachability});
        comm->SetupCommSettings(Orvex::Net::CommSettings{Orvex::Net::CallbackLifetimeBehaviour::Permanent});
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(2.0);

        // Linked before the channel opens, so the remote wallet backend is in place when the
        // session brings the first balance.
        CorvaTest::LinkWalletBackend(comm, *remote);
        Platform::Task<bool> opened = comm->OpenChannelAsync();
        ASSERT_TRUE(Pump([&] { return opened.IsCompleted(); }));
        ASSERT_TRUE(opened.IsCompletedSuccessfully() && opened.GetResult());
        user::CreateSessionRequest request;
        request.mutable_account_credentials()->mutable_user_store()->set_auth_token("device-token");
        request.set_platform(user::ANDROID);
        request.set_client_version("1.4.0");
        comm->CreateSession(
            request, {}, [this](const user::CreateSessionResponse&) { ++sessions; },
            [](const user::ConnectionError&) { ADD_FAILURE() << "no session"; });
        ASSERT_TRUE(Pump([&] { return sessions == 1; }));
        // A session alone is not enough, because the balance comes in a message of its own. Until
        // then Held gives another value than 5.
        ASSERT_TRUE(Pump([&] { return Held("gem") == 5; }));
    }

    // Gives -1 when the wallet has no value for the product, which keeps a balance not yet
    // received apart from one of 0.
    [[nodiscard]] std::int64_t Held(const std::string& product) {
        auto value = wallet->GetAmountValue(catalogue->GetProduct(product));
        return value != nullptr ? value->Value() : -1;
    }

    // Buys the small gem pack through the wallet facade; the store module
    // takes the payment once the purchase service has asked for it.
    void BuyGems() {
        // The result arrives through the callback, possibly many frames later; the task is kept in
        // a member so that it lives on past this method.
        performed = QbxHelper::PerformTransaction(
            "buy_gems_small", [this](const TransactionResultPtr& result) { results.push_back(result); },
            Text("shop"), std::nullopt);
        ASSERT_TRUE(Pump([&] {
            for (const auto& purchase : module.Purchases())
                if (purchase.productId == GemsProduct) return true;
            return false;
        }));
        // The token identifies this one purchase. Tests use it to find its receipt and to check
        // that it is the one being finished.
        token = module.Deliver(GemsProduct);
        ASSERT_TRUE(Pump([&] { return !results.empty(); }));
        // Gives a repeated callback one more frame to show up, which the checks for exactly one
        // result would then catch.
        Frames(1);
    }

    // The validation requests the backend received.
    [[nodiscard]] std::vector<pb::InappPurchaseRequest> Validations() const {
        // The backend records other wallet requests as well. Those are left out and the order is
        // kept, so index 0 is the first validation that arrived.
        std::vector<pb::InappPurchaseRequest> validations;
        for (const auto& request : walletServer.Requests())
            if (request.has_inapp_purchase_req()) validations.push_back(request.inapp_purchase_req());
        return validations;
    }

    // Declared before the module, whose initializer takes a reference to it: members are
    // constructed in this order and destroyed in reverse.
    Platform::Java::FakeJavaBridge java;
    Platform::Store::FakeInAppPurchasesModule module{java};
    std::unique_ptr<Orvex::Persistence::LocalPersistenceService> persistence;
    // Reads its configurations from the same content directory as the client, so both sides agree
    // on what the pack pays.
    CorvaTest::TestBackendWallet walletServer{std::string(CORVA_CONTENT_DIR) + "/Configurations"};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Platform::Net::FakeReachability> reachability =
        std::make_shared<Platform::Net::FakeReachability>();
    std::shared_ptr<VorlinkComm> comm;
    int sessions = 0;

    std::unique_ptr<ConfigurationQbxDataModelEntityProvider> catalogue;
    std::unique_ptr<DefaultExternalWallet> wallet;
    std::unique_ptr<DefaultInAppPurchasesService> store;
    std::unique_ptr<DefaultQbxServiceRemoteBackend> remote;
    std::unique_ptr<DefaultQbxService> service;

    Platform::Task<void> performed;
    std::vector<TransactionResultPtr> results;
    std::string token;
};

TEST_F(PurchaseEndToEndTest, AValidatedStorePurchaseIsFinishedAndPaysTheBundle) {
    // Has to be set before the purchase, since the default answer rejects the receipt.
    walletServer.SetDefaultValidation(pb::InappPurchaseResponse::OK);
    Connect();
    BuyGems();

    const auto validations = Validations();
    ASSERT_EQ(validations.size(), 1u);
    const auto purchase = module.FindPurchase(token);
    ASSERT_TRUE(purchase.has_value());
    EXPECT_EQ(validations[0].inapp_purchase_id(), "buy_gems_small");
    EXPECT_EQ(validations[0].placement(), "shop");
    // Receipt and signature have to arrive exactly as the store issued them, because a signature
    // is valid just for the data it was made for.
    EXPECT_EQ(validations[0].google().data(), purchase->receiptData);
    EXPECT_EQ(validations[0].google().data_signature(), purchase->signature);
    EXPECT_EQ(validations[0].local_currency(), "EUR");
    EXPECT_FALSE(validations[0].local_price().empty());

    // Registered, delivered, validated and then finished, once. The store
    // answers the finish from its own thread: its report may come frames
    // after the transaction's result.
    ASSERT_TRUE(Pump([&] { return module.CallbackNames().size() >= 3; })) << "the finish was never reported";
    // ElementsAre allows no extra entries, so a second delivery or a second finish would fail here
    // even though the wait above accepts more than three.
    EXPECT_THAT(module.CallbackNames(),
                ElementsAre(Module::RegisterProductsComplete, Module::PurchaseComplete,
                            Module::FinishPurchaseComplete));
    EXPECT_THAT(module.FinishRequests(), ElementsAre(token));
    EXPECT_EQ(module.FindPurchase(token)->state,
              Platform::Store::FakeInAppPurchasesModule::PurchaseState::Finished);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_NE(results[0], nullptr);
    EXPECT_TRUE(results[0]->Success);
    // 5 + 80 = 85. The client's wallet and the backend's are checked separately, since the client
    // could show a payout that the backend never booked, or miss one that it did.
    EXPECT_EQ(Held("gem"), 85);
    EXPECT_EQ(walletServer.GetValues(User).at({"gem", "amount"}), 85);
}

TEST_F(PurchaseEndToEndTest, AnInvalidReceiptIsFinishedAndEndsInAFailureWithNothingPaid) {
    // The backend's default answer is INVALID_RECEIPT.
    Connect();
    BuyGems();

    ASSERT_EQ(Validations().size(), 1u);
    EXPECT_EQ(Validations()[0].google().data(), module.FindPurchase(token)->receiptData);
    // A rejected purchase is finished with the store too; what sets it apart from a paid one is
    // the failed result and the unchanged balance.
    EXPECT_THAT(module.FinishRequests(), ElementsAre(token));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_NE(results[0], nullptr);
    EXPECT_FALSE(results[0]->Success);
    // Both wallets stay at the seeded 5, so nothing was paid in advance on either side.
    EXPECT_EQ(Held("gem"), 5);
    EXPECT_EQ(walletServer.GetValues(User).at({"gem", "amount"}), 5);
}

// Two purchases of the pack started before the store delivers either: each
// is validated with the placement it was started from and completes its own
// waiting transaction.
TEST_F(PurchaseEndToEndTest, TwoPurchasesStartedBeforeEitherIsDeliveredEachCarryTheirOwnPayload) {
    walletServer.SetDefaultValidation(pb::InappPurchaseResponse::OK);
    Connect();
    std::vector<std::string> outcomes;
    std::vector<Platform::Task<void>> started;
    for (const char* placement : {"shop", "offer"}) {
        // The callback refers to `outcomes` and copies `placement`: the vector lives to the end of
        // the test, while the loop variable changes before any callback runs.
        started.push_back(QbxHelper::PerformTransaction(
            "buy_gems_small",
            [&outcomes, placement](const TransactionResultPtr& result) {
                outcomes.push_back(std::string(placement) + (result && result->Success ? " ok" : " failed"));
            },
            Text(placement), std::nullopt));
        // Waits until the store lists this purchase before starting the next, which fixes the
        // order as "shop", then "offer".
        const std::size_t count = started.size();
        ASSERT_TRUE(Pump([&] { return module.Purchases().size() == count; }));
    }
    // Both purchases have the same product id, so the id cannot tell them apart. The first
    // delivery has to complete the transaction started first, with its own placement.
    const std::string first = module.Deliver(GemsProduct);
    // The second delivery waits for the first outcome, so that the order of validations and
    // finishes below is certain.
    ASSERT_TRUE(Pump([&] { return outcomes.size() == 1; }));
    const std::string second = module.Deliver(GemsProduct);
    ASSERT_TRUE(Pump([&] { return outcomes.size() == 2; }));
    Frames(1);

    const auto validations = Validations();
    ASSERT_EQ(validations.size(), 2u);
    EXPECT_EQ(validations[0].placement(), "shop");
    // Each receipt is looked up by its own token, so a mix-up of the two purchases would show as a
    // wrong pair of placement and receipt.
    EXPECT_EQ(validations[0].google().data(), module.FindPurchase(first)->receiptData);
    EXPECT_EQ(validations[1].placement(), "offer");
    EXPECT_EQ(validations[1].google().data(), module.FindPurchase(second)->receiptData);
    EXPECT_THAT(outcomes, ElementsAre("shop ok", "offer ok"));
    EXPECT_THAT(module.FinishRequests(), ElementsAre(first, second));
    // 5 + 2 × 80 = 165: each purchase pays once, and neither is taken for a repeat of the other.
    EXPECT_EQ(Held("gem"), 165);
}

}  // namespace
