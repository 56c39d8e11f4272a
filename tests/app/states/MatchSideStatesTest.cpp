// The match-side application states on the real state machine, the real game
// manager and the real match scene and driver on the manual clock, with
// fakes of the windows and services around them: the whole road from the
// play request to the main menu, the refused entries, the results state's
// two events, the unload's wait for a claim and the developer shortcuts.
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "app/install/SceneLoader.h"
#include "app/states/MatchSideStates.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/util/TypeName.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeMatchFlowSeams.h"

namespace MatchStatesTest {
namespace {

namespace S = Corvalis::States;
namespace M = Corvalis::Match;
namespace Network = Orvex::Corvalis::Events::Network;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
using Corvalis::States::GameWindow;
using CorvaTest::AppCallLog;
using CorvaTest::LobbyAnswers;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::StatesManager::StateEventArgs;
using Orvex::StatesManager::ZQStatesManager;

class FakeClaims final : public S::IRewardTokenClaims, public CorvaTest::LoggingFake {
public:
    bool awaiting = false;
    std::string token = "token-1";
    // Folds the three flags into one log line, so the exact-order test can check them as text:
    // (true, true, false) gives "won end", and (false, false, true) would give "lost forfeit".
    void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) override {
        Log(std::string("claims.UpdateLastRewardToken ") + (isWinner ? "won" : "lost") +
            (hasReachedMatchEnd ? " end" : "") + (playerForfeit ? " forfeit" : ""));
    }
    void TryToClaimReward() override { Log("claims.TryToClaimReward"); }
    bool IsAwaitingResponse() const override { return awaiting; }
    std::string CurrentToken() const override { return token; }
};

// A tweened zoom-out completes when CompleteZoom is called (or at once with
// autoComplete); an instant one never calls back.
class FakeCamera final : public S::IMatchCamera, public CorvaTest::LoggingFake {
public:
    bool autoComplete = true;
    // Holds one callback at a time: a second tweened zoom-out before CompleteZoom replaces the
    // first, whose completion then never arrives.
    std::function<void()> pending;
    void ResetCamera() override { Log("camera.ResetCamera"); }
    void ZoomOut(bool isInstant, std::function<void()> onComplete) override {
        Log(isInstant ? "camera.ZoomOut instant" : "camera.ZoomOut");
        // Returns before pending is touched, so an instant zoom-out neither stores its callback
        // nor drops one that is still held from an earlier tween.
        if (isInstant) return;
        pending = std::move(onComplete);
        if (autoComplete) CompleteZoom();
    }
    void CompleteZoom() {
        // The member is emptied before the call, so a callback that starts another zoom-out can
        // store its own completion without losing it here. It also makes a second CompleteZoom do
        // nothing.
        auto callback = std::exchange(pending, {});
        if (callback) callback();
    }
};

class FakeSounds final : public S::IMatchSounds, public CorvaTest::LoggingFake {
public:
    void PlayMatchStart() override { Log("sound.matchstart"); }
};

class FakeOutcome final : public S::IMatchOutcome {
public:
    // Feeds the "won" or "lost" word of the claims line; the road test relies on the default when
    // it expects "won end".
    bool won = true;
    bool IsLocalPlayerWinner() const override { return won; }
};

class FakeInterstitialSwitch final : public S::IInterstitialSwitch {
public:
    bool active = false;
    bool IsInterstitialsActive() const override { return active; }
};

class FakeTierCardLoader final : public S::ITierCardDataLoader {
public:
    std::map<std::int32_t, std::shared_ptr<const M::CorvaTierCardData>> cards;
    // An index without a card gives null. Known cards are handed out as the same shared object,
    // which is what lets a test compare the match info's card with the map entry by pointer.
    std::shared_ptr<const M::CorvaTierCardData> GetTierCardData(std::int32_t index) const override {
        auto it = cards.find(index);
        return it == cards.end() ? nullptr : it->second;
    }
};

class FakeEntryFeeWallet final : public S::IEntryFeeWallet {
public:
    // With the defaults an entry is affordable. The instant gameplay test lowers coins and leaves
    // the fee at 100, so exactly 100 coins is its boundary case.
    std::int64_t coins = 1000;
    std::int64_t fee = 100;
    std::vector<std::string> checked;
    // The two output arguments are written only on a refusal: 10 coins against a fee of 100 give
    // product "coin" and a missing amount of 90. With enough coins they keep the caller's values.
    bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                           std::int64_t& missingAmount) const override {
        // The interface method is const but the query has to be recorded. The cast is allowed
        // because the fixture's wallet object is not itself const.
        const_cast<FakeEntryFeeWallet*>(this)->checked.push_back(transactionId);
        if (coins >= fee) return true;
        productId = "coin";
        missingAmount = fee - coins;
        return false;
    }
};

