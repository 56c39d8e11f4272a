// The disconnect resolver over the fakes of the windows, the standard popups
// and the social sign-in, with the real connection manager to a loopback
// backend, a states machine whose connecting state is a
// stand-in, and the game and match scenes as small test scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/HeadlessWindows.h"
#include "app/install/ConfigurationBucketLoader.h"
#include "app/install/GameWindows.h"
#include "app/install/SceneLoader.h"
#include "app/states/menu/SoftForceUpgradeUtils.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/DisconnectResolver.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/runtime/TimeCounter.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/flow/GameManager.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Browser.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/rules/GlobalEvents.h"
#include "support/CoreFixture.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeSessionCredentials.h"
#include "support/FakeStartupSeams.h"
#include "support/FakeUserService.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "windows/states/ConnectSeams.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopup.h"

namespace {

namespace SM = Orvex::StatesManager;
namespace Network = Orvex::Corvalis::Events::Network;
using Corvalis::Install::SceneLoader;
using Corvalis::States::DisconnectResolver;
using Corvalis::States::GameWindow;
using Corvalis::States::StandardPopup;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Core::SceneReference;
using Reason = vorlink::user_proto::ConnectionError;

// Logs the two calls that drop a login and stays silent in the others, so the tests that compare
// the whole log see token deletions and logouts without set-up noise.
class FakeSocialServices final : public Corvalis::States::ISocialServicesManager,
                                 public CorvaTest::LoggingFake {
public:
    Platform::Task<void> Initialize(std::string, std::vector<std::string>,
                                    std::shared_ptr<Corvalis::Services::ILoginErrorResolver>) override {
        return Platform::Task<void>::CompletedTask();
    }
    bool CanAutoLogin() override { return true; }
    void DeleteUserTokenForCurrentRealm() override { Log("social.DeleteUserTokenForCurrentRealm"); }
    void LogoutAllServices() override { Log("social.LogoutAllServices"); }
};

// A state that only logs its entry.
class StandInState final : public SM::ZQState {
public:
    // The log is held by reference and must outlive the state; the fixture declares the seams that
    // hold it before the instantiator that owns the states.
    StandInState(SM::ZQStatesManager& manager, CorvaTest::AppCallLog& log, std::string name)
        : ZQState(manager), log_(log), name_(std::move(name)) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        // The entry has the same form as the one the instantiator writes for the reconnecting
        // state, so the tests can search for both kinds in one list.
        log_.Add("state " + name_);
        return Platform::Task<void>::CompletedTask();
    }

private:
    CorvaTest::AppCallLog& log_;
    std::string name_;
};

// Serves purely as a registration key. StatesOfTheTest answers every type but the reconnecting
// state with a StandInState, so no object of this class is made and its name is what the log would
// show.
class MenuStandIn final : public SM::ZQState {
public:
    using ZQState::ZQState;
};

// The real reconnecting state; stand-ins for the others, the connecting
// state's under its own type.
class StatesOfTheTest final : public SM::IZQStatesInstantiator {
public:
    StatesOfTheTest(Platform::DiContainer& container, CorvaTest::AppCallLog& log)
        : container_(container), log_(log) {}

    SM::ZQState* Instantiate(SM::StateType type) override {
        // The manager is resolved at the call and not in the constructor: the instantiator is
        // built as a member of the fixture, before the fixture's constructor body binds the
        // manager in the container.
        auto& manager = container_.Resolve<SM::ZQStatesManager>();
        if (type == SM::StateType(typeid(Corvalis::States::ReconnectingState))) {
            // The real state writes nothing to this log, so its entry is added when the object is
            // made, not from its enter step. It still comes before the connecting state's entry,
            // because the reconnecting state is what leads there.
            log_.Add("state ReconnectingState");
            return Keep(std::make_unique<Corvalis::States::ReconnectingState>(container_));
        }
        // The name comes without its namespace: the connecting state is logged as "state
        // ConnectingState", the text UntilConnecting waits for.
        const std::string name = SM::StateTypes::NameOf(type);
        return Keep(std::make_unique<StandInState>(manager, log_, name));
    }

private:
    // Keeps ownership here and hands out a plain pointer. The pointers stay valid when the vector
    // grows, since growth moves the unique_ptrs and not the states; a state lives until the
    // fixture goes, even after the manager has discarded it.
    SM::ZQState* Keep(std::unique_ptr<SM::ZQState> state) {
        states_.push_back(std::move(state));
        return states_.back().get();
    }
    Platform::DiContainer& container_;
    CorvaTest::AppCallLog& log_;
    std::vector<std::unique_ptr<SM::ZQState>> states_;
};

