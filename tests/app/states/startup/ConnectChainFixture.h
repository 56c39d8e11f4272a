#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "TablesFixture.h"
#include "app/content/ContentMetricEvents.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/headless/startup/HeadlessLoadServices.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "app/install/GameAccounts.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "core/config/ConfigurationService.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/flow/GameManager.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "rewards/cardpacks/GachaNetworkManager.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/BackendBarrier.h"
#include "support/FakeConnectSeams.h"
#include "support/FakeLoadChainSeams.h"
#include "support/FakeSessionCredentials.h"
#include "support/FakeStartupSeams.h"
#include "support/FakeUserService.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "support/TestBackendGame.h"
#include "support/TestBackendWallet.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/IQbxService.h"
#include "wallet/QbxHolders.h"

namespace ConnectChainTest {

namespace user = vorlink::user_proto;
namespace S = Corvalis::States;
using Caching = Orvex::StatesManager::ZQStatesCachingMode;
using ZQStatesManager = Orvex::StatesManager::ZQStatesManager;

// The wallet service as the configuration load registers the store products:
// each registration is logged ("wallet.RegisterInAppSkus") and completes at
// once, or on Release while `hold`. `onRegister` runs at the call.
class FakeQbxService final : public Orvex::Qbx::IQbxService, public CorvaTest::LoggingFake {
public:
    bool hold = false;
    int registrations = 0;
    std::function<void()> onRegister;

    Platform::Subscription OnUpdateEvent(Orvex::Qbx::OnUpdateEventHandler) override { return {}; }
    const Orvex::Qbx::TransactionForProductCallback& DefaultTransactionCallback() const override {
        return callback_;
    }
    void SetDefaultTransactionCallback(Orvex::Qbx::TransactionForProductCallback callback) override {
        callback_ = std::move(callback);
    }
    bool CanPerformTransaction(const Orvex::Qbx::TransactionPtr&, Orvex::Qbx::TransactionErrorPtr&) override {
        return false;
    }
    bool HasTransactionReachedLimit(const Orvex::Qbx::TransactionPtr&,
                                    Orvex::Qbx::TransactionErrorPtr&) override {
        return false;
    }
    bool TryGetRealPriceStringForProduct(const std::string&, std::string& price) override {
        price.clear();
        return false;
    }
    Platform::Task<Orvex::Qbx::QbxUpdate> StartTransaction(
        Orvex::Qbx::TransactionPtr, std::optional<Orvex::Qbx::AssociatedData>) override {
        throw std::logic_error("no transactions in the start-up");
    }
    Platform::Task<Orvex::Qbx::RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<Orvex::Qbx::TransactionPtr>>) override {
        if (onRegister) onRegister();
        Log("wallet.RegisterInAppSkus");
        ++registrations;
        if (!hold) return Platform::Task<Orvex::Qbx::RegisterResult>::FromResult(Done());
        pending_ = Platform::TaskCompletionSource<Orvex::Qbx::RegisterResult>();
        return pending_.GetTask();
    }
    void Release() { pending_.TrySetResult(Done()); }

private:
    static Orvex::Qbx::RegisterResult Done() { return {std::nullopt, std::nullopt, std::nullopt}; }
    Orvex::Qbx::TransactionForProductCallback callback_;
    Platform::TaskCompletionSource<Orvex::Qbx::RegisterResult> pending_;
};

// The start-up chain from the connection to the promotion load as the game
// registers it (each state new at every entry), made by a container over the
// real backend services against the loopback backend playing the game over
// TLS, the headless card-pack slot request, the game's login tokens, the fakes of the
// other seams and the bundled tables. Every seam call and state entry goes to
// one log: "state ConnectingState", "windows.ReplaceTop Login", ...
class ConnectChainTest : public TablesTest::TablesTest {
protected:
    static constexpr const char* ApplicationId = "corva-social-app";