// The main menu stand-in: the initial state and the unload's destination.
class FakeMainMenuState final : public Orvex::StatesManager::ZQState {
public:
    // Resolves the states manager from the container, so the manager must be bound before this
    // state is created.
    explicit FakeMainMenuState(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};

// Builds a card from the real configuration rows of the named tier, so unlock levels come from the
// content rather than from the test. The tier must have a row, because its unlock level is read
// through the pointer at once.
std::shared_ptr<M::CorvaTierCardData> Card(const std::string& tier) {
    auto card = std::make_shared<M::CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
    card->LevelUnlock = card->TierInfoEntity->LevelUnlock();
    return card;
}

class MatchSideStates : public MatchTest::MatchContentTest {
protected:
    // The order matters: scenes are registered before one is loaded, services are bound before the
    // states that use them are set up, and the game manager is constructed last, when the states
    // manager it drives is already initialized.
    MatchSideStates() {
        M::MatchScene::Register();
        M::GameScene::Register();
        claims.log = camera.log = sounds.log = &calls;
        app.windows.log = &calls;
        app.tutorial.log = &calls;
        app.ads.log = &calls;

        manager = Platform::GameObject::Create("MainStatesManager")->AddComponent<ZQStatesManager>();
        // Bound first among the services, since the states themselves resolve the manager.
        container.Bind<ZQStatesManager>().FromInstance(manager);
        container.Bind<S::IGameWindows>().FromInstance(&app.windows);
        container.Bind<S::ITutorialStarter>().FromInstance(&app.tutorial);
        container.Bind<S::IAdPreloader>().FromInstance(&app.ads);
        container.Bind<S::IRewardTokenClaims>().FromInstance(&claims);
        container.Bind<S::IMatchCamera>().FromInstance(&camera);
        container.Bind<S::IMatchSounds>().FromInstance(&sounds);
        container.Bind<S::IMatchOutcome>().FromInstance(&outcome);
        container.Bind<S::IInterstitialSwitch>().FromInstance(&interstitials);
        container.Bind<S::ITierCardDataLoader>().FromInstance(&tierCardLoader);
        container.Bind<S::IEntryFeeWallet>().FromInstance(&wallet);
        container.Bind<M::IPlayerProfileManager>().FromInstance(&profiles);
        setup.RegisterState<FakeMainMenuState>(true);
        setup.RegisterState<S::MatchmakingState>();
        setup.RegisterState<S::MatchState>();
        setup.RegisterState<S::MatchResultState>();
        setup.RegisterState<S::MatchUnloadState>();
        setup.RegisterState<S::MatchReplayState>();
        setup.RegisterState<S::InstantGameplayState>();
        // The unload state learns its destination through a static call, not through the
        // container, so the choice outlives this fixture unless TearDown resets it.
        S::MatchUnloadState::SetMainMenuState<FakeMainMenuState>();
        manager->Initialize(&instantiator, &setup);
        // Adds one "enter" line per entered state to the shared log, which places state changes
        // among the window and service calls.
        manager->AddEnterEventListener(this, [this](const StateEventArgs& args, ZQStatesManager&) {
            // The reference is dereferenced inside typeid so that the name is that of the concrete
            // state; typeid of the pointer would give the same base type for every state.
            const Orvex::StatesManager::ZQState* state = args.State;
            calls.Add("enter " + Platform::ShortName(typeid(*state)));
        });

        // Additive loading leaves what is already loaded in place, including the object that
        // carries the states manager.
        GetEngine().LoadScene(M::GameScene::SceneName, Platform::LoadSceneMode::Additive);
        // The scene gets three frames to come up before the game manager is looked up.
        Frames(3);
        game = M::GameManager::Instance();
        flowStates = std::make_unique<S::MatchFlowStates>(*manager);
        auto services = flow.Services();
        // Replaces just the states service of the fake set with an adapter over the real manager,
        // so requests from the game manager cause real state transitions here while its other
        // services stay fakes.
        services.States = flowStates.get();
        game->Construct(services);
        // The start of play is logged from the global event, so tests can wait for the driver to
        // be running before they end the match. The handle is kept in the fixture because the
        // handler uses it.
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::Started>(
            [this](const MatchEvents::Started&) { calls.Add("event.Started"); }));
    }
    // The main menu choice and the debug tuning are static, so they are put back before the base
    // class tears down; otherwise the next test would inherit them.
    void TearDown() override {
        S::MatchUnloadState::ResetMainMenuState();
        Orvex::Corvalis::Debug::ResetTuning();
        MatchContentTest::TearDown();
    }