// The same string registers a scene, loads it and asks whether it is loaded, so the three must
// agree exactly.
constexpr const char* GameScenePath = "Scenes/DisconnectTestGame";
constexpr const char* MatchScenePath = "Scenes/DisconnectTestMatch";

// Builds the resolver's whole surroundings in its constructor. Windows, popups, social sign-in,
// global events, the promotion reset and the states all write into the one log in seams_, so a
// test can check the order of steps across them. The connection manager and its backend are real,
// but most tests publish a close themselves instead of provoking one.
class DisconnectResolverTest : public CorvaTest::CoreTest {
protected:
    DisconnectResolverTest() {
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        Orvex::User::UserService::SetImplementation(&users);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        // Comes after SetImplementation so that the record lands in the fake service; a later test
        // reads the user id back from it to find the stored save data.
        Orvex::User::UserService::SetUserData(user);
        // The session data outlives a single test. Without the reset, a forced login screen set by
        // one test would still be set in the next.
        Corvalis::Services::SaveData::SessionData().Reset();
        Platform::Browser::SetCurrent(&browser);

        // Loading this scene creates the game manager, so GameManager::Instance() answers while
        // the scene is loaded. The tests that set a match scene depend on that.
        Platform::Engine::RegisterScene(GameScenePath, [](Platform::Scene&) {
            Platform::Engine::Current()
                .CreateGameObject("GameManager")
                ->AddComponent<Corvalis::Match::GameManager>();
        });
        Platform::Engine::RegisterScene(MatchScenePath, [](Platform::Scene&) {
            Platform::Engine::Current().CreateGameObject("MatchManager");
        });
        // The reconnect clean-up takes the scene to unload from this loader, so the loader must
        // name the scene loaded on the next line. A test below points it elsewhere to keep the
        // game scene alive.
        Corvalis::Install::ConfigurationBucketLoader::Instance()->SetGameScene(SceneReference(GameScenePath));
        GetEngine().LoadScene(GameScenePath, Platform::LoadSceneMode::Additive);

        CorvaTest::TestBackendOptions options;
        options.PingInterval = std::chrono::milliseconds(0);
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        Corvalis::Services::GameNetworkServices seams;
        seams.Credentials = &credentials;
        connection = std::make_unique<Corvalis::Services::GameNetworkServicesManager>(comm, nullptr, seams);
        connection->SetupCommSettings();

        manager = Platform::GameObject::Create("States")->AddComponent<SM::ZQStatesManager>();
        // The binding must come before Initialize, because making any state resolves the manager
        // from this container.
        container.Bind<SM::ZQStatesManager>().FromInstance(manager);
        setup.RegisterState<MenuStandIn>(true);
        setup.RegisterState<Corvalis::States::ReconnectingState>(
            false, SM::ZQStatesCachingMode::DiscardInstanceAfterExit);
        setup.RegisterState<Corvalis::States::ConnectingState>(
            false, SM::ZQStatesCachingMode::DiscardInstanceAfterExit);
        manager->Initialize(&instantiator, &setup);

        // All fakes share one log; with a log each, the order between, say, a popup and a window
        // call could not be checked.
        social.log = &seams_.log;
        popups.log = &seams_.log;
        // The returned subscriptions are kept for the whole test, since the handlers are to stay
        // registered until TearDown clears them.
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<Network::OnReconnect>(
            [this](const Network::OnReconnect&) { seams_.log.Add("event OnReconnect"); }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<Network::OnLogout>([this](const Network::OnLogout& e) {
                // Puts the event's flag into the text, so a log comparison also checks whether the
                // logout forces the login screen.
                seams_.log.Add(std::string("event OnLogout ") +
                               (e.ForceLoginScreen ? "forced" : "not forced"));
            }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<Events::Global::GlobalEvents::MatchMakingCancelled>(
                [this](const Events::Global::GlobalEvents::MatchMakingCancelled&) {
                    seams_.log.Add("event MatchMakingCancelled");
                }));

        resolver = Platform::GameObject::Create("DisconnectResolver")->AddComponent<DisconnectResolver>();
        Corvalis::States::DisconnectResolverServices services;
        services.StatesManager = manager;
        services.Connection = connection.get();
        services.SocialServices = &social;
        services.Windows = &seams_.windows;
        services.Popups = &popups;
        // Stands in for the real reset with a log entry, which makes the reset's place in the
        // reconnect road visible.
        services.ResetPromoSystemLoadState = [this] { seams_.log.Add("promo.Reset"); };
        resolver->Construct(services);
        // Lets the new components run their first frames. The main menu is opened and the log
        // cleared afterwards, so a test starts from an open menu and an empty log.
        Frames(2);
        seams_.windows.Open(GameWindow::MainMenu);
        seams_.log.Clear();
    }

    // Takes things down from user to used: first the subscriptions, whose handlers capture the
    // fixture, so that closing the connection no longer writes to the log, then the connection
    // manager, its channel and the backend. The global services are unset because they point at
    // members about to be destroyed.
    void TearDown() override {
        subscriptions.clear();
        connection.reset();
        comm.reset();
        backend.reset();
        Platform::Browser::SetCurrent(nullptr);
        Corvalis::Services::SaveData::SessionData().Reset();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    // Runs frames while the attempt is under way, then returns the first part of its result, which
    // is false when the backend refuses the session.
    bool Connect() {
        auto task = connection->ConnectToVorlinkAndCreateSessionAsync();
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        return task.GetResult().first;
    }
    // Publishes the closing event as if a connection had closed. The real connection is not
    // touched, so a test can pick any reason without having connected.
    void Close(Reason::Reason reason) {
        GlobalEventDispatcher::Publish(Network::OnConnectionClosingEvent(reason));
    }
    // Frames until the connecting state has been made (it runs as a stand-in).
    bool UntilConnecting() {
        // The limit of 20 frames turns a reconnect that stalls into a false result instead of an
        // endless wait.
        return FramesUntil([&] { return seams_.log.Contains("state ConnectingState"); }, 20);
    }
    [[nodiscard]] static bool Loaded(const char* path) {
        return SceneLoader::IsSceneLoaded(SceneReference(path));
    }
    // Returns a copy, so a list taken before a later step does not change under the comparison.
    [[nodiscard]] std::vector<std::string> Log() const { return seams_.log.entries; }

    // The entries of the reconnect road from the press on, in order.
    static std::vector<std::string> ReconnectRoad() {
        // One test appends these six entries to its own and compares the whole log; another looks
        // for them in order. A new step on the road therefore has to be added here as well.
        return {"windows.ExitAll",
                "windows.DestroyAllCachedUIInstances",
                "promo.Reset",
                "windows.ShowLoading",
                "state ReconnectingState",
                "state ConnectingState"};
    }
    // `expected` appears in `log` in this order (other entries may come between).
    static void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
        // The search resumes just after the last match, so an entry expected twice must be logged
        // twice. With the log {B, A} and the expectation {A, B}, A is found at the end and nothing
        // is left to search for B, which fails. The assertion returns from this helper before the
        // iterator is moved past the end; the calling test goes on.
        auto at = log.begin();
        for (const std::string& entry : expected) {
            at = std::find(at, log.end(), entry);
            ASSERT_NE(at, log.end()) << "missing, or out of order: " << entry;
            ++at;
        }
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::FakeUserService users;
    Platform::RecordingBrowser browser;
    CorvaTest::FakeAppStateSeams seams_;
    CorvaTest::FakeStandardPopups popups;
    FakeSocialServices social;

    std::unique_ptr<CorvaTest::TestBackend> backend;
    // Declared before the connection manager, which keeps a pointer to it, so it is destroyed
    // after that manager.
    CorvaTest::FakeSessionCredentials credentials{"1.4.0", vorlink::user_proto::ANDROID};
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Corvalis::Services::GameNetworkServicesManager> connection;

    Platform::DiContainer container;
    SM::ZQStatesManagerSetup setup;
    // Takes references to the container and to the log in seams_, so both must stay declared above
    // it.
    StatesOfTheTest instantiator{container, seams_.log};
    // The manager and the resolver are components owned by their game objects; these pointers do
    // not own them.
    SM::ZQStatesManager* manager = nullptr;
    DisconnectResolver* resolver = nullptr;
    std::vector<Platform::Subscription> subscriptions;
};

TEST_F(DisconnectResolverTest, APingTimeoutAtTheMainMenuAsksToReconnectAndItsButtonRunsTheStartUpAgain) {
    Close(Reason::PING_TIMEOUT);
    EXPECT_EQ(Log(), std::vector<std::string>{"popups.Enter Reconnect"});
    EXPECT_EQ(popups.opened.back().popup, StandardPopup::Reconnect);
    Frames(5);
    EXPECT_EQ(Log(), std::vector<std::string>{"popups.Enter Reconnect"}) << "nothing until the button";

    // Holding the window calls stops the road inside the closing of the windows. The log then
    // shows what the press does at once, and the scene check below shows that the closing began
    // before the unload had finished.
    seams_.windows.holdAll = true;
    popups.PressNewest();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"popups.Enter Reconnect", "event OnReconnect", "windows.ExitAll"}));
    EXPECT_TRUE(Loaded(GameScenePath)) << "the windows close without waiting for the unload";
    // Holding is switched off before the release so that the later window calls, such as showing
    // the loading window, complete by themselves.
    seams_.windows.holdAll = false;
    // The game scene goes while the closing of the windows is still held, so the unload does not
    // wait for the windows either.
    ASSERT_TRUE(FramesUntil([&] { return !Loaded(GameScenePath); }, 10));
    // One call was held, the closing of all windows. Nothing later had been started, which shows
    // that the rest of the road waits for it.
    EXPECT_EQ(seams_.windows.Release(), 1);
    ASSERT_TRUE(UntilConnecting());
    std::vector<std::string> expected = {"popups.Enter Reconnect", "event OnReconnect"};
    for (const std::string& entry : ReconnectRoad()) expected.push_back(entry);
    // The whole log is compared, two entries plus the six of the road, so an unexpected
    // matchmaking cancellation would fail here.
    EXPECT_EQ(Log(), expected) << "no matchmaking to cancel at the main menu";
    EXPECT_FALSE(seams_.windows.IsOpen(GameWindow::MainMenu));
    EXPECT_TRUE(seams_.windows.loadingShown);
}

