/*
 * Opens the match result window over a scripted outcome and checks its texts, buttons, avatars and
 * timers and the requests it makes to the match. The fixture installs the scripted match and binds
 * the level-up and profile, and Open replaces the top window and hands the reward to Setup. Timed
 * tests step frames of 0.02 s, so the 20 s of the automatic return are 1000 frames. The rematch
 * chance lives outside the window and carries over from one opening to the next, so the order of
 * opening, clicking and closing within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "characters/BotStatsGenerator.h"
#include "characters/view/CharacterView.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/SpeechBubble.h"
#include "match/results/ResultWindowAvatarController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Effects.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/UserProfileData.h"
#include "services/WalletHistoryManager.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/FakeCharacterModels.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchResultSeams.h"
#include "support/GameWindowHarness.h"
#include "support/LogCapture.h"
#include "support/SimulationFakes.h"
#include "windows/match/CorvaCurrencyUpdater.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::UI::MatchResultOutcome;
using Corvalis::UI::MatchResultWindow;
using Corvalis::UI::Window;
using RewardEvent = Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent;
using WindowEntered = Orvex::Corvalis::Events::Windows::OnWindowEnter;

// Level 7 is the level the pending level-up has to be triggered with. The profile is handed out by
// reference, so a later change to it is seen by whoever holds that reference.
class LocalProfile final : public Corvalis::Match::IPlayerProfileManager {
public:
    LocalProfile() {
        profile.Level = 7;
        profile.SetFullUsername("Me#1234");
    }
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

// The shop as the result window's counters enter it: the sections asked for.
class CounterShop final : public Corvalis::UI::ICurrencyShopEntry {
public:
    // Installed for exactly its own lifetime. Keep one at a time: each destructor installs null,
    // so a second shop going away would also remove the first.
    CounterShop() { Install(this); }
    ~CounterShop() override { Install(nullptr); }
    [[nodiscard]] Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId,
                                                      std::int32_t segment) override {
        // Finishes at once, so a click leaves no task pending, and records the arguments in the
        // order of the clicks.
        opened.emplace_back(displayTypeId, segment);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> opened;
};

// Holds the scripted objects as members declared before the window harness, so the harness, which
// is bound to them, is destroyed first.
class MatchResultWindowTest : public ViewsTest::ViewsTest {
protected:
    MatchResultWindowTest() {
        Platform::GameObject::Create("History")->AddComponent<Corvalis::Services::WalletHistoryManager>();
        ui.Container().Bind<Corvalis::UI::IResultLevelUp>().FromInstance(&levelUp);
        ui.Container().Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        Corvalis::UI::MenuAndResultTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        // Constructed without a state machine, since these tests run no application states; the
        // back key still has to reach the window.
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        match.random = &random;
        match.Install();
        // Player 0 wins by two sets to one unless a test sets something else. The sets are listed
        // by player id, not with the local player first.
        match.outcome = MatchResultOutcome{0, {2, 1}};
        const auto tiers = Corvalis::Characters::TierUtils::GetOrderedTiersInfo();
        // A tier is needed for the rematch button to be enabled, so the tests that click it rely
        // on this default.
        if (!tiers.empty()) match.tier = tiers.front();
        // The chance is held twice, as a tunable parameter and as the simulation's static value,
        // and both outlast a test. Accepted rematches lower it, so each test has to start from
        // 0.35 again.
        Orvex::Corvalis::Debug::GeneralParameters::RematchChance().SetValue(0.35f);
        Corvalis::Simulation::GameSettings::RematchChance = 0.35f;
        Orvex::Core::GlobalEventDispatcher::AddSubscriber<WindowEntered>(
            [this](const WindowEntered& event) {
                // Entries of other window types are left out, so entered counts how often a result
                // window was announced.
                if (dynamic_cast<MatchResultWindow*>(event.Window.Get()) != nullptr) ++entered;
            },
            this);
    }
    // Runs while the members are still alive: the profile buttons drop their reference to
    // profiles, and the subscription, whose handler writes to entered, is removed under the same
    // key it was added with.
    ~MatchResultWindowTest() override {
        Corvalis::UI::CharacterProfileButton::ForgetManager(&profiles);
        Orvex::Core::GlobalEventDispatcher::RemoveSubscriber<WindowEntered>(this);
    }

    // The reward is captured by value, so the callback does not depend on the parameter's
    // lifetime. A failed opening is recorded but not fatal, because the function returns a value;
    // callers that want to stop check the pointer themselves.
    MatchResultWindow* Open(RewardEvent reward = RewardEvent{}) {
        auto request =
            Window::ReplaceTopAsyncWithParameters<MatchResultWindow>([reward](MatchResultWindow* window) {
                if (window != nullptr) window->Setup(reward);
                return Platform::Task<void>::CompletedTask();
            });
        EXPECT_TRUE(ui.Settle(request));
        auto* window = ui.Manager().GetInstanceFromType<MatchResultWindow>();
        EXPECT_NE(window, nullptr);
        return window;
    }
    // A failure in here leaves just this function, as gtest's ASSERT returns from the enclosing
    // function; the test goes on.
    void Close() { ASSERT_TRUE(ui.Settle(Window::MatchResult()->ExitTopAsync())); }
    static std::string Text(const Platform::Handle<Platform::TextComponentBase>& field) {
        return field->GetText();
    }
    // Reads the header's own flag, not the hierarchy, so a hidden avatar would not change the
    // answer.
    static bool HeaderShown(const Platform::Handle<Corvalis::Match::ResultWindowAvatarController>& avatar) {
        return avatar->HeaderRoot()->ActiveSelf();
    }
    // The order is home, coins, gems, rematch; {true, false, false, false} therefore means that
    // home alone can be pressed.
    static std::vector<bool> Buttons(const MatchResultWindow& window) {
        return {window.homeButton->Interactable(), window.coinsButton->Interactable(),
                window.gemsButton->Interactable(), window.rematchButton->Interactable()};
    }
    // Gives an empty string while the animator has no current state, so a bubble that never played
    // compares unequal to both named states.
    static std::string BubbleState(const MatchResultWindow& window) {
        auto* animator = window.rematchDeclinedBubble->GetGameObject()->GetComponent<Platform::Animator>();
        return animator->CurrentState() != nullptr ? *animator->CurrentState() : "";
    }
    // Clicks rematch and lets the opponent answer (the scripted delay, the loading window's hide).
    void Rematch(MatchResultWindow& window, float draw) {
        // Queued before the click, so that the draw is there when the opponent answers within the
        // 30 frames (0.6 s) that follow.
        random.draws.push_back(draw);
        ASSERT_TRUE(ui.Click(window.rematchButton.Get()));
        Frames(30);
        ASSERT_TRUE(ui.PumpUntilIdle());
    }
    // Reads the simulation's value; the tunable parameter is a separate copy and is checked on its
    // own.
    static float Chance() { return Corvalis::Simulation::GameSettings::RematchChance; }

    CorvaTest::FakeLocalization localization{{{"match_result_winner", "WINNER"}}};
    CorvaTest::FakeResultMatch match;
    CorvaTest::FakeRematchRandom random;
    CorvaTest::FakeResultLevelUp levelUp;
    LocalProfile profiles;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    int entered = 0;
};

TEST_F(MatchResultWindowTest, CoinScoreAndWinnerFollowTheOutcomeWithTheLocalSetsFirst) {
    // The two holdings give the coin gain: 250 - 100 = 150, shown as "+150" after a win. A loss
    // shows "+0" although the wallet history is the same.
    Hold({{"coin", 100}});
    Hold({{"coin", 250}});
    const struct {
        std::int32_t local;
        std::int32_t winner;
        std::array<std::int32_t, 2> sets;
        const char* coins;
        const char* score;
        bool localWon;
    } cases[] = {
        {0, 0, {2, 1}, "+150", "2 - 1", true},
        {1, 0, {2, 1}, "+0", "1 - 2", false},
        {1, 1, {1, 2}, "+150", "2 - 1", true},
    };
    // The sets come by player id and are turned round for player 1: {2, 1} reads "1 - 2" when the
    // local player is 1, and {1, 2} reads "2 - 1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score + std::string(" local ") + std::to_string(c.local));
        match.localPlayerId = c.local;
        match.outcome = MatchResultOutcome{c.winner, c.sets};
        RewardEvent reward;
        reward.DeltaXp = 40;
        MatchResultWindow* window = Open(reward);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Text(window->coinText), c.coins);
        EXPECT_EQ(Text(window->scoreText), c.score);
        EXPECT_EQ(Text(window->xpText), "+40");
        EXPECT_EQ(window->IsLocalPlayerWinner(), c.localWon);
        // After a loss there are no coins to fly, so the currency animation counts as played from
        // the start. The experience animation is still to come after either outcome.
        EXPECT_EQ(window->HasPlayedCurrencyAnimations, !c.localWon);
        EXPECT_FALSE(window->HasPlayedXPAnimations);
        EXPECT_EQ(window->localPlayerConfetti->IsPlaying(), c.localWon);
        EXPECT_EQ(window->opponentPlayerConfetti->IsPlaying(), !c.localWon);
        EXPECT_EQ(HeaderShown(window->localAvatar), c.localWon);
        EXPECT_EQ(HeaderShown(window->opponentAvatar), !c.localWon);
        // The local header carries the text even after a loss; its root being off is what hides
        // it.
        EXPECT_EQ(window->localAvatar->Header()->GetText(), "WINNER");
        Close();
    }
}

// The counters and the results HUD of the window's template: after a local
// win the coin counter shows the coins before the match and counts up to
// the wallet's once the panel's entry animation lets the coins fly; after a
// loss it shows the wallet's at once and the experience flight ends with
// the counters' plus buttons shown. Each counter and plus button opens the
// shop at its product's section.
TEST_F(MatchResultWindowTest, TheResultsHudCountsTheCoinsUpAfterAWinAndTheCountersOpenTheShop) {
    // The constants source and the configuration are process-wide and are installed before the
    // first window of this test opens.
    Corvalis::Simulation::IMatchConstantsSource::Install(
        &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
    CorvaTest::FakeGameplayConfiguration configuration;
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(&configuration);
    CorvaTest::FakeMatchDriver driver;
    CounterShop shop;
    Hold({{"coin", 100}});
    Hold({{"coin", 250}});
    // A winner's coins count up from before the match; after either outcome
    // the experience flies and the plus buttons show once it has landed.
    const struct {
        std::int32_t winner;
        std::int64_t shownFirst;
    } cases[] = {{0, 100}, {1, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winner);
        GameState state = CorvaTest::MakeMatchState();
        // The winner is written both to the match state and to the outcome, so that the two
        // sources agree for whichever part of the window reads them.
        state.WinnerID = c.winner;
        driver.Prepare(state);
        match.localPlayerId = 0;
        match.outcome = MatchResultOutcome{c.winner, {2, 1}};
        MatchResultWindow* window = Open();
        ASSERT_NE(window, nullptr);
        auto* coins =
            window->coinsButton->GetGameObject()->GetComponent<Corvalis::UI::CorvaCurrencyUpdater>();
        ASSERT_NE(coins, nullptr);
        // Read before the 150 frames are stepped: after a win the counter must still stand at 100,
        // after a loss already at 250.
        EXPECT_EQ(coins->CurrencyCurrentValue(), c.shownFirst);
        Platform::GameObject* plus = window->coinsButton->GetGameObject()->FindChild("Plus");
        ASSERT_NE(plus, nullptr);
        EXPECT_FALSE(plus->ActiveSelf());
        // 3 s, enough for the flights to land. Both rows must then end the same way, at 250 with
        // the plus button shown.
        Frames(150);
        EXPECT_EQ(coins->CurrencyCurrentValue(), 250);
        EXPECT_EQ(coins->currencyText->GetText(), "250");
        EXPECT_TRUE(plus->ActiveSelf());

        // The shop is shared by both rows, so the entries of the row before are dropped first.
        shop.opened.clear();
        ASSERT_TRUE(ui.Click(window->coinsButton.Get()));
        ASSERT_TRUE(ui.Click(window->gemsButton.Get()));
        // The first pair comes from the coin counter and the second from the gem counter, in click
        // order.
        EXPECT_EQ(shop.opened, (std::vector<std::pair<std::int32_t, std::int32_t>>{{70, 0}, {80, 0}}));
        Close();
    }
    // The configuration is a local of this test, so the installed pointer is taken back before it
    // goes out of scope.
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
    Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
}

TEST_F(MatchResultWindowTest, EachAvatarShowsItsPlayersCharacterAndOnlyTheWinnersCelebrates) {
    CorvaTest::BundledSelection selection(CORVA_CONTENT_DIR);
    CorvaTest::FakeCharacterModels models;
    for (const bool localWins : {true, false}) {
        SCOPED_TRACE(localWins ? "won" : "lost");
        match.outcome = MatchResultOutcome{localWins ? 0 : 1, {2, 1}};
        // Does the work of Open by hand, because the models have to be served inside the callback:
        // entering refreshes the local view, and it needs a model by then.
        auto request =
            Window::ReplaceTopAsyncWithParameters<MatchResultWindow>([&models](MatchResultWindow* window) {
                if (window != nullptr) {
                    window->Setup(RewardEvent{});
                    models.Serve(*window->GetGameObject());
                }
                return Platform::Task<void>::CompletedTask();
            });
        ASSERT_TRUE(ui.Settle(request));
        auto* window = ui.Manager().GetInstanceFromType<MatchResultWindow>();
        ASSERT_NE(window, nullptr);
        Corvalis::Characters::CharacterView* local = window->localAvatar->CharacterView();
        Corvalis::Characters::CharacterView* opponent = window->opponentAvatar->CharacterView();
        ASSERT_NE(local, nullptr);
        ASSERT_NE(opponent, nullptr);
        // The provider's type decides whose character a view shows, so each side is checked for
        // its own type.
        EXPECT_NE(dynamic_cast<Corvalis::Characters::LocalPlayerAvatarProvider*>(local->GetAvatarProvider()),
                  nullptr);
        EXPECT_NE(
            dynamic_cast<Corvalis::Characters::OpponentPlayerAvatarProvider*>(opponent->GetAvatarProvider()),
            nullptr);
        // Entering refreshed the local view: the selected character's model, celebrating only on a win.
        ASSERT_NE(local->Animator(), nullptr);
        EXPECT_EQ(local->ModelInstance()->Name(), "Model character_ace");
        // The same character is shown in both rounds; the flag alone has to follow the outcome.
        EXPECT_EQ(local->Animator()->GetBool(MatchResultWindow::CelebrateFlag), localWins);
        Close();
    }
}

TEST_F(MatchResultWindowTest, MatchWithoutATierHasNoTitleAndNoRematch) {
    match.tier = nullptr;
    // The tier is cleared before opening. The title must be empty, and not keep a text from the
    // template.
    MatchResultWindow* window = Open();
    EXPECT_EQ(Text(window->tierName), "");
    // Without a tier there is no fee to pay: no rematch.
    EXPECT_FALSE(window->rematchButton->Interactable());
}

TEST_F(MatchResultWindowTest, PrizeRoadPanelShowsOnlyWithPoints) {
    for (const auto& [points, shown, text] :
         std::vector<std::tuple<std::uint32_t, bool, std::string>>{{0, false, "+0"}, {12, true, "+12"}}) {
        RewardEvent reward;
        reward.PrizeRoadPoints = points;
        // With 0 points the text is still written as "+0"; hiding the panel is what keeps it off
        // the screen.
        MatchResultWindow* window = Open(reward);
        EXPECT_EQ(window->prizeRoadPointsPanel->ActiveSelf(), shown) << points;
        EXPECT_EQ(Text(window->prizeRoadPointsText), text);
        Close();
    }
}

TEST_F(MatchResultWindowTest, PendingLevelUpOpensAfterTheResultAndDelaysButtonsAndTheReturn) {
    levelUp.pending = true;
    MatchResultWindow* window = Open();
    // First of two announcements: the window reports its entry now and once more when the level-up
    // closes.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(window->IsAutomaticReturnRunning());
    // Within a frame or two of 4.5 s the level-up opens, 0.5 s later the buttons come on.
    Frames(218);  // 4.36 s
    EXPECT_TRUE(levelUp.triggeredLevels.empty());
    Frames(8);  // 4.52 s
    EXPECT_EQ(levelUp.triggeredLevels, (std::vector<std::uint32_t>{7}));
    Frames(17);  // 4.86 s
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{false, false, false, false}));
    Frames(8);  // 5.02 s
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, true, true, true}));
    // The level-up window is still shown: no automatic return yet.
    Frames(1100);
    EXPECT_TRUE(match.requests.empty());
    levelUp.Close();
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(window->IsAutomaticReturnRunning());
    // Counted from the level-up's close: 995 frames are 19.9 s, and the eight that follow reach
    // 20.06 s.
    Frames(995);
    EXPECT_TRUE(match.requests.empty());
    Frames(8);
    EXPECT_EQ(match.requests, (std::vector<std::string>{"main menu"}));
}

TEST_F(MatchResultWindowTest, WithoutActionTheWindowLeavesForTheMainMenuAfterTheTimeOut) {
    MatchResultWindow* window = Open();
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(entered, 1);
    Frames(998);  // 19.96 s
    EXPECT_TRUE(match.requests.empty());
    Frames(3);
    EXPECT_EQ(match.requests, (std::vector<std::string>{"main menu"}));
}

TEST_F(MatchResultWindowTest, RematchChanceFallsByATenthToZeroAndADeclineResetsIt) {
    // Each draw lies below the chance at that moment, so it is accepted, and each acceptance takes
    // 0.1 off: 0.35, 0.25, 0.15, 0.05. The last would give -0.05 and has to stop at 0. The rows
    // build on each other and cannot be reordered.
    const struct {
        float draw;
        float chanceAfter;
    } accepted[] = {{0.2f, 0.25f}, {0.2f, 0.15f}, {0.1f, 0.05f}, {0.01f, 0.0f}};
    for (const auto& step : accepted) {
        MatchResultWindow* window = Open();
        random.delays.push_back(0.5f);
        ASSERT_TRUE(ui.Click(window->rematchButton.Get()));
        // The loading window while the opponent answers, and the automatic return stopped.
        EXPECT_TRUE(Window::LoadingWindow()->IsOpen());
        EXPECT_FALSE(window->IsAutomaticReturnRunning());
        // May follow the click, since the answer is drawn only after the 0.5 s delay, 25 frames;
        // the 30 frames below go past it.
        random.draws.push_back(step.draw);
        Frames(30);
        ASSERT_TRUE(ui.PumpUntilIdle());
        EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
        EXPECT_NEAR(Chance(), step.chanceAfter, 1e-5);
        EXPECT_GE(Chance(), 0.0f);
        EXPECT_EQ(match.requests.back(), "rematch");
        EXPECT_EQ(Buttons(*window), (std::vector<bool>{false, false, false, false}));
        EXPECT_FALSE(window->localAvatar->GetGameObject()->ActiveSelf());
        Close();
    }
    // Chance 0: declined whatever the draw.
    match.requests.clear();
    // The chance is 0 from the last row above, so even the lowest draw, 0.0, is refused. The
    // refusal puts the chance back to 0.35 in both copies.
    MatchResultWindow* window = Open();
    Frames(500);  // 10 s of the count before the click
    Rematch(*window, 0.0f);
    EXPECT_NEAR(Chance(), 0.35f, 1e-6);
    EXPECT_FLOAT_EQ(Orvex::Corvalis::Debug::GeneralParameters::RematchChance().Value(), 0.35f);
    EXPECT_FALSE(window->rematchButton->Interactable());
    EXPECT_TRUE(window->homeButton->Interactable());
    EXPECT_EQ(BubbleState(*window), Corvalis::Match::SpeechBubble::AppearState);
    // 5 s later the bubble must have moved on to its closing state.
    Frames(250);
    EXPECT_EQ(BubbleState(*window), Corvalis::Match::SpeechBubble::DisappearState);
    // The automatic return started again from 20 s at the decline.
    Frames(700);
    EXPECT_TRUE(match.requests.empty());
    Frames(100);
    EXPECT_EQ(match.requests, (std::vector<std::string>{"main menu"}));
}

TEST_F(MatchResultWindowTest, RematchOfAWindowThatWentEndsAfterHidingTheLoadingWindow) {
    MatchResultWindow* window = Open();
    // The answer is due after 1 s, so the close below falls into the wait. A draw of 0.0 would be
    // accepted at 0.35, so an answer given by mistake would show both in the chance and in the
    // requests.
    random.delays.push_back(1.0f);
    random.draws.push_back(0.0f);
    ASSERT_TRUE(ui.Click(window->rematchButton.Get()));
    EXPECT_TRUE(Window::LoadingWindow()->IsOpen());
    // The result state's exit closes the window and drops every cached instance.
    Close();
    // Destroys the instance behind window, so the pointer must not be used from here on.
    ui.Manager().DestroyAllCachedUIInstances();
    // 1.6 s, past the 1 s delay, so the pending rematch resumes and finds its window gone. It must
    // still hide the loading window.
    Frames(80);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
    EXPECT_TRUE(match.requests.empty());
    EXPECT_NEAR(Chance(), 0.35f, 1e-6);
    EXPECT_EQ(random.draws.size(), 1u) << "no answer was drawn";
}

TEST_F(MatchResultWindowTest, BackPressesTheHomeActionEvenWhileNotInteractable) {
    levelUp.pending = true;
    MatchResultWindow* window = Open();
    // The pending level-up keeps the button off; without it the test would prove nothing about a
    // button that cannot be pressed.
    ASSERT_FALSE(window->homeButton->Interactable());
    // Created after the opening, so the capture holds what the back key causes and nothing
    // earlier.
    CorvaTest::LogCapture log;
    ASSERT_TRUE(ui.PressBack());
    // The template's home action asks the match flow's GameManager, absent here.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[ResultsScreenBackOnClick] No GameManager: the match cannot be left."));
    EXPECT_FALSE(window->homeButton->Interactable());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<MatchResultWindow>(), window);
    // A hidden home button: nothing.
    log.Clear();
    window->homeButton->GetGameObject()->SetActive(false);
    // The press still counts as handled, but the missing warning shows that the home action did
    // not run.
    ASSERT_TRUE(ui.PressBack());
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning,
                              "[ResultsScreenBackOnClick] No GameManager: the match cannot be left."));
}

TEST_F(MatchResultWindowTest, BlockLeavingMenuStopsTheReturnForGoodAndLeavesOnlyHome) {
    MatchResultWindow* window = Open();
    // Called while the return is already counting, so it has to stop a running count as well as
    // switch off the other buttons.
    window->BlockLeavingMenu();
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(window->IsAutomaticReturnRunning());
    // 30 s, well past the 20 s after which the window would otherwise leave.
    Frames(1500);
    EXPECT_TRUE(match.requests.empty());
}

TEST_F(MatchResultWindowTest, BlockedWayHomeStaysBlockedAfterTheLevelUpWindowCloses) {
    levelUp.pending = true;
    MatchResultWindow* window = Open();
    // Comes while the level-up still holds back all four buttons, so the block has to be
    // remembered until they are switched on later.
    window->BlockLeavingMenu();
    // 5.2 s, just past the 5 s at which the buttons come on after a level-up.
    Frames(260);
    levelUp.Close();
    EXPECT_EQ(entered, 2) << "the level-up's close still announces the window";
    // The buttons came on after the level-up, all but home kept off.
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, false, false, false}));
    // Closing the level-up normally starts the return; the earlier block has to win over that.
    EXPECT_FALSE(window->IsAutomaticReturnRunning());
    Frames(1500);
    EXPECT_TRUE(match.requests.empty());
}

}  // namespace