    // Compares the exact dynamic type: a state derived from the wanted one does not count, and no
    // active state at all gives false.
    [[nodiscard]] bool Active(const std::type_info& type) const {
        const Orvex::StatesManager::ZQState* active = manager->GetActiveState();
        return active != nullptr && typeid(*active) == type;
    }
    template <class T>
    [[nodiscard]] bool IsActive() const {
        return Active(typeid(T));
    }
    // Asks about the scene the game manager itself names, so the check follows the scene it would
    // load or unload.
    [[nodiscard]] bool MatchSceneLoaded() const {
        return Corvalis::Install::SceneLoader::IsSceneLoaded(game->MatchScene());
    }
    // Reduces the log to the state entries, for tests that care about the path taken and not about
    // the calls between.
    [[nodiscard]] std::vector<std::string> Entered() const { return calls.WithPrefix("enter "); }

    // From the play request until the driver has prepared the match and the
    // backend entry was answered.
    void PlayUntilEntered() {
        // Waits for the backend request to be logged, not for its answer, so the helper also works
        // when the prepared answer is a refusal. A failed assertion here ends only this helper,
        // and the calling test runs on.
        game->StartMatch(M::GameMode::NormalMode(), Card("tier1"));
        ASSERT_TRUE(FramesUntil([&] { return calls.Contains("matchmaking.Enter tier1"); }, 400));
        Frames(2);
    }
    // The grant, the matchmaking window's move to the match state, play, and
    // the driver's normal end: the results state.
    void PlayUntilResults() {
        PlayUntilEntered();
        // The grant has to be out before the match state is entered. The matchmaking window is a
        // fake and moves nobody on, so the transition is requested by hand on the next line.
        GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("grant"));
        manager->TransitionTo<S::MatchState>();
        ASSERT_TRUE(FramesUntil([&] { return calls.Contains("event.Started"); }, 400));
        // Ended only after the Started event, so the driver is really in play. Together with the
        // default outcome these arguments lead to the log line "won end".
        M::MatchManager::Instance()->EndMatch(false, true);
        ASSERT_TRUE(FramesUntil([&] { return IsActive<S::MatchResultState>(); }, 400));
    }
    // Announces a collected reward. Whether the results state shows its window depends on the
    // token: "token-1" matches the fake claims, "token-0" does not.
    void Collected(const std::string& token) {
        Network::OnMatchRewardCollectedEvent event;
        event.RewardToken = token;
        GlobalEventDispatcher::Publish(event);
    }

    // Declared first on purpose: members are built in this order, the flow seams take the log in
    // their initializer, and the fakes point to it. It is therefore also destroyed after all of
    // them.
    AppCallLog calls;
    CorvaTest::FakeAppStateSeams app;
    CorvaTest::FakeMatchFlowSeams flow{calls};
    FakeClaims claims;
    FakeCamera camera;
    FakeSounds sounds;
    FakeOutcome outcome;
    FakeInterstitialSwitch interstitials;
    FakeTierCardLoader tierCardLoader;
    FakeEntryFeeWallet wallet;
    // Must stay above setup and instantiator, which are both built from it.
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    // Plain pointers to components that live on engine objects; the fixture does not delete them.
    ZQStatesManager* manager = nullptr;
    M::GameManager* game = nullptr;
    std::unique_ptr<S::MatchFlowStates> flowStates;
    std::vector<Platform::Subscription> subscriptions;
};