TEST_F(DisconnectResolverTest,
       TheSameCloseDuringAMatchAlsoCancelsMatchmakingUnloadsTheMatchAndStopsTheClaimTimer) {
    auto* flow = Corvalis::Match::GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    // The clean-up learns from the flow which scene is the match; the cancellation and the unload
    // checked below depend on this and on the scene being loaded.
    flow->SetMatchScene(SceneReference(MatchScenePath));
    GetEngine().LoadScene(MatchScenePath, Platform::LoadSceneMode::Additive);
    Platform::GameObject* node = Platform::GameObject::Create("RewardTokenClaimManager");
    node->AddComponent<Corvalis::Services::RewardTokenClaimManager>();
    auto* timer = node->AddComponent<Corvalis::Services::RewardTokenClaimConstantTimeCounter>();
    timer->SetTiming(Corvalis::Services::RewardTokenClaimTiming{3, 5, 5});
    timer->Setup();
    // The counter is started so that finding it inactive at the end is the clean-up's doing and
    // not its initial state.
    timer->TimeCounterImplementation()->StartCounter();
    Frames(1);

    Close(Reason::PING_TIMEOUT);
    popups.PressNewest();
    ASSERT_TRUE(UntilConnecting());
    // Checked in order and not as a whole list: the point is that the cancellation comes after the
    // reconnect event and before the windows close.
    ExpectInOrder(Log(), {"popups.Enter Reconnect", "event OnReconnect", "event MatchMakingCancelled",
                          "windows.ExitAll", "windows.ShowLoading", "state ConnectingState"});
    EXPECT_FALSE(Loaded(MatchScenePath));
    EXPECT_FALSE(Loaded(GameScenePath));
    EXPECT_FALSE(timer->TimeCounterImplementation()->IsCounterActive());
}

