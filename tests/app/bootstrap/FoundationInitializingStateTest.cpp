/*
 * Runs the foundation state of the startup chain against real configuration, wallet and connection
 * code, with fakes for the outer services. Start fills a container, starts the state machine and
 * pumps frames until a counting successor state is entered, so each test begins its checks after
 * the foundation work is done. Connect then opens a session with a test backend, for the tests
 * that follow wallet bytes to and from the server. The services are published through static
 * holders, so teardown has to empty these before the objects behind them go away.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "BootstrapFixture.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/install/IFoundationCustomizer.h"
#include "app/states/startup/FoundationInitializingState.h"
#include "core/config/AddressedAssetReader.h"
#include "core/config/JsonConfigurationLoader.h"
#include "core/persistence/UserService.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "net/backend/VorlinkComm.h"
#include "net/transport/TcpChannel.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeStartupSeams.h"
#include "support/FakeUserService.h"
#include "support/FramePump.h"
#include "support/RecordingRemoteWallet.h"
#include "support/SimulationFakes.h"
#include "support/TestBackend.h"
#include "vorlink_user.pb.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/DefaultExternalWallet.h"

using namespace Corvalis::States;
using Platform::DiContainer;
namespace user = vorlink::user_proto;
namespace SM = Orvex::StatesManager;

namespace {

// Global because the state machine creates the successor state itself and the tests hold no
// instance to ask. The fixture's constructor sets it back to zero for each test.
int nextStateEnters = 0;

class AfterFoundation final : public SM::ZQState {
public:
    explicit AfterFoundation(DiContainer& c) : ZQState(c.Resolve<SM::ZQStatesManager>()) {}

protected:
    // Completes at once, so the chain comes to rest here and the count stays at one unless the
    // state is entered again.
    Platform::Task<void> OnStateEnter() override {
        ++nextStateEnters;
        return Platform::Task<void>::CompletedTask();
    }
};

// The remote wallet backend that also keeps the send callback it is given.
class CapturingRemoteWallet final : public CorvaTest::RecordingRemoteWallet {
public:
    void SetSendMessageCallback(Orvex::Qbx::SendMessageCallbackFunction callback) override {
        // Kept instead of being passed to the base class, so a test can call it and play the part
        // of a wallet that wants to send.
        send = std::move(callback);
    }
    Orvex::Qbx::SendMessageCallbackFunction send;
};

// The default reader, failing the first `failures` reads of the arena table
// as a missing file.
class FlakyReader final : public Orvex::Configuration::IFileReader {
public:
    explicit FlakyReader(int failures) : failures_(failures) {}
    std::optional<std::string> ReadFileAsText(const std::string& fileName) override {
        if (Fails(fileName)) return std::nullopt;
        return inner_.ReadFileAsText(fileName);
    }
    // Existence is answered truthfully even for the table that will fail, so the failure appears
    // in the read and not in a check before it.
    bool FileExists(const std::string& fileName) override { return inner_.FileExists(fileName); }
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) override {
        if (Fails(fileName)) return Platform::Task<std::optional<std::string>>::FromResult(std::nullopt);
        return inner_.ReadFileAsTextAsync(fileName);
    }
    bool CanLoadSynchronously(const std::string& fileName) override {
        return inner_.CanLoadSynchronously(fileName);
    }

private:
    bool Fails(const std::string& fileName) {
        // The name test comes first, so reads of other files do not use up the count. fetch_sub
        // returns the value before the subtraction: with one failure the first arena read sees 1
        // and fails, the second sees 0 and succeeds. With zero, none fails.
        return fileName == "table_Arena.json" && failures_.fetch_sub(1) > 0;
    }
    // Adds the base path itself, which is why Fails compares the bare file name "table_Arena.json"
    // and not the full ArenaKey.
    Orvex::Configuration::AddressedAssetReader inner_{Corvalis::Content::ConfigurationsBasePath};
    // Atomic, so that reads on different threads can't both take the same failure.
    std::atomic<int> failures_;
};

class FlakyCustomizer final : public Corvalis::Install::IFoundationCustomizer {
public:
    explicit FlakyCustomizer(int failures) : failures_(failures) {}
    std::shared_ptr<Orvex::Configuration::IConfigurationLoader> CreateConfigLoader() override {
        // Every call makes a new reader with the full count of failures, so a second loader would
        // fail its first arena reads again.
        return std::make_shared<Orvex::Configuration::JsonConfigurationLoader>(
            std::make_shared<FlakyReader>(failures_));
    }

private:
    int failures_;
};

class InitializingState : public BootstrapTest::BootstrapContentTest {
protected:
    InitializingState() { nextStateEnters = 0; }
    void TearDown() override {
        // The connection is dropped before the server it talks to. The static holders are emptied
        // next, as they point at members of this fixture or objects in its container, both of
        // which end with the test.
        comm.reset();
        backend.reset();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(nullptr);
        Orvex::Qbx::QbxService::SetImplementation(nullptr);
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        // Loaded tables are kept in static state. Clearing them makes the next test read its own
        // content instead of finding this test's rows.
        Orvex::Configuration::ConfigurationService::ClearEntireCache();
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        BootstrapContentTest::TearDown();
    }

    // The container as the root installer leaves it, with a recording wallet
    // backend, then the machine started on the initialising state.
    void Start(int preloadFailures = 0) {
        // Connects to the test backend's own endpoint with a socket factory that trusts it; the
        // endpoint in the router's settings is not used here.
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        comm->SetupCommSettings(Orvex::Net::CommSettings{Orvex::Net::CallbackLifetimeBehaviour::Permanent});
        auto* node = Platform::GameObject::Create("MainStatesManager");
        manager = node->AddComponent<SM::ZQStatesManager>();
        // Bound before the machine starts, because the states resolve their manager from the
        // container in their constructors.
        container.Bind<SM::ZQStatesManager>().FromInstance(manager);
        container.Bind<Orvex::Net::VorlinkComm, Orvex::Net::IProtoNetworkHandler>().FromInstance(comm);
        container.Bind<Corvalis::Content::ZQContentVersionManager>()
            .FromMethod([](DiContainer& c) {
                // Runs when the manager is first resolved, and AsSingle keeps that one instance.
                // The label "config" must match the one the fixture puts on its catalog entries,
                // since that is how the table files are found.
                return std::make_shared<Corvalis::Content::ZQContentVersionManager>(
                    Corvalis::Content::ZQContentProjectSettings{{"config"}},
                    &c.Resolve<Orvex::Net::IProtoNetworkHandler>());
            })
            .AsSingle();
        container.Bind<Orvex::User::IUserService>().FromInstance(&userService);
        container.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>().FromInstance(&purchases);
        container.Bind<Orvex::Qbx::IQbxDataModelEntityProvider>()
            .To<Orvex::Qbx::ConfigurationQbxDataModelEntityProvider>()
            .AsSingle();
        container.Bind<Orvex::Qbx::IWallet>()
            .FromMethod([](DiContainer& c) {
                return std::make_shared<Orvex::Qbx::DefaultExternalWallet>(
                    &c.Resolve<Orvex::Qbx::IQbxDataModelEntityProvider>());
            })
            .AsSingle();
        // One fake stands behind both interfaces, and the same object is passed to the service
        // below. Whatever path a message takes, it ends in the wallet that the tests inspect.
        container.Bind<Orvex::Qbx::IQbxServiceBackend, Orvex::Qbx::IQbxServiceRemoteBackend>().FromInstance(
            &wallet);
        container.Bind<Orvex::Qbx::IQbxService>()
            .FromMethod([this](DiContainer& c) {
                return std::make_shared<Orvex::Qbx::DefaultQbxService>(
                    &c.Resolve<Orvex::Qbx::IQbxDataModelEntityProvider>(), &wallet, &purchases, &userService);
            })
            .AsSingle();
        // The number of failures reaches the reader by way of the loader this customizer creates;
        // zero gives an ordinary load.
        container.Bind<Corvalis::Install::IFoundationCustomizer>().FromInstance(
            std::make_shared<FlakyCustomizer>(preloadFailures));
        container.Bind<Corvalis::Services::IABTestService>().FromInstance(&abTests);
        // Takes out any environment left by an earlier test, so that finding stats installed
        // afterwards is the work of the state under test.
        Orvex::Corvalis::CorvaStats::IStatsEnvironment::Install(nullptr);
        container.Bind<Orvex::Corvalis::CorvaStats::IStatsEnvironment>().FromInstance(&stats);
        abTests.log = &calls;

        setup = std::make_unique<SM::ZQStatesContainerManagerSetup>(container);
        // The foundation state is marked as the one to start with and its instance is discarded on
        // exit. Later tests still expect session data and wallet replies to be delivered, so that
        // delivery must not depend on the instance being alive.
        setup->RegisterState<FoundationInitializingState<AfterFoundation>>(
            true, SM::ZQStatesCachingMode::DiscardInstanceAfterExit);
        setup->RegisterState<AfterFoundation>();
        instantiator = std::make_unique<SM::ZQStatesContainerInstantiator>(container);
        // Comes after all the bindings, since starting the machine begins to resolve them. Pumping
        // then drives the asynchronous work until the successor is entered.
        manager->Initialize(instantiator.get(), setup.get());
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [] { return nextStateEnters > 0; }))
            << "the chain did not reach the next state";
    }

    // Opens the connection and creates a session, answered by `response`.
    void Connect(const user::CreateSessionResponse& response) {
        // The answer is put in place before the channel opens, so it is ready when the request
        // arrives.
        backend->AnswerWith<user::CreateSessionRequest>(response);
        auto opened = comm->OpenChannelAsync();
        Await(opened);
        ASSERT_TRUE(opened.GetResult());
        bool created = false;
        user::CreateSessionRequest request;
        request.mutable_account_credentials()->mutable_user_store()->set_auth_token("device-token");
        // The callbacks run while frames are pumped, so the loop below is what lets the answer
        // through. An error callback fails the test at once with its own message.
        comm->CreateSession(
            request, {}, [&](const user::CreateSessionResponse&) { created = true; },
            [](const user::ConnectionError&) { ADD_FAILURE() << "no session"; });
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return created; }));
    }

    // Hides the fixture's version announcer of the same name: in these tests backend means the
    // test server. It is held by pointer so that TearDown can end it after the connection and
    // before the other members.
    std::unique_ptr<CorvaTest::TestBackend> backend = std::make_unique<CorvaTest::TestBackend>();
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    DiContainer container;
    // Owned by its game object; this is only a reference to it.
    SM::ZQStatesManager* manager = nullptr;
    // The machine is given plain pointers to this and to the instantiator, so both are kept in the
    // fixture to outlive Start.
    std::unique_ptr<SM::ZQStatesContainerManagerSetup> setup;
    std::unique_ptr<SM::ZQStatesContainerInstantiator> instantiator;
    CorvaTest::FakeUserService userService;
    CorvaTest::FakeInAppPurchasesService purchases;
    CapturingRemoteWallet wallet;
    CorvaTest::FakeABTestService abTests;
    CorvaTest::AppCallLog calls;
    CorvaTest::FakeStatsEnvironment stats;
};

TEST_F(InitializingState, BringsTheDataServicesUpThenMovesOn) {
    Start();
    EXPECT_EQ(nextStateEnters, 1);
    EXPECT_EQ(NameInTable<BootstrapTest::TierTable>(), "bronze");
    // Comparing the whole list also shows that the plugin is registered once and that no other
    // logged call was made.
    EXPECT_EQ(calls.entries, std::vector<std::string>{"abTests.RegisterConfigurationABTestPlugin"});
    EXPECT_EQ(Orvex::User::UserService::Implementation(), &userService);
    EXPECT_EQ(Orvex::InAppPurchasing::InAppPurchasesService::Implementation(), &purchases);
    // Compares addresses: the holder must carry the container's single instance, not a second one
    // of the same type.
    EXPECT_EQ(Orvex::Qbx::QbxService::Implementation(), &container.Resolve<Orvex::Qbx::IQbxService>());
    EXPECT_EQ(Orvex::Qbx::Wallet::Implementation(), &container.Resolve<Orvex::Qbx::IWallet>());
    EXPECT_EQ(Orvex::Qbx::QbxDataModelEntityProvider::Implementation(),
              &container.Resolve<Orvex::Qbx::IQbxDataModelEntityProvider>());
    EXPECT_EQ(&Orvex::Corvalis::CorvaStats::IStatsEnvironment::Current(), &stats);
    EXPECT_TRUE(records.restores.empty());
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(InitializingState, AFailingPreloadIsLoggedOnceRestoredOnceAndTheChainGoesOn) {
    // One failure is enough for the preload to fail and leaves the next arena read to succeed, so
    // the restore can work.
    Start(1);
    EXPECT_EQ(nextStateEnters, 1);
    const auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // A search anchored at position 0 is a prefix test; the exception's own text, which follows,
    // is left open.
    EXPECT_EQ(
        errors[0].rfind("Failed to load configuration with catalog content version 12! \n Exception : ", 0),
        0u)
        << errors[0];
    ASSERT_EQ(records.restores.size(), 1u);
    // Both versions are 12 because the build's own content failed and is also what it falls back
    // to. The restore helps by reading the same files again, not by changing version.
    EXPECT_EQ(records.restores[0].FaultyContentVersion, "12");
    EXPECT_EQ(records.restores[0].FallbackContentVersion, "12");
    EXPECT_EQ(records.restores[0].Success, "True");
    EXPECT_EQ(records.restores[0].FaultyTableName, std::optional<std::string>("Arena"));
    EXPECT_EQ(NameInTable<BootstrapTest::ArenaTable>(), "hall") << "the restore loaded the tables";
}

TEST_F(InitializingState, ASessionResponseHandsOnlyItsWalletBytesToTheWalletBackend) {
    Start();
    user::CreateSessionResponse withoutBytes = CorvaTest::TestBackend::DefaultSessionResponse();
    withoutBytes.clear_qbx_opaque_data();
    Connect(withoutBytes);
    // There is no event to wait for when nothing should happen, so a few frames are run to give a
    // wrong delivery time to show up.
    Frames(3);
    EXPECT_TRUE(wallet.received.empty());

    // Ends the first session so that Connect can open another. The state machine isn't started
    // again, so the second response must be picked up by what the single start left behind.
    comm->Close();
    user::CreateSessionResponse withBytes = CorvaTest::TestBackend::DefaultSessionResponse();
    withBytes.set_qbx_opaque_data("initial-wallet-state");
    Connect(withBytes);
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return !wallet.received.empty(); }));
    ASSERT_EQ(wallet.received.size(), 1u);
    EXPECT_EQ(wallet.received[0].Bytes, "initial-wallet-state");
    EXPECT_NE(wallet.received[0].MessageId, 0u) << "the session response's own id";
}

TEST_F(InitializingState, AWalletReplyArrivesWithTheContextStringOfItsSend) {
    backend->On<user::QBX>([](const user::QBX& request, CorvaTest::BackendExchange& exchange) {
        // The reply carries only bytes derived from the request, with no context string. The
        // context checked below must therefore have been kept on the client and matched to the
        // reply.
        user::QBX reply;
        reply.set_qbx_opaque_data("reply to " + request.qbx_opaque_data());
        exchange.Reply(reply);
    });
    Start();
    user::CreateSessionResponse response = CorvaTest::TestBackend::DefaultSessionResponse();
    // Without this the session response would deliver an entry of its own, and the count of two
    // and the indexes below would no longer stand for the two replies.
    response.clear_qbx_opaque_data();
    Connect(response);
    // The callback is handed over during the startup chain; it has to be there before it is called
    // below.
    ASSERT_TRUE(wallet.send);
    // Both messages are sent before any frame is pumped, so two replies are outstanding at once
    // and each must find its own context. The distinct ids tell them apart.
    const std::uint64_t first = wallet.send("purchase", std::string("shop:coins"));
    const std::uint64_t second = wallet.send("refresh", std::nullopt);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return wallet.received.size() == 2; }));
    EXPECT_EQ(wallet.received[0].Bytes, "reply to purchase");
    EXPECT_EQ(wallet.received[0].Context, std::optional<std::string>("shop:coins"));
    EXPECT_EQ(wallet.received[1].Bytes, "reply to refresh");
    // A send without a context comes back without one: neither an empty string nor the context of
    // the earlier send.
    EXPECT_EQ(wallet.received[1].Context, std::nullopt);
}

}  // namespace