// The whole road: every state, window and call in order, the unload waiting
// for the claim in flight with the match scene already gone. An "enter" line
// is written when the state's entry first waits (the scene load of the
// matchmaking state, the claim of the unload state).
TEST_F(MatchSideStates, TheRoadFromThePlayRequestToTheMainMenu) {
    ASSERT_TRUE(IsActive<FakeMainMenuState>());
    // Drops what entering the initial state logged, so the final comparison starts at the play
    // request.
    calls.Clear();
    PlayUntilResults();
    EXPECT_TRUE(MatchSceneLoaded());
    // The results state was entered without a window. This matching reward is what opens it, which
    // is why "enter MatchResultState" stands before "windows.ReplaceTop MatchResult" in the list
    // below.
    Collected("token-1");
    Frames(2);
    EXPECT_TRUE(app.windows.IsOpen(GameWindow::MatchResult));
    ASSERT_TRUE(app.windows.matchResultSetup.has_value());
    EXPECT_EQ(app.windows.matchResultSetup->RewardToken, "token-1");

    // The results window's back control; a claim is still in flight.
    claims.awaiting = true;
    game->TransitionMatchToMainMenu();
    ASSERT_TRUE(FramesUntil([&] { return calls.Contains("windows.ShowLoading"); }, 50));
    // Many more frames than the scene unload needs, so the main menu's absence afterwards is down
    // to the claim and not to slowness.
    Frames(30);
    EXPECT_FALSE(MatchSceneLoaded());
    EXPECT_TRUE(app.windows.loadingShown);
    EXPECT_FALSE(calls.Contains("enter FakeMainMenuState")) << "the unload waits for the claim";
    // Nothing else changes here, so reaching the main menu within ten frames shows that the claim
    // was the last thing holding the unload.
    claims.awaiting = false;
    ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 10));
    EXPECT_FALSE(app.windows.loadingShown);

    // Compares the whole log, so an extra, missing or repeated call fails as well as a wrong
    // order. Note that the loading window is shown before "enter MatchUnloadState" and hidden
    // before the main menu is entered.
    EXPECT_EQ(calls.entries, (std::vector<std::string>{"windows.ReplaceTop MatchMaking",
                                                       "enter MatchmakingState",
                                                       "camera.ResetCamera",
                                                       "matchmaking.Enter tier1",
                                                       "windows.ExitTop MatchMaking",
                                                       "camera.ZoomOut",
                                                       "windows.ReplaceTop Match",
                                                       "sound.matchstart",
                                                       "tutorial.TryStartTutorial",
                                                       "enter MatchState",
                                                       "event.Started",
                                                       "claims.UpdateLastRewardToken won end",
                                                       "claims.TryToClaimReward",
                                                       "enter MatchResultState",
                                                       "windows.ReplaceTop MatchResult",
                                                       "camera.ZoomOut instant",
                                                       "windows.ExitTop MatchResult",
                                                       "windows.DestroyAllCachedUIInstances",
                                                       "windows.ShowLoading",
                                                       "enter MatchUnloadState",
                                                       "windows.HideLoading",
                                                       "enter FakeMainMenuState"}));
}

TEST_F(MatchSideStates, RefusedEntriesEndInTheUnloadAndTheMainMenu) {
    const std::pair<const char*, Orvex::Net::Object> refusals[] = {
        {"insufficient funds", LobbyAnswers::InsufficientFunds()},
        {"lobby connection error", LobbyAnswers::ConnectionError()},
        {"no answer", LobbyAnswers::None()},
    };
    for (const auto& [name, answer] : refusals) {
        SCOPED_TRACE(name);
        calls.Clear();
        // One answer per pass, replacing what the previous pass left.
        flow.matchmaking.answers = {answer};
        PlayUntilEntered();
        ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 200));
        // MatchState is missing from the path: a refused player goes from matchmaking straight to
        // the unload.
        EXPECT_EQ(Entered(), (std::vector<std::string>{"enter MatchmakingState", "enter MatchUnloadState",
                                                       "enter FakeMainMenuState"}));
        EXPECT_FALSE(MatchSceneLoaded());
        EXPECT_EQ(calls.Count("windows.ShowLoadingSplash"), 1);
        // No match was played to its end, so there is no reward to ask for.
        EXPECT_FALSE(calls.Contains("claims.TryToClaimReward"));
    }
}