// The connection closes while matchmaking is entering: the clean-up finds no
// match scene yet, and the entry then loads it (its driver saw the close and
// would never start a match). The reconnecting state, entered once that
// entry has ended, unloads it before connecting again.
TEST_F(DisconnectResolverTest, AMatchSceneLoadedAfterTheCleanUpIsUnloadedBeforeConnectingAgain) {
    auto* flow = Corvalis::Match::GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    flow->SetMatchScene(SceneReference(MatchScenePath));
    // The flow outlives the clean-up here, so that its match scene is the test's.
    Corvalis::Install::ConfigurationBucketLoader::Instance()->SetGameScene(
        SceneReference("Scenes/NotLoaded"));

    Close(Reason::PING_TIMEOUT);
    // The hold opens a gap: the clean-up has already looked for a match scene, but the road has
    // not yet gone on to the reconnecting state. The match scene is loaded in that gap.
    seams_.windows.holdAll = true;
    popups.PressNewest();
    ASSERT_TRUE(seams_.log.Contains("windows.ExitAll"));
    EXPECT_FALSE(seams_.log.Contains("event MatchMakingCancelled")) << "no match scene at the clean-up";
    GetEngine().LoadScene(MatchScenePath, Platform::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_TRUE(Loaded(MatchScenePath));
    seams_.windows.holdAll = false;
    EXPECT_EQ(seams_.windows.Release(), 1);
    ASSERT_TRUE(UntilConnecting());
    EXPECT_FALSE(Loaded(MatchScenePath));
    // The game scene is still there, so the match scene was unloaded by itself and did not just go
    // along with the rest.
    EXPECT_TRUE(Loaded(GameScenePath));
}

TEST_F(DisconnectResolverTest,
       RefusedCredentialsShowTheLoginWindowUnlessOpenThenHideTheLoadingThenTheErrorPopup) {
    // The closed case has to run first, because the resolver leaves the login window open behind
    // it.
    for (const bool loginOpen : {false, true}) {
        SCOPED_TRACE(loginOpen ? "login window open" : "login window closed");
        seams_.log.Clear();
        if (loginOpen) seams_.windows.Open(GameWindow::Login);
        // Set by hand so that the check at the end of the pass sees a change from shown to hidden.
        seams_.windows.loadingShown = true;
        // The login-screen flag is false in both passes, so what decides whether the window is
        // opened is whether it is already open, not the flag.
        resolver->ResolveDisconnectAsync(Reason::BAD_ACCOUNT_CREDENTIALS, false);
        std::vector<std::string> expected = {"social.DeleteUserTokenForCurrentRealm"};
        if (!loginOpen) expected.push_back("windows.ReplaceTop Login");
        expected.push_back("windows.HideLoading");
        expected.push_back("popups.Enter ConnectionError");
        EXPECT_EQ(Log(), expected);
        EXPECT_TRUE(seams_.windows.IsOpen(GameWindow::Login));
        EXPECT_FALSE(seams_.windows.loadingShown);
    }
}

TEST_F(DisconnectResolverTest, TheLoginWindowIsAwaitedBeforeTheLoadingHides) {
    // Only the login window is held. The flag says the player is on the login screen, yet the
    // window is still opened, because none is open.
    seams_.windows.hold = {GameWindow::Login};
    resolver->ResolveDisconnectAsync(Reason::BAD_ACCOUNT_CREDENTIALS, true);
    Frames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"social.DeleteUserTokenForCurrentRealm",
                                               "windows.ReplaceTop Login"}));
    // The rest of the resolution runs within the release, so the popup can be checked without
    // another frame.
    seams_.windows.Release();
    EXPECT_EQ(Log().back(), "popups.Enter ConnectionError");
}