    ConnectChainTest() {
        Orvex::User::UserService::SetImplementation(&users);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        WriteRouter();
        Corvalis::Match::GameScene::Register();
        Corvalis::Simulation::ResetMatchConstants();
        Orvex::Corvalis::Debug::ResetTuning();
        Orvex::Corvalis::Debug::InstallGameTuningSources();

        CorvaTest::TestBackendOptions options;
        options.PingInterval = std::chrono::milliseconds(200);
        options.PingTimeout = std::chrono::seconds(10);
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        CorvaTest::ServeBarriers(*backend);
        game = std::make_unique<CorvaTest::TestBackendGame>(serverWallet);
        game->Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(5.0);
        // The channel reports Opening on the thread that opens it, at the
        // call: every attempt the client starts is counted at once.
        channelStates = comm->Channel()->SubscribeChannelStateChanged(
            [this](Orvex::Net::IChannel&, Orvex::Net::ChannelState state) {
                if (state == Orvex::Net::ChannelState::Opening) ++opens;
            });
        closing = Orvex::Core::GlobalEventDispatcher::Subscribe<
            Orvex::Corvalis::Events::Network::OnConnectionClosingEvent>(
            [this](const Orvex::Corvalis::Events::Network::OnConnectionClosingEvent&) { ++closings; });
        Corvalis::Services::GameNetworkServices services;
        services.Credentials = &credentials;
        network = std::make_unique<Corvalis::Services::GameNetworkServicesManager>(comm, nullptr, services);
        network->SetupCommSettings();
        gacha = std::make_unique<Orvex::Gacha::GachaNetworkManager>(comm);
        slots = std::make_unique<Corvalis::Headless::HeadlessCardPackSlotRequests>(*gacha);
        contents = std::make_unique<Corvalis::Content::ZQContentVersionManager>(
            Corvalis::Content::ZQContentProjectSettings{{"config"}}, comm.get());

        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::QbxService::SetImplementation(&wallet);

        manager = Platform::GameObject::Create("States")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(manager);
        container.Bind<Corvalis::Services::GameNetworkServicesManager>().FromInstance(network.get());
        container.Bind<Corvalis::Content::ZQContentVersionManager>().FromInstance(contents.get());
        container.Bind<S::ISocialServicesManager>().FromInstance(&social);
        container.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        container.Bind<S::IGameWindows>().FromInstance(&windows);
        container.Bind<S::IDisconnectResolver>().FromInstance(&resolver);
        container.Bind<S::ISocialUserDataManager>().FromInstance(&tokens);
        container.Bind<S::ITrackingPrompt>().FromInstance(&tracking);
        container.Bind<S::IAppleSignInService>().FromInstance(&apple);
        container.Bind<S::ICardPackSlotRequests>().FromInstance(slots.get());
        container.Bind<Corvalis::Services::ILoginPopups>().FromInstance(&loginPopups);
        container.Bind<S::IPendingPurchaseQbxUpdateHandler>().FromInstance(&purchases);
        container.Bind<Orvex::PromoSystem::IPromoEngineStartup>().FromInstance(&promo);
        delegates.Bind(container);

        setup.RegisterState<S::ConnectingState>(false, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::ReconnectingState>(false, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::ConfigurationLoadState>(false, Caching::DiscardInstanceAfterExit);
        setup.RegisterState<S::PromoSystemLoadState>(false, Caching::DiscardInstanceAfterExit);

        for (CorvaTest::LoggingFake* fake : std::initializer_list<CorvaTest::LoggingFake*>{
                 &social, &profiles, &resolver, &tracking, &loginPopups, &purchases, &promo, &wallet})
            fake->log = &calls;
        windows.log = &calls;
        logins = Orvex::Core::GlobalEventDispatcher::Subscribe<Corvalis::Content::LoginUpdateEvent>(
            [this](const Corvalis::Content::LoginUpdateEvent& event) { metrics.push_back(event); });
        SetCardPackSwitch(true);
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const auto& entry : calls.entries) std::cerr << "  call: " << entry << "\n";
            for (auto level :
                 {Platform::LogLevel::Warning, Platform::LogLevel::Error, Platform::LogLevel::Exception})
                for (const auto& line : log.Texts(level)) std::cerr << "  log: " << line << "\n";
        }
        S::PromoSystemLoadState::ResetPromoSystemLoadState();
        S::ConfigurationLoadState::SetUseBundledConfiguration(false);
        S::AppleSignInService::SetImplementation(nullptr);
        logins.Reset();
        closing.Reset();
        channelStates.Reset();
        network.reset();
        gacha.reset();
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        Orvex::Qbx::QbxService::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        for (const auto& name : {"BuildEnvironmentRouter", "ChainSettings"})
            Platform::Resources::Unregister(name);
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
        Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
        Corvalis::Simulation::ResetMatchConstants();
        Orvex::Corvalis::Debug::ResetTuning();
    }

    // Every environment's settings: the social network's application id and
    // two permissions.
    void WriteRouter() {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        const std::filesystem::path folder = dataDir.Path() / "resources";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ChainSettings.json")
            << R"({"type":"BuildEnvironmentSettings","data":{"displayName":"Chain","facebookAppId":")"
            << ApplicationId << R"(","facebookLoginPermissions":["public_profile","email"]}})";
        std::ofstream(folder / "BuildEnvironmentRouter.json")
            << R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Development","settings":)"
               R"(["ChainSettings","ChainSettings","ChainSettings","ChainSettings"]}})";
        Platform::Resources::AddDataFolder(folder);
    }

    void SetCardPackSwitch(bool on) {
        Write("table_FeaturesSettings.json", std::string(R"([{"id": "gacha", "is_active": )") +
                                                 (on ? "true" : "false") + R"(, "min_level": 0}])");
        Orvex::Configuration::ConfigurationService::ClearEntireCache();
    }