// A reward for another token, a claim that cannot be collected, and this
// match's reward settled as paid before (nothing to show but the records
// read again) leave the results for the main menu without a results window;
// a later reward does nothing.
TEST_F(MatchSideStates, OtherTokenOrUnableToCollectLeavesForTheMainMenu) {
    // Names which event reaches the results state first. That first event decides the outcome,
    // whatever follows it.
    enum class First { OtherToken, Unable, AlreadyCollected };
    for (const First first : {First::OtherToken, First::Unable, First::AlreadyCollected}) {
        SCOPED_TRACE(first == First::OtherToken ? "older token first"
                     : first == First::Unable   ? "unable to collect"
                                                : "collected before");
        calls.Clear();
        PlayUntilResults();
        switch (first) {
            case First::OtherToken:
                Collected("token-0");
                break;
            case First::Unable:
                GlobalEventDispatcher::Publish(Network::OnUnableToCollectMatchRewardEvent{});
                break;
            case First::AlreadyCollected:
                // Carries this match's own token, so it is the kind of event and not a foreign
                // token that sends the player away.
                GlobalEventDispatcher::Publish(Network::OnMatchRewardAlreadyCollectedEvent{"token-1"});
                break;
        }
        // Published with no frame in between, while the results state may still be active. It
        // would open the window if the first event had not already settled the matter.
        Collected("token-1");
        ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 200));
        EXPECT_FALSE(calls.Contains("windows.ReplaceTop MatchResult"));
        EXPECT_FALSE(app.windows.IsOpen(GameWindow::MatchResult));
        // Two events arrived, but the move to the unload must happen once.
        EXPECT_EQ(calls.Count("enter MatchUnloadState"), 1);
        // The same reward again, now from the main menu, to show that the left results state no
        // longer listens.
        Collected("token-1");
        Frames(3);
        EXPECT_FALSE(calls.Contains("windows.ReplaceTop MatchResult"))
            << "no subscription outlives the first event";
    }
}

TEST_F(MatchSideStates, ARematchKeepsTheLoadedMatchScene) {
    int loads = 0;
    // Counts loads of the match scene by name and ignores other scenes. The counter is declared
    // before the handle, so it is still alive whenever the handler can run.
    auto loaded = GetEngine().OnSceneLoaded([&](Platform::Scene* scene, Platform::LoadSceneMode) {
        if (scene->Name() == M::MatchScene::SceneName) ++loads;
    });
    PlayUntilResults();
    ASSERT_EQ(loads, 1);
    // Without this the wait below would be satisfied at once by the "matchmaking.Enter tier1" line
    // of the first match.
    calls.Clear();
    game->TransitionToMatchMaking(true);
    ASSERT_TRUE(FramesUntil([&] { return calls.Contains("matchmaking.Enter tier1"); }, 200));
    // Still the one load from the first match, although matchmaking was entered and the camera
    // reset again.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(calls.Contains("enter MatchmakingState"));
    EXPECT_TRUE(calls.Contains("camera.ResetCamera"));
}