TEST_F(DisconnectResolverTest, LoggedInElsewhereLogsOutWithTheLoginScreenForcedAndTakesTheReconnectRoad) {
    // A live connection is needed here: the test checks that the logout closes it and that this
    // close is then reported.
    ASSERT_TRUE(Connect());
    seams_.log.Clear();
    resolver->ResolveDisconnectAsync(Reason::LOGGED_IN_ELSEWHERE, false);
    EXPECT_EQ(Log(), std::vector<std::string>{"popups.Enter LoggedInElsewhere"});
    popups.PressNewest();
    EXPECT_FALSE(connection->IsConnected()) << "the logout closed the connection";
    EXPECT_TRUE(Corvalis::Services::SaveData::SessionData().ForceLoginScreen());
    // Reads the save text straight from storage under the user's id. The session data alone would
    // not show whether the flag was written out or just set in memory.
    const std::string stored = Orvex::Persistence::PersistenceService::Get<std::string>(
        "SaveData", "", Orvex::Persistence::PersistenceScope::User, users.record->UserId.value_or(""));
    EXPECT_NE(stored.find("\"forceLoginScreen\":true"), std::string::npos) << "saved at once";
    ASSERT_TRUE(UntilConnecting());
    std::vector<std::string> expected = {"popups.Enter LoggedInElsewhere", "event OnLogout forced"};
    for (const std::string& entry : ReconnectRoad()) expected.push_back(entry);
    // Only the order is checked, since the logout's own close can add its reconnect popup to the
    // log at a frame the test does not control.
    ExpectInOrder(Log(), expected);
    // The logout's own close of the live connection is reported like any close.
    ASSERT_TRUE(FramesUntil([&] { return seams_.log.Contains("popups.Enter Reconnect"); }, 50));
    EXPECT_EQ(seams_.log.Count("event OnReconnect"), 0) << "nobody pressed the reconnect popup";
}

TEST_F(DisconnectResolverTest, UserInDeletionLogsOutOnlyWhenASessionHadBeenCreated) {
    const struct {
        bool isOnLoginScreen;
        std::vector<std::string> expected;
    } cases[] = {
        {true, {"social.LogoutAllServices", "popups.Enter UserInDeletion"}},
        {false,
         {"event OnLogout forced", "windows.ExitAll", "social.LogoutAllServices",
          "popups.Enter UserInDeletion"}},
    };
    // On the login screen the whole log must match, which rules out a logout event and a closing
    // of the windows. With a session the clean-up adds further entries, so there the order alone
    // is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isOnLoginScreen ? "on the login screen" : "with a session");
        seams_.log.Clear();
        resolver->ResolveDisconnectAsync(Reason::USER_IN_DELETION, c.isOnLoginScreen);
        if (c.isOnLoginScreen) {
            EXPECT_EQ(Log(), c.expected);
        } else {
            ExpectInOrder(Log(), c.expected);
            EXPECT_TRUE(Corvalis::Services::SaveData::SessionData().ForceLoginScreen());
        }
        EXPECT_EQ(popups.opened.back().popup, StandardPopup::UserInDeletion);
        EXPECT_FALSE(popups.opened.back().action) << "its button only closes it";
    }
}