public:
    // A stored account the backend signs in (its guest token is new to it).
    static void StoreGuest(const std::string& userId = "guest-stored") {
        auto record = std::make_shared<Orvex::User::UserData>();
        record->UserId = userId;
        record->AuthToken = userId + "-token";
        record->LoginRealm = "guest";
        Orvex::User::UserService::SetUserData(record);
    }

protected:
    // Starts the machine in `T` and logs every state entered ("state <Name>").
    template <class T>
    void Start() {
        manager->Initialize(&instantiator, &setup);
        manager->AddEnterEventListener(
            this, [this](const Orvex::StatesManager::StateEventArgs& args, ZQStatesManager&) {
                calls.Add("state " + Platform::ShortName(typeid(*args.State)));
            });
        manager->TransitionTo<T>();
    }
    // Pumps frames until the machine has entered `T` `times` times in all.
    template <class T>
    bool Reached(int times = 1) {
        const std::string entry = "state " + Platform::ShortTypeName<T>();
        return CorvaTest::PumpFramesUntil(GetEngine(), [&] { return calls.Count(entry) >= times; });
    }
    [[nodiscard]] bool Active(const std::type_info& type) const {
        return manager->ActiveStateType() == Orvex::StatesManager::StateType(type);
    }
    [[nodiscard]] bool Failed() const {
        return manager->InternalState() == ZQStatesManager::InternalStates::Failure;
    }
    // For "nothing else happens" checks. With a session, a barrier round
    // trip (see BackendBarrier.h) shows that whatever the backend did and
    // said before it has been seen; without one the backend has nothing to
    // say, and an attempt to open is counted at its call (`opens`). Then
    // zero-length frames (no clock moves) for the client's own main-thread
    // steps: continuations run within a frame's drain and routines step once
    // a frame, and the chain here takes a few frames at most.
    void Settle() {
        if (comm->IsAuthenticated()) {
            ASSERT_TRUE(CorvaTest::AwaitBarrier(GetEngine(), *comm))
                << "the barrier request was not answered";
        }
        Frames(SettleFrames, 0.0);
    }
    static constexpr int SettleFrames = 50;
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }
    // Whether a line of `level` ends with `text` (the states machine's lines
    // begin with its own prefix).
    [[nodiscard]] bool LoggedEnding(Platform::LogLevel level, const std::string& text) const {
        for (const auto& line : log.Texts(level))
            if (line.ends_with(text)) return true;
        return false;
    }

    // The client messages of one kind the backend received, on every connection.
    [[nodiscard]] int Received(user::FromClient::ContentCase kind) const {
        int count = 0;
        for (int i = 0; i < backend->ConnectionCount(); ++i) {
            for (const auto& message : backend->Connection(i)->Received())
                if (message.content_case() == kind) ++count;
        }
        return count;
    }

    CorvaTest::FakeUserService users;
    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::AppCallLog calls;
    CorvaTest::FakeSocialServicesManager social;
    CorvaTest::FakePlayerProfileManager profiles;
    CorvaTest::FakeGameWindows windows;
    CorvaTest::FakeDisconnectResolver resolver;
    Corvalis::Install::GameLoginTokens tokens;
    CorvaTest::FakeTrackingPrompt tracking;
    CorvaTest::FakeAppleSignInService apple;
    CorvaTest::FakeLoginPopups loginPopups;
    CorvaTest::FakePendingPurchaseHandler purchases;
    CorvaTest::FakePromoEngine promo;
    Corvalis::Headless::HeadlessPromoDelegates delegates;
    FakeQbxService wallet;
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    CorvaTest::FakeSessionCredentials credentials{"1.4.0", user::ANDROID};
    std::vector<Corvalis::Content::LoginUpdateEvent> metrics;
    Platform::Subscription logins;
    // The client's attempts to open its connection, counted as they start.
    std::atomic<int> opens{0};
    Platform::Subscription channelStates;
    // Connection closes the game's services announced on the main thread.
    int closings = 0;
    Platform::Subscription closing;

    CorvaTest::TestBackendWallet serverWallet{CORVA_CONTENT_DIR "/Configurations"};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::unique_ptr<CorvaTest::TestBackendGame> game;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Corvalis::Services::GameNetworkServicesManager> network;
    std::unique_ptr<Orvex::Gacha::GachaNetworkManager> gacha;
    std::unique_ptr<Corvalis::Headless::HeadlessCardPackSlotRequests> slots;
    std::unique_ptr<Corvalis::Content::ZQContentVersionManager> contents;

    // After the services: the states it made go first.
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* manager = nullptr;
};

}  // namespace ConnectChainTest