// The sound and the tutorial come only once the zoom-out has completed and
// the match window is up; the loading window is hidden, a generic popup
// closed, and an interstitial preloaded only with its switch on.
TEST_F(MatchSideStates, MatchStateWaitsForTheZoomOutAndTheMatchWindow) {
    // Both settings run in one fixture, so the end of the loop must undo everything a pass
    // changed.
    for (const bool interstitialsOn : {false, true}) {
        SCOPED_TRACE(interstitialsOn ? "interstitials on" : "interstitials off");
        PlayUntilEntered();
        calls.Clear();
        // Keeps the zoom-out open until CompleteZoom; with the default it would finish inside the
        // call and the waiting could not be seen.
        camera.autoComplete = false;
        interstitials.active = interstitialsOn;
        // The match window's opening is held as well, which separates its request from the moment
        // it is up. These are the two waits under test.
        app.windows.hold = {GameWindow::Match};
        // The loading window and the popup are put up by hand so that there is something for the
        // state's entry to hide and close.
        app.windows.loadingShown = true;
        app.windows.Open(GameWindow::GenericPopup);
        manager->TransitionTo<S::MatchState>();
        ASSERT_TRUE(FramesUntil([&] { return IsActive<S::MatchState>(); }, 20));
        EXPECT_FALSE(app.windows.loadingShown);
        EXPECT_FALSE(app.windows.IsOpen(GameWindow::GenericPopup));
        EXPECT_EQ(app.ads.interstitialPreloads, interstitialsOn ? 1 : 0);
        // Ten idle frames show that time alone does not bring the match window; the zoom-out's
        // completion does.
        Frames(10);
        EXPECT_FALSE(calls.Contains("windows.ReplaceTop Match"));
        // No frames run between this call and the next check: the window is requested from inside
        // the zoom-out callback.
        camera.CompleteZoom();
        EXPECT_TRUE(calls.Contains("windows.ReplaceTop Match"));
        EXPECT_FALSE(calls.Contains("sound.matchstart")) << "the match window is not up yet";
        app.windows.Release(GameWindow::Match);
        // A total of two, together with the order check below, means one sound and one tutorial
        // attempt, with no repeats.
        EXPECT_EQ(calls.WithPrefix("sound.").size() + calls.WithPrefix("tutorial.").size(), 2u);
        EXPECT_LT(calls.IndexOf("sound.matchstart"), calls.IndexOf("tutorial.TryStartTutorial"));
        // Clears the holds and the preload counter, then walks back to the main menu. With holds
        // left on, the next pass could not get through its own entry.
        app.windows.hold.clear();
        camera.autoComplete = true;
        app.ads.interstitialPreloads = 0;
        game->CancelMatchmaking();
        game->TransitionMatchToMainMenu();
        ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 200));
        game->StartMatch(M::GameMode::NormalMode(), nullptr);  // clears the once-per-match guard
        game->CancelMatchmaking();
    }
}

// The results state's exit: an instant zoom-out, and the open results window
// closed before the cached windows are dropped; without an open results
// window nothing is closed.
TEST_F(MatchSideStates, ResultExitClosesTheResultWindowThenDropsTheCache) {
    // No reward is published on the way, so the results state is active with no results window
    // open, which is the case the first half needs.
    PlayUntilResults();
    calls.Clear();
    manager->TransitionTo<S::MatchReplayState>();
    Frames(3);
    EXPECT_EQ(calls.WithPrefix("windows."), std::vector<std::string>{"windows.ReplaceTop Replay"});
    EXPECT_EQ(app.windows.destroyCachedCalls, 0);
    EXPECT_TRUE(calls.Contains("camera.ZoomOut instant"));

    // Opened directly on the fake, to prepare the second half, where the exit does find a results
    // window.
    app.windows.Open(GameWindow::MatchResult);
    manager->TransitionTo<S::MatchResultState>();
    Frames(3);
    calls.Clear();
    // Holds the closing this time: the exit is logged when it is requested but finishes only with
    // Release.
    app.windows.hold = {GameWindow::MatchResult};
    manager->TransitionTo<S::MatchReplayState>();
    Frames(3);
    EXPECT_EQ(app.windows.destroyCachedCalls, 0) << "after the close only";
    app.windows.Release(GameWindow::MatchResult);
    // The replay window is requested while the close is still held, and the cache is dropped after
    // Release. That gives the order exit, replay, drop.
    EXPECT_EQ(calls.WithPrefix("windows."),
              (std::vector<std::string>{"windows.ExitTop MatchResult", "windows.ReplaceTop Replay",
                                        "windows.DestroyAllCachedUIInstances"}));
}