TEST_F(DisconnectResolverTest, AnyCloseWhileTheVersionIsRefusedShowsNothing) {
    // The backend answers the session request with a refusal for the version. The connection
    // manager remembers it, and the resolver then ignores closes whatever their reason.
    backend->On<vorlink::user_proto::CreateSessionRequest>(
        [](const vorlink::user_proto::CreateSessionRequest&, CorvaTest::BackendExchange& exchange) {
            vorlink::user_proto::ConnectionError refused;
            refused.set_reason(Reason::BAD_CLIENT_VERSION);
            exchange.Reply(refused);
        });
    EXPECT_FALSE(Connect());
    ASSERT_TRUE(connection->HasBadClientVersion());
    // Includes reasons that bring up a popup in the other tests, so the silence comes from the
    // refused version and not from the reason.
    for (const auto reason : {Reason::PING_TIMEOUT, Reason::INTERNAL_ERROR, Reason::BAD_CLIENT_VERSION,
                              Reason::LOGGED_IN_ELSEWHERE}) {
        Close(reason);
    }
    // Gives a popup opened some frames late the chance to appear before the list is checked for
    // being empty.
    Frames(20);
    EXPECT_TRUE(popups.opened.empty());
    // The force-upgrade popup still comes from the failed session, through
    // the connecting state; its button opens the store page.
    resolver->ResolveDisconnectAsync(Reason::BAD_CLIENT_VERSION, false);
    ASSERT_EQ(popups.Popups(), std::vector<StandardPopup>{StandardPopup::ForceUpgrade});
    EXPECT_TRUE(browser.opened.empty());
    popups.PressNewest();
    EXPECT_EQ(browser.opened, std::vector<std::string>{
                                  std::string(Corvalis::Services::SoftForceUpgradeUtils::StorePageUrl())});
}

TEST_F(DisconnectResolverTest,
       OtherReasonsShowTheConnectionErrorOnTheLoginScreenAndTheReconnectPopupElsewhere) {
    for (const auto reason : {Reason::INTERNAL_ERROR, Reason::PROTOCOL_ERROR,
                              Reason::SESSION_CREATION_TIMEOUT, Reason::PING_TIMEOUT, Reason::UNAUTHORIZED}) {
        SCOPED_TRACE(Reason::Reason_Name(reason));
        // Emptied for each reason, so the list compared below holds exactly the two popups of this
        // pass: the one for the login screen, then the one for elsewhere.
        popups.opened.clear();
        resolver->ResolveDisconnectAsync(reason, true);
        resolver->ResolveDisconnectAsync(reason, false);
        EXPECT_EQ(popups.Popups(),
                  (std::vector<StandardPopup>{StandardPopup::ConnectionError, StandardPopup::Reconnect}));
        EXPECT_FALSE(popups.opened[0].action) << "the connection-error popup's button only closes it";
    }
    // The log was not cleared between passes, so this covers all five reasons: none of them costs
    // the player the stored token.
    EXPECT_FALSE(seams_.log.Contains("social.DeleteUserTokenForCurrentRealm"));
}

TEST_F(DisconnectResolverTest, AFailingPopupEndsTheResolutionWithOneLoggedError) {
    popups.fail = true;
    Close(Reason::PING_TIMEOUT);
    Frames(3);
    // This is the engine's log from the base fixture, not the call log in seams_. The failure has
    // to be caught and logged there once, and the reconnect road must not start.
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[DisconnectResolver] The resolution of a disconnect failed: popup Reconnect failed"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_FALSE(seams_.log.Contains("windows.ExitAll"));
}

// Injects over the services set by the constructor. The container offers no promotion reset, so
// the resolver must supply the game's own; the logging one given earlier must no longer be called.
TEST_F(DisconnectResolverTest, InjectedFromTheContainerItResetsThePromotionLoadStateOfTheGame) {
    Platform::DiContainer services;
    services.Bind<SM::ZQStatesManager>().FromInstance(manager);
    services.Bind<Corvalis::Services::GameNetworkServicesManager>().FromInstance(connection.get());
    services.Bind<Corvalis::States::ISocialServicesManager>().FromInstance(&social);
    services.Bind<Corvalis::States::IGameWindows>().FromInstance(&seams_.windows);
    services.Bind<Corvalis::States::IStandardPopups>().FromInstance(&popups);
    resolver->Inject(services);
    Close(Reason::PING_TIMEOUT);
    popups.PressNewest();
    ASSERT_TRUE(UntilConnecting());
    EXPECT_FALSE(seams_.log.Contains("promo.Reset"))
        << "the promotion load state's own reset, not the test's";
    ExpectInOrder(Log(), {"windows.ExitAll", "windows.DestroyAllCachedUIInstances", "windows.ShowLoading",
                          "state ReconnectingState", "state ConnectingState"});
}

