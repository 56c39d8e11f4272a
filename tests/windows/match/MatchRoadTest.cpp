/*
 * Walks one bot match through the real game windows and a state machine, from the main menu
 * through tier selection, search, match, set break and result back to the menu. Small state
 * classes each open one window on enter, while the scripted driver and the result fake turn
 * requests from the windows and the match flow into state transitions. The fixture binds these
 * fakes into the container or installs them as services, then initializes the state machine last.
 * State enters and window enter events are both appended to one shared list of strings. The test
 * advances frames by hand, clicks the buttons, and finally compares that list with the exact
 * expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "app/install/GameWindows.h"
#include "app/states/menu/TierSelectorState.h"
#include "characters/CharacterServices.h"
#include "characters/view/TierCardVisual.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "services/WalletHistoryManager.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchMakingSeams.h"
#include "support/FakeMatchResultSeams.h"
#include "support/FakeSetBreakSeams.h"
#include "support/FakeStartupSeams.h"
#include "support/GameWindowHarness.h"
#include "windows/match/CorvaTierCardData.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchMakingWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MatchWindows.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/match/SetBreakWindow.h"
#include "windows/match/TierSelectorSeams.h"
#include "windows/match/TierSelectorTemplates.h"
#include "windows/match/TierSelectorWindow.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/Window.h"

namespace {

namespace UI = Corvalis::UI;
namespace SM = Orvex::StatesManager;
using UI::Window;
using WindowEntered = Orvex::Corvalis::Events::Windows::OnWindowEnter;
using RewardEvent = Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent;

// The road's own states around the game's tier selector state: each opens
// its window through the game's window seams as the game's states do.
class RoadMenuState final : public SM::ZQState {
public:
    // The base class needs the states manager while the state is being constructed, so the manager
    // must already be bound in the container. The container reference is kept for looking up the
    // windows on enter.
    explicit RoadMenuState(Platform::DiContainer& c)
        : ZQState(c.Resolve<SM::ZQStatesManager>()), windows(c) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        // The task of the window replacement is returned as the enter task, so whoever awaits the
        // enter also awaits the window change.
        return windows.Resolve<Corvalis::States::IGameWindows>().ReplaceTopAsync(
            Corvalis::States::GameWindow::MainMenu);
    }

private:
    Platform::DiContainer& windows;
};
// Entered by two routes: the driver's Matchmaking flow state and the result fake's
// TransitionToMatchMaking.
class SearchState final : public SM::ZQState {
public:
    explicit SearchState(Platform::DiContainer& c) : ZQState(c.Resolve<SM::ZQStatesManager>()), windows(c) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        return windows.Resolve<Corvalis::States::IGameWindows>().ReplaceTopAsync(
            Corvalis::States::GameWindow::MatchMaking);
    }

private:
    Platform::DiContainer& windows;
};
// Nothing in the driver leads here. The state is reached through its type, which the fixture hands
// over in MatchMakingNextState.
class PlayState final : public SM::ZQState {
public:
    explicit PlayState(Platform::DiContainer& c) : ZQState(c.Resolve<SM::ZQStatesManager>()), windows(c) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        return windows.Resolve<Corvalis::States::IGameWindows>().ReplaceTopAsync(
            Corvalis::States::GameWindow::Match);
    }

private:
    Platform::DiContainer& windows;
};
class ResultState final : public SM::ZQState {
public:
    explicit ResultState(Platform::DiContainer& c) : ZQState(c.Resolve<SM::ZQStatesManager>()), windows(c) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        // The reward event is default-constructed, so the result window opens without values from
        // a collected reward.
        RewardEvent reward;
        return windows.Resolve<Corvalis::States::IGameWindows>().ReplaceTopWithMatchResultAsync(reward);
    }

private:
    Platform::DiContainer& windows;
};

// The scripted driver: the tier's match starts the search; the match flow's
// states are the road's (the unload goes straight back to the menu).
class ScriptedDriver final : public UI::ITierMatchStarter, public Corvalis::Match::IMatchFlowStates {
public:
    // Binds to the fixture's pointer variable, not to its value. The driver is built while that
    // pointer is still null and sees the manager once the fixture's constructor assigns it, so no
    // transition may be requested before then.
    explicit ScriptedDriver(SM::ZQStatesManager*& states) : states(states) {}
    void StartMatch(const std::shared_ptr<const UI::CorvaTierCardData>& card) override {
        // The card is kept before the transition so that the test can hand the same tier on to the
        // search and result fakes.
        started = card;
        TransitionTo(Corvalis::Match::MatchFlowState::Matchmaking);
    }
    void TransitionTo(Corvalis::Match::MatchFlowState state) override {
        using Corvalis::Match::MatchFlowState;
        // Only these three flow states cause a transition; any other value is ignored without an
        // error.
        if (state == MatchFlowState::Matchmaking) states->TransitionTo<SearchState>();
        if (state == MatchFlowState::MatchResult) states->TransitionTo<ResultState>();
        if (state == MatchFlowState::MatchUnload) states->TransitionTo<RoadMenuState>();
    }
    // Every flow state is reported as inactive, whatever the state machine is doing.
    [[nodiscard]] bool IsActive(Corvalis::Match::MatchFlowState) const override { return false; }
    std::shared_ptr<const UI::CorvaTierCardData> started;

private:
    SM::ZQStatesManager*& states;
};

// Stands in for the finished match behind the result window: fixed outcome, fixed local player,
// and exits that go straight to the road's states.
class RoadResultMatch final : public UI::IMatchResultMatch {
public:
    explicit RoadResultMatch(SM::ZQStatesManager*& states) : states(states) {}
    std::optional<UI::MatchResultOutcome> LastOutcome() const override {
        // The leading 0 is the same value that LocalPlayerId() returns, and the pair 2, 1 is the
        // same on every call. Changing one of the two zeros alone changes how the outcome relates
        // to the local player.
        return UI::MatchResultOutcome{0, {2, 1}};
    }
    std::int32_t LocalPlayerId() const override { return 0; }
    const Corvalis::Services::ProfileData* OpponentProfile() const override { return nullptr; }
    // Null until the test copies in the started card's tier, which it does before the result state
    // is entered.
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> Tier() const override { return tier; }
    bool CanPayEntryFee(const Corvalis::Configuration::TierInfoEntity&) const override { return true; }
    void TransitionMatchToMainMenu() override { states->TransitionTo<RoadMenuState>(); }
    // The flag is ignored: both values start a new search.
    void TransitionToMatchMaking(bool) override { states->TransitionTo<SearchState>(); }
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> tier;

private:
    SM::ZQStatesManager*& states;
};

// No character selected.
class RoadNoUserSettings final : public Corvalis::Characters::IUserSettings {
public:
    std::string GetUserSetting(const std::string&) override { return {}; }
    void SetUserSetting(const std::string&, const std::string&, bool) override {}
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
};

// Money never blocks the road: every check succeeds, every product amounts to 1000000 and every
// transaction costs 0.
class RichWallet final : public UI::ITierSelectorWallet {
public:
    // The two output parameters are left as the caller passed them.
    bool HasEnoughCurrency(const std::string&, std::string&, std::int64_t&) const override { return true; }
    void SendNotEnoughCurrencyEvent(const std::string&, std::int64_t) override {}
    std::int64_t GetProductAmountInWallet(const std::string&) const override { return 1000000; }
    std::int64_t GetTransactionCostProductAmount(const std::string&, const std::string&) const override {
        return 0;
    }
};

class NoPromotions final : public Corvalis::States::IPromotionEvents {
public:
    void OnMenuStateEnter(const std::string&) override {}
};

// A bot match's road through the game's window manager, with the bundled
// tables and the installer's window templates, over the application-state
// machine and a scripted driver, on the manual clock.
class MatchRoadTest : public ViewsTest::ViewsTest {
protected:
    // Fakes and services go in first, then the windows, then the states, and the state machine is
    // initialized only after all of them. The states resolve the manager and the windows from the
    // container, so those binds must precede their use.
    MatchRoadTest() {
        Corvalis::Characters::RegisterTierCardVisualTypes();
        Corvalis::Characters::CharacterServices characters;
        characters.UserSettings = &userSettings;
        Corvalis::Characters::CharacterServices::Install(characters);
        Platform::GameObject::Create("History")->AddComponent<Corvalis::Services::WalletHistoryManager>();
        Platform::GameObject::Create("Badges")->AddComponent<CorvaTest::FakeNotificationManager>();
        Corvalis::Match::GameManagerServices flow;
        flow.States = &driver;
        Platform::GameObject::Create("GameManager")
            ->AddComponent<Corvalis::Match::GameManager>()
            ->Construct(flow);
        // From this assignment on, the driver and the result fake can make transitions, because
        // both hold a reference to this pointer.
        states = Platform::GameObject::Create("MainStatesManager")->AddComponent<SM::ZQStatesManager>();
        auto& c = ui.Container();
        c.Bind<SM::ZQStatesManager>().FromInstance(states);
        c.Bind<Corvalis::States::IGameWindows>().FromInstance(&gameWindows);
        c.Bind<UI::IMatchMakingMatch>().FromInstance(&search);
        c.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        c.Bind<UI::MatchMakingNextState>().FromInstance(&next);
        c.Bind<UI::IResultLevelUp>().FromInstance(&levelUp);
        c.Bind<UI::ISetBreakConsumables>().FromInstance(&consumables);
        c.Bind<UI::ISetBreakMatch>().FromInstance(&setBreak);
        UI::TierSelectorServices tiers;
        tiers.Wallet = &wallet;
        tiers.Matches = &driver;
        tiers.Promotions = &promotions;
        UI::TierSelectorServices::Install(tiers);
        // The card loader gets the same profile fake as the container, so a change to its profile
        // below is meant for both users.
        UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(&profiles);
        UI::MatchResultServices::Install({&result, &random});
        UI::MenuAndResultTemplates::Register();
        UI::TierSelectorTemplates::Register();
        UI::MatchWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<UI::BackButtonHandler>()
            ->Construct(states);
        // The menu is the one state registered with true, and the test finds its window shown
        // without asking for a transition.
        setup.RegisterState<RoadMenuState>(true);
        setup.RegisterState<Corvalis::States::TierSelectorState>();
        setup.RegisterState<SearchState>();
        setup.RegisterState<PlayState>();
        setup.RegisterState<ResultState>();
        Orvex::Core::GlobalEventDispatcher::AddSubscriber<WindowEntered>(
            [this](const WindowEntered& event) {
                const auto* window = event.Window.Get();
                // An event whose window is gone is still recorded, as "window none", so it shows
                // up as a mismatch in the final comparison instead of vanishing.
                road.push_back(window != nullptr ? Name(typeid(*window)) : "window none");
            },
            this);
        profiles.profile.SetFullUsername("Ada#12");
        // A first match: no cancel offer, no engine-random draw.
        profiles.profile.SetTotalMatches(0);
        profiles.profile.Level = 1;
        Corvalis::Services::ProfileData bot;
        bot.SetFullUsername("Bot#7");
        search.opponent = bot;
        states->Initialize(&instantiator, &setup);
        // The expected road begins with the menu state's entry, so this listener has to be in
        // place before that enter is reported. The address of the list serves as the key for
        // removing it.
        states->AddEnterEventListener(&road, [this](const SM::StateEventArgs& args, SM::ZQStatesManager&) {
            if (args.State == nullptr) return;
            const SM::ZQState& state = *args.State;
            road.push_back("state " + SM::StateTypes::NameOf(typeid(state)));
        });
    }
    void TearDown() override {
        // The removal goes through the states manager, so it comes before the base teardown.
        states->RemoveEnterEventListener(&road);
        ViewsTest::TearDown();
    }
    // The installed services and the event subscription point at members of this fixture. The body
    // runs before those members are destroyed, so they are detached here and the next test starts
    // without them.
    ~MatchRoadTest() override {
        Orvex::Core::GlobalEventDispatcher::RemoveSubscriber<WindowEntered>(this);
        UI::TierSelectorServices::Reset();
        UI::MatchResultServices::Reset();
        UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(nullptr);
        Corvalis::Characters::CharacterServices::Reset();
    }
    template <class T>
    [[nodiscard]] bool In() const {
        // False as well when no state is active, since casting a null pointer gives null.
        return dynamic_cast<T*>(states->GetActiveState()) != nullptr;
    }
    template <class T>
    T* Shown() {
        return ui.Manager().GetInstanceFromType<T>();
    }
    // One frame is 0.02 s. Adding 0.5 rounds to the nearest frame, so a quotient just below a
    // whole number does not lose one: 0.96 s is 48 frames and 0.04 s is 2.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    static std::string Name(const std::type_info& type) { return std::string("window ") + type.name(); }

    CorvaTest::FakeLocalization localization{{{"Match_starts_in", "Starts in {0}"}}};
    Corvalis::Install::GameWindows gameWindows;
    CorvaTest::FakeMatchMakingMatch search;
    CorvaTest::FakeLocalProfileManager profiles;
    CorvaTest::FakeResultLevelUp levelUp;
    CorvaTest::FakeRematchRandom random;
    CorvaTest::FakeSetBreakConsumables consumables{CORVA_CONTENT_DIR};
    CorvaTest::FakeSetBreakMatch setBreak;
    CorvaTest::FakeMainMenuSeams menu;
    RoadNoUserSettings userSettings;
    RichWallet wallet;
    NoPromotions promotions;
    // Declared before the driver and the result fake, which take a reference to it in their
    // initializers.
    SM::ZQStatesManager* states = nullptr;
    ScriptedDriver driver{states};
    RoadResultMatch result{states};
    UI::MatchMakingNextState next{typeid(PlayState)};
    // Must stay above the setup and the instantiator, which are built from its container.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    SM::ZQStatesContainerManagerSetup setup{ui.Container()};
    SM::ZQStatesContainerInstantiator instantiator{ui.Container()};
    std::vector<std::string> road;
};

TEST_F(MatchRoadTest, ABotMatchGoesFromTheMainMenuThroughTheTierSelectorAndTheMatchBackToTheMenu) {
    ASSERT_TRUE(FramesUntil([&] { return Shown<UI::MainMenuWindow>() != nullptr; }, 20));
    ASSERT_TRUE(ui.PumpUntilIdle());
    // Main menu, play: the tier selector.
    ASSERT_TRUE(ui.Click(Shown<UI::MainMenuWindow>()->PlayButton()->Button()));
    ASSERT_TRUE(FramesUntil([&] { return Shown<UI::TierSelectorWindow>() != nullptr; }, 20));
    ASSERT_TRUE(ui.PumpUntilIdle());
    // Start: the selected tier's match, the search.
    ASSERT_TRUE(FramesUntil(
        [&] { return Shown<UI::TierSelectorWindow>()->PlayButton()->Button()->Interactable(); }, 60));
    ASSERT_TRUE(ui.Click(Shown<UI::TierSelectorWindow>()->PlayButton()->Button()));
    // Checked right after the click with no frames in between, so the click itself must have
    // reached StartMatch.
    ASSERT_NE(driver.started, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Shown<UI::MatchMakingWindow>() != nullptr; }, 20));
    ASSERT_TRUE(ui.PumpUntilIdle());
    UI::MatchMakingWindow* searching = Shown<UI::MatchMakingWindow>();
    // The search and result fakes both receive the tier that was really started, before the
    // opponent event and the result window.
    auto tier = std::make_shared<Corvalis::Match::CorvaTierCardData>();
    tier->TierInfoEntity = driver.started->TierInfoEntity();
    search.match.CorvaTierCardData = tier;
    result.tier = driver.started->TierInfoEntity();
    Seconds(0.6);
    // The opponent: the countdown texts one second apart, then the match state 1.25 s after the last.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::OpponentFound{});
    ASSERT_TRUE(
        FramesUntil([&] { return searching->matchStartCountdownText->GetText() == "Starts in 3"; }, 3));
    EXPECT_TRUE(searching->opponentProfileDisplay->GetGameObject()->ActiveInHierarchy());
    // The bot's full name is "Bot#7"; the display shows only the part before the hash.
    EXPECT_EQ(searching->opponentProfileDisplay->username->GetText(), "Bot");
    for (const char* text : {"Starts in 3", "Starts in 2", "Starts in 1"}) {
        // Each text is checked 0.96 s into its second, then 0.04 s completes it. A text that
        // changes early fails here, and one that changes late fails at the next check.
        Seconds(0.96);
        EXPECT_EQ(searching->matchStartCountdownText->GetText(), text);
        Seconds(0.04);
    }
    Frames(1);
    // With the single frame before it, this makes 1.22 s, just short of 1.25 s, so the play state
    // must not be active yet. The following wait allows 10 more frames, up to 1.42 s.
    Seconds(1.2);
    EXPECT_FALSE(In<PlayState>());
    ASSERT_TRUE(FramesUntil([&] { return In<PlayState>(); }, 10));
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The match and its background; a set break over them, closed at its end.
    EXPECT_TRUE(Window::Match()->IsOpen());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    // The test opens the set break itself, which puts its window entry between the play and result
    // states in the road.
    ASSERT_TRUE(ui.Open(*Window::SetBreak()));
    ASSERT_TRUE(ui.Settle(Window::SetBreak()->ExitTopAsync()));
    // The end: the result window; home: the main menu again.
    driver.TransitionTo(Corvalis::Match::MatchFlowState::MatchResult);
    ASSERT_TRUE(FramesUntil([&] { return Shown<UI::MatchResultWindow>() != nullptr; }, 20));
    ASSERT_TRUE(ui.PumpUntilIdle());
    UI::MatchResultWindow* results = Shown<UI::MatchResultWindow>();
    // The home button may take up to 600 frames, or 12 s of manual time, to become clickable.
    ASSERT_TRUE(FramesUntil([&] { return results->homeButton->Interactable(); }, 600));
    ASSERT_TRUE(ui.Click(results->homeButton.Get()));
    // Both conditions are needed, because the state opens its window through a task and can be
    // active before the window is open.
    ASSERT_TRUE(FramesUntil([&] { return In<RoadMenuState>() && Window::MainMenu()->IsOpen(); }, 60));
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The whole list must match, so an extra, missing or reordered entry fails. The tier selector,
    // search and match windows leave no entry of their own; the earlier Shown and IsOpen checks
    // cover them. Window names come from the same helper as the recorded ones, which keeps the
    // comparison independent of how typeid spells them.
    EXPECT_EQ(road, (std::vector<std::string>{
                        "state RoadMenuState",
                        Name(typeid(UI::MainMenuWindow)),
                        "state TierSelectorState",
                        "state SearchState",
                        "state PlayState",
                        Name(typeid(UI::SetBreakWindow)),
                        "state ResultState",
                        Name(typeid(UI::MatchResultWindow)),
                        "state RoadMenuState",
                        Name(typeid(UI::MainMenuWindow)),
                    }));
}

}  // namespace