// Without a main menu to go to, the unload says so instead of leaving the
// player on the loading window without a word.
TEST_F(MatchSideStates, UnloadWithoutAMainMenuStateLogsAnError) {
    // Undoes the constructor's choice, leaving the unload state without a destination.
    S::MatchUnloadState::ResetMainMenuState();
    manager->TransitionTo<S::MatchUnloadState>();
    // The unload stays the active state, as there is nothing to move on to.
    ASSERT_TRUE(FramesUntil([&] { return IsActive<S::MatchUnloadState>(); }, 10));
    const auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(S::MatchUnloadState::MissingMainMenuError), std::string::npos) << errors[0];
}

// The replay window is asked for without waiting: the state is active while
// the window still opens.
TEST_F(MatchSideStates, ReplayStateDoesNotWaitForItsWindow) {
    app.windows.hold = {GameWindow::Replay};
    manager->TransitionTo<S::MatchReplayState>();
    ASSERT_TRUE(FramesUntil([&] { return IsActive<S::MatchReplayState>(); }, 10));
    // One held request proves that the window was asked for and had not finished opening when the
    // state became active.
    EXPECT_EQ(app.windows.HeldCount(), 1u);
}

// Walks the level and coin limits in one fixture. The tier 2 card unlocks at level 4 and the fake
// fee is 100, so level 4 with 100 coins sits exactly on both limits and must start, while level 3
// with 1000 coins must not.
TEST_F(MatchSideStates, InstantGameplayStartsOnlyWithLevelAndCoins) {
    struct Case {
        const char* name;
        std::uint32_t level;
        std::int64_t coins;
        bool starts;
    };
    const Case cases[] = {
        {"too low a level", 3, 1000, false},
        {"too few coins", 4, 10, false},
        {"both too low", 1, 0, false},
        {"both met", 4, 100, true},
    };
    Corvalis::DevTools::DebugMenuOptions::PlayOnTier = 2;
    tierCardLoader.cards[2] = Card("tier2");  // unlocks at level 4
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.Clear();
        profiles.profile.Level = c.level;
        wallet.coins = c.coins;
        wallet.checked.clear();
        // Switched on again for every case, because a successful start switches it off.
        Corvalis::DevTools::DeveloperSettings::InstantGameplayState.SetValue(true);
        // Emptied so that a game mode found afterwards can only come from this case's start.
        game->SetMatchInfo({});
        manager->TransitionTo<S::InstantGameplayState>();
        ASSERT_TRUE(FramesUntil([&] { return calls.Contains("enter InstantGameplayState"); }, 10));
        // A refusal gets the longer wait, since the claim there is that nothing happens.
        Frames(c.starts ? 10 : 60);
        // The wallet is asked exactly once in every case, even when the level alone already rules
        // the start out.
        EXPECT_EQ(wallet.checked, std::vector<std::string>{"entry_fee_tier2"});
        EXPECT_EQ(game->CurrentMatchInfo().GameMode != nullptr, c.starts);
        // The setting is used up by a start and stays on after a refusal.
        EXPECT_EQ(Corvalis::DevTools::DeveloperSettings::InstantGameplayState.Value(), !c.starts);
        EXPECT_EQ(IsActive<S::InstantGameplayState>(), !c.starts);
        if (c.starts) {
            EXPECT_TRUE(IsActive<S::MatchmakingState>());
            EXPECT_EQ(calls.Count("enter MatchmakingState"), 1) << "the second request for it is dropped";
            // Pointer comparison: the match must carry the very card the loader returned, not an
            // equal one.
            EXPECT_EQ(game->CurrentMatchInfo().CorvaTierCardData, tierCardLoader.cards[2]);
            // A started match has to be brought down before the next case: the start is cancelled,
            // the driver ended, and the flow given time to return to the main menu.
            game->CancelStartMatch();
            M::MatchManager::Instance()->EndMatch(true, false);
            ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 300));
        } else {
            // A refused case stays in the instant gameplay state, so the test leaves it by hand.
            manager->TransitionTo<FakeMainMenuState>();
            ASSERT_TRUE(FramesUntil([&] { return IsActive<FakeMainMenuState>(); }, 10));
        }
    }
    Corvalis::DevTools::DebugMenuOptions::PlayOnTier = 1;
}

}  // namespace
}  // namespace MatchStatesTest