// The bundled window registry, before the window manager is made.
Platform::DiContainer& WithWindowRegistry(Platform::DiContainer& container) {
    // Called inside the argument of CreateGameUIManager, so the registry file is added before the
    // manager's creation runs. It hands the same container back to make that possible.
    Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets" /
                                                     "Windows.json");
    return container;
}

// Over the game's windows (the registry with the headless stand-ins), the
// reconnect popup is the game's critical popup: a player's press of its
// button runs the reconnect.
class HeadlessDisconnectTest : public DisconnectResolverTest {
protected:
    // The base constructor has already wired the resolver to the fakes; this wires it again to the
    // game's windows, which serve as both windows and popups. Events and states still reach the
    // log in seams_, but window and popup calls no longer do.
    HeadlessDisconnectTest() : ui(Corvalis::Headless::CreateGameUIManager(WithWindowRegistry(container))) {
        Corvalis::States::DisconnectResolverServices services;
        services.StatesManager = manager;
        services.Connection = connection.get();
        services.SocialServices = &social;
        services.Windows = &windows;
        services.Popups = &windows;
        services.ResetPromoSystemLoadState = [] {};
        resolver->Construct(services);
    }
    Corvalis::UI::GameUIManager& ui;
    Corvalis::Install::GameWindows windows;
};

TEST_F(HeadlessDisconnectTest, TheReconnectPopupsButtonRunsTheStartUpAgainBehindTheLoading) {
    // The base opened its main menu in the fake windows, so the game's windows need one of their
    // own for the later check that the road closes it.
    auto menu = windows.ReplaceTopAsync(GameWindow::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return menu.IsCompleted(); }, 20));
    Close(Reason::PING_TIMEOUT);
    Corvalis::UI::CriticalPopup* popup = nullptr;
    // The condition also stores the popup it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(FramesUntil(
        [&] { return (popup = ui.GetInstanceFromType<Corvalis::UI::CriticalPopup>()) != nullptr; }, 20));
    EXPECT_EQ(ui.GetLayerOfUI(Orvex::UI::UIType::Of<Corvalis::UI::CriticalPopup>()),
              Corvalis::UI::GameUILayers::Critical)
        << "above every other window";
    // The label shows the text's key, as this test does not install the English texts.
    EXPECT_EQ(popup->body->GetText(), "reconnect_info");
    Frames(5);
    EXPECT_EQ(seams_.log.Count("event OnReconnect"), 0) << "open until its button is pressed";
    // Goes through the real button and not through the fake's press, so the link from the button
    // to the resolver's action is tested too.
    popup->confirmButton->Click();
    ASSERT_TRUE(UntilConnecting());
    EXPECT_EQ(seams_.log.Count("event OnReconnect"), 1);
    EXPECT_FALSE(windows.IsOpen(GameWindow::MainMenu));
    EXPECT_TRUE(windows.IsOpen(GameWindow::LoadingWindow));
    EXPECT_FALSE(Loaded(GameScenePath));
}

// What a player reading English sees on each standard popup, written by hand
// from content/Localization/en_text.json, and whether it is the critical
// one.
struct EnglishPopup {
    StandardPopup popup;
    const char* title;
    const char* body;
    const char* button;
    // Decides which popup class a test looks up and which layer it expects.
    bool critical;
};
constexpr EnglishPopup EnglishPopups[] = {
    {StandardPopup::ConnectionError, "Connection failed", "Please check your connection and try again.", "OK",
     false},
    {StandardPopup::Reconnect, "Connection lost", "The connection to the server was lost.", "Reconnect",
     true},
    {StandardPopup::LoggedInElsewhere, "Connection lost", "Your account was signed in on another device.",
     "OK", false},
    {StandardPopup::ForceUpgrade, "Update available", "Update the game to keep playing.", "Update", false},
    {StandardPopup::UserInDeletion, "Sign-in error", "This account is being deleted.", "OK", false},
};

// The bundled English texts, each key answered from en_text.json (a key
// without text answers with itself).
class BundledEnglish final : public Orvex::Localization::ILocalizationService {
public:
    // Installs itself as the global localization without giving up ownership, so texts are looked
    // up here for as long as the object lives.
    BundledEnglish() {
        std::ifstream file(std::filesystem::path(CORVA_CONTENT_DIR) / "Localization" / "en_text.json");
        std::stringstream text;
        text << file.rdbuf();
        language = Corvalis::Services::CorvaLanguageBuilder::ParseLanguage("en", text.str()).language;
        Orvex::Localization::LocalizationService::SetBorrowedImplementation(this);
    }
    // Must unset the global service, or it would keep a pointer to a destroyed object for the
    // tests that follow.
    ~BundledEnglish() override { Orvex::Localization::LocalizationService::SetImplementation(nullptr); }
    // The global service holds this object's address, so a copy would not be the installed one,
    // and its destructor would remove the original.
    BundledEnglish(const BundledEnglish&) = delete;
    BundledEnglish& operator=(const BundledEnglish&) = delete;

    // The tests assert this first. With no language each lookup returns its key, and a single load
    // failure would show up as a long list of wrong texts.
    [[nodiscard]] bool Loaded() const { return language != nullptr; }
    std::string CurrentLanguage() const override { return "en"; }
    bool IsLanguageLocalized(const std::string& code) const override { return code == "en"; }
    std::string GetLocalizedText(const std::string& key) const override {
        // A key without text comes back unchanged, so a wrong key shows itself in the failed
        // comparison with the English text.
        const std::string* text = language != nullptr ? language->Find(key) : nullptr;
        return text != nullptr ? *text : key;
    }
    Platform::Task<Orvex::Localization::LanguageChangeResult> ChangeLanguageAsync(std::string) override {
        // Completes at once with a default result and changes nothing; the language stays English.
        return Platform::Task<Orvex::Localization::LanguageChangeResult>::FromResult(
            Orvex::Localization::LanguageChangeResult{});
    }

private:
    std::shared_ptr<const Orvex::Localization::Language> language;
};

// The key table's names, read as the keys they name (OK_BUTTON names
// ok_button), give the English texts above.
TEST(StandardPopupText, EachPopupsKeysNameItsEnglishTextsAndOnlyTheReconnectPopupIsCritical) {
    BundledEnglish english;
    ASSERT_TRUE(english.Loaded());
    const auto keyOf = [](std::string_view name) {
        std::string key(name);
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, and char may be signed.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    };
    for (const EnglishPopup& c : EnglishPopups) {
        SCOPED_TRACE(c.title);
        const auto text = Corvalis::States::StandardPopupTextOf(c.popup);
        EXPECT_EQ(english.GetLocalizedText(keyOf(text.Title)), c.title);
        EXPECT_EQ(english.GetLocalizedText(keyOf(text.Body)), c.body);
        EXPECT_EQ(english.GetLocalizedText(keyOf(text.Button)), c.button);
        EXPECT_EQ(text.Critical, c.critical);
    }
}

// Each standard popup opened through the game's windows shows those English
// texts, the reconnect popup on the critical layer, the others on the popup
// layer.
TEST_F(HeadlessDisconnectTest, EachStandardPopupShowsItsEnglishTexts) {
    // Installed before any popup opens, so the labels are filled with English texts and not with
    // keys.
    BundledEnglish english;
    ASSERT_TRUE(english.Loaded());
    // Returns a marker text when the button or its label is absent, so the comparison fails with a
    // readable message instead of dereferencing null. The true argument includes inactive children
    // in the search.
    const auto label = [](const Platform::Handle<Platform::Button>& button) -> std::string {
        Platform::Button* shown = button.Get();
        if (shown == nullptr) return "<no button>";
        auto* text = shown->GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true);
        return text != nullptr ? text->GetText() : "<no label>";
    };
    for (const EnglishPopup& c : EnglishPopups) {
        SCOPED_TRACE(c.title);
        // The earlier popups are not closed between passes. The four that are not critical share
        // one class, so each opening must put its own texts on the instance that is looked up.
        auto open = windows.EnterPopupAsync(c.popup, [] {});
        ASSERT_TRUE(FramesUntil([&] { return open.IsCompleted(); }, 20));
        Corvalis::UI::GenericPopup* popup = nullptr;
        if (c.critical) {
            // The critical popup has a class of its own, derived from the generic one, so it is
            // looked up by that type and still read through the common pointer.
            popup = ui.GetInstanceFromType<Corvalis::UI::CriticalPopup>();
        } else {
            popup = ui.GetInstanceFromType<Corvalis::UI::GenericPopup>();
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title->GetText(), c.title);
        EXPECT_EQ(popup->body->GetText(), c.body);
        EXPECT_EQ(label(popup->confirmButton), c.button);
        const auto layer = c.critical ? ui.GetLayerOfUI<Corvalis::UI::CriticalPopup>()
                                      : ui.GetLayerOfUI<Corvalis::UI::GenericPopup>();
        EXPECT_EQ(layer,
                  c.critical ? Corvalis::UI::GameUILayers::Critical : Corvalis::UI::GameUILayers::Popup);
    }
}

}  // namespace
