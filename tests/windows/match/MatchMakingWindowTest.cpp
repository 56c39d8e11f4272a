/*
 * Drives the matchmaking window through a search on a hand-stepped clock and checks what it shows,
 * and when, up to the hand-over to the next application state. The fixture owns a scripted match,
 * profile and random source, binds or installs them before the window opens, and runs a small
 * state machine beside it. A test first sets these inputs, then opens the window, publishes
 * opponent or connection events through the global dispatcher, steps frames and reads the window's
 * fields. Delays are counted in frames, so the order of setting, opening, publishing and stepping
 * decides the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterServices.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/results/FlyingReward.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchMakingSeams.h"
#include "support/GameWindowHarness.h"
#include "tables/GameTables.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/UIType.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/CurrencyAnimator.h"
#include "windows/match/MatchMakingWindow.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::UI::MatchMakingWindow;
using Corvalis::UI::MatchWindowTemplates;
using Corvalis::UI::Window;
namespace MatchEvents = Orvex::Corvalis::Events::Match;

// Its one job is to differ from MatchState, so that InMatchState can tell the time before the
// hand-over from the time after it.
class MenuState final : public Orvex::StatesManager::ZQState {
public:
    explicit MenuState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};
class MatchState final : public Orvex::StatesManager::ZQState {
public:
    explicit MatchState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};

// The engine's random numbers at one point of every range.
class FixedRandom final : public Platform::IRandomSource {
public:
    // 0 picks the low end of a float range and 1 the high end: for 0.5 to 1.5, fraction 1 gives
    // 0.5 + 1 × 1.0 = 1.5. Set it before opening the window whose delay it should decide.
    float fraction = 0;
    void InitState(std::int32_t) override {}
    float Value() override { return fraction; }
    float Range(float min, float max) override { return min + fraction * (max - min); }
    // Integer ranges ignore fraction, so a test that moves a delay does not change integer picks
    // as well.
    std::int32_t Range(std::int32_t min, std::int32_t) override { return min; }
};

// A window of the full-screen layer, under the matchmaking (as the tier
// selector is).
class BelowWindow final : public Orvex::UI::UIFoundationComponent {};

// No character selected.
class NoUserSettings final : public Corvalis::Characters::IUserSettings {
public:
    std::string GetUserSetting(const std::string&) override { return {}; }
    // Writes are dropped, so nothing stored during one test can be read back later.
    void SetUserSetting(const std::string&, const std::string&, bool) override {}
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
};

// Fills the row by field name through the entity's field table. Both names have to exist there,
// because the result of Find is used at once. The id is also the localization key of the title:
// "tier_gold" is shown as "Gold Cup".
std::shared_ptr<Corvalis::Match::CorvaTierCardData> TierCard(const std::string& id, double prize) {
    auto row = std::make_shared<Corvalis::Configuration::TierInfoEntity>();
    const auto& fields = Corvalis::Configuration::TierInfoEntity::Fields();
    fields.Find("id")->SetValue(row.get(), Orvex::Core::Json::Value(id));
    fields.Find("prizeDisplayAmount")->SetValue(row.get(), Orvex::Core::Json::Value(prize));
    auto card = std::make_shared<Corvalis::Match::CorvaTierCardData>();
    card->TierInfoEntity = row;
    return card;
}

// The matchmaking window in the game's window manager on the manual clock,
// in an application-state machine whose next state is MatchState, over a
// scripted match; the player has played before and the tier is "tier_gold"
// with a prize of 40.
class MatchMakingTest : public CorvaTest::CoreTest {
protected:
    // Frame length for the prize count, whose step per frame depends on the frame time.
    static constexpr double Sixtieth = 1.0 / 60;

    // Order matters here: the random source and character services are in place before any window
    // exists, the bindings come before the harness is initialized, and the state machine is
    // initialized after both states are registered. The profile and match data set at the end are
    // defaults that a test may overwrite before Open.
    MatchMakingTest() {
        GetEngine().SetRandomSource(&random);
        Corvalis::Characters::CharacterServices characters;
        characters.UserSettings = &userSettings;
        Corvalis::Characters::CharacterServices::Install(characters);
        // The game object holds the component; the fixture keeps a plain pointer for its queries
        // and never deletes it.
        states = Platform::GameObject::Create("MainStatesManager")
                     ->AddComponent<Orvex::StatesManager::ZQStatesManager>();
        ui.Container().Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(states);
        ui.Container().Bind<Corvalis::UI::IMatchMakingMatch>().FromInstance(&match);
        ui.Container().Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        ui.Container().Bind<Corvalis::UI::MatchMakingNextState>().FromInstance(&next);
        statesSetup.RegisterState<MenuState>(true);
        statesSetup.RegisterState<MatchState>();
        states->Initialize(&statesInstantiator, &statesSetup);
        MatchWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Register<BelowWindow>(Corvalis::UI::GameUILayers::Window);
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(states);
        // Frames run until the machine reports an active state, so that no test starts before
        // there is one.
        FramesUntil([this] { return states->GetActiveState() != nullptr; });
        // A count above zero is needed for the cancel offer; with 0 the offer never comes.
        profiles.profile.SetTotalMatches(3);
        // The part from "#" on lets tests tell the short name from the full one: "Ada#12" has to
        // come out as "Ada".
        profiles.profile.SetFullUsername("Ada#12");
        match.match.CorvaTierCardData = TierCard("tier_gold", 40);
        Corvalis::Services::ProfileData bot;
        bot.SetFullUsername("Bot#7");
        bot.Level = 9;
        match.opponent = bot;
    }
    // The engine and the character services are process-wide and were given pointers to members of
    // this fixture. They are reset while those members still live, and before the base class tears
    // down.
    void TearDown() override {
        GetEngine().SetRandomSource(nullptr);
        Corvalis::Characters::CharacterServices::Reset();
        CoreTest::TearDown();
    }

    // Returns null and records a failure when the window does not open. The check is an EXPECT
    // because gtest's ASSERT macros need a function returning void, so the calling test keeps
    // running.
    MatchMakingWindow* Open() {
        window =
            ui.Open(*Window::MatchMaking()) ? ui.Manager().GetInstanceFromType<MatchMakingWindow>() : nullptr;
        EXPECT_NE(window, nullptr);
        return window;
    }
    static std::string Text(const Platform::Handle<Platform::TextComponentBase>& field) {
        return field.Get() != nullptr ? field->GetText() : "<none>";
    }
    // Asks the whole hierarchy: a component under a switched-off parent counts as hidden even if
    // its own object is on.
    template <class T>
    static bool Shown(const Platform::Handle<T>& component) {
        return component->GetGameObject()->ActiveInHierarchy();
    }
    bool CancelShown() const { return Shown(window->backButton); }
    bool InMatchState() const {
        return states->GetActiveState() != nullptr &&
               dynamic_cast<MatchState*>(states->GetActiveState()) != nullptr;
    }
    // Seconds of frames of 0.02 s.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // The event itself names no opponent; the profile shown afterwards is the one in
    // match.opponent.
    void OpponentFound() { Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{}); }
    static std::string AnimatorState(const MatchMakingWindow& window) {
        const std::string* state = window.animator->CurrentState();
        return state != nullptr ? *state : "";
    }

    CorvaTest::FakeLocalization localization{
        {{"Match_starts_in", "Starts in {0}"}, {"tier_gold", "Gold Cup"}}};
    FixedRandom random;
    NoUserSettings userSettings;
    CorvaTest::FakeMatchMakingMatch match;
    CorvaTest::FakeLocalProfileManager profiles;
    Corvalis::UI::MatchMakingNextState next{typeid(MatchState)};
    // Members are destroyed in reverse order: first the two state helpers that use this container,
    // then the harness, then the scripted objects bound into it. Declared above those objects, the
    // container would outlive what it points to.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Orvex::StatesManager::ZQStatesContainerManagerSetup statesSetup{ui.Container()};
    Orvex::StatesManager::ZQStatesContainerInstantiator statesInstantiator{ui.Container()};
    Orvex::StatesManager::ZQStatesManager* states = nullptr;
    MatchMakingWindow* window = nullptr;
};

// Brackets the offer by three frames on each side. With fraction 1 it is due at 1.5 s, so after 72
// frames (1.44 s) the button is still hidden and after 78 (1.56 s) it is shown. The rows without
// an offer wait 3 s, twice the longest delay.
TEST_F(MatchMakingTest, TheCancelOfferComesHalfToOneAndAHalfSecondsIntoTheSearchOfAPlayerWhoHasPlayed) {
    const struct {
        const char* name;
        std::uint32_t totalMatches;
        bool rematch;
        float fraction;
        double notYet, shown;  // seconds from the opening; shown < 0: never
    } cases[] = {
        {"earliest", 3, false, 0.0f, 0.44, 0.56},
        {"latest", 3, false, 1.0f, 1.44, 1.56},
        {"first match", 0, false, 0.0f, 3.0, -1},
        {"rematch", 3, true, 0.0f, 3.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profiles.profile.SetTotalMatches(c.totalMatches);
        match.match.IsRematch = c.rematch;
        random.fraction = c.fraction;
        Open();
        EXPECT_FALSE(CancelShown());
        Seconds(c.notYet);
        EXPECT_FALSE(CancelShown());
        if (c.shown > 0) {
            // Steps just the remainder, 0.56 - 0.44 = 0.12 s or six frames. Seconds rounds to the
            // nearest frame, so the inexact subtraction cannot lose one.
            Seconds(c.shown - c.notYet);
            EXPECT_TRUE(CancelShown());
            // The match driver no longer allows cancelling.
            Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::OnCancelAllowedTimeExpiredEvent{});
            // No frame is stepped after the event, so the button has to vanish during the publish
            // itself.
            EXPECT_FALSE(CancelShown());
        }
        // Leaving the window lets the next row measure its delay from its own opening.
        ASSERT_TRUE(ui.Settle(Window::MatchMaking()->ExitTopAsync()));
    }
}

TEST_F(MatchMakingTest, ARematchShowsTheOpponentsProfileFromTheStartAndStillCountsThreeSeconds) {
    match.match.IsRematch = true;
    Open();
    Frames(2);
    auto& opponent = *window->opponentProfileDisplay;
    EXPECT_FALSE(opponent.GetGameObject()->ActiveInHierarchy());
    // Fatal on purpose: the optional is dereferenced on the next line. The data is there two
    // frames after opening although the display is still inactive.
    ASSERT_TRUE(opponent.ProfileData().has_value());
    EXPECT_EQ(opponent.ProfileData()->ShortUsername(), "Bot");
    EXPECT_EQ(Text(window->tournamentTitle), "Gold Cup");
    EXPECT_EQ(window->localPlayerProfileDisplay->ProfileData()->ShortUsername(), "Ada");
    OpponentFound();
    ASSERT_TRUE(FramesUntil([this] { return Text(window->matchStartCountdownText) == "Starts in 3"; }, 3));
    // 148 frames end just short of the third second, so the last text still stands and the camera
    // has not moved. The next four reach 3.04 s, by which time exactly one zoom must have been
    // asked for.
    Seconds(2.96);
    EXPECT_EQ(Text(window->matchStartCountdownText), "Starts in 1");
    EXPECT_EQ(match.zooms, 0);
    Seconds(0.08);
    EXPECT_EQ(match.zooms, 1);
}

TEST_F(MatchMakingTest, CountdownTextsComeOneSecondApartAndTheMatchStateFollowsTheOutro) {
    Open();
    // At fraction 0 the cancel offer is due at 0.5 s, so the opponent is found after the offer has
    // come.
    Seconds(0.6);
    int currencyUpdates = 0;
    // Subscribed before the opponent is found, so that the single update expected below cannot be
    // missed.
    const auto counter = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
        std::string("currency_updater"),
        [&](const std::string&, const Orvex::Core::ObjectArray&) { ++currencyUpdates; });
    EXPECT_TRUE(Text(window->matchStartCountdownText).empty());
    OpponentFound();
    ASSERT_TRUE(FramesUntil([this] { return Text(window->matchStartCountdownText) == "Starts in 3"; }, 3));
    EXPECT_TRUE(window->AreClientsReady());
    EXPECT_EQ(currencyUpdates, 1);
    EXPECT_EQ(AnimatorState(*window), MatchWindowTemplates::MatchMakingPlayerMatchState);
    EXPECT_TRUE(Shown(window->opponentProfileDisplay));
    EXPECT_EQ(Text(window->opponentProfileDisplay->username), "Bot");
    EXPECT_TRUE(window->statsComparePanel->ActiveInHierarchy());
    const char* texts[] = {"Starts in 3", "Starts in 2", "Starts in 1"};
    // Each pass lasts one second, 48 + 2 frames, and reads the text two frames before it is due to
    // change. The readings fall about 0.96, 1.96 and 2.96 s after "Starts in 3" appeared.
    for (int i = 0; i < 3; ++i) {
        Seconds(0.96);
        EXPECT_EQ(Text(window->matchStartCountdownText), texts[i]);
        Seconds(0.04);
    }
    // The third second has ended: the outro and the camera, then 1.25 s.
    Frames(1);
    EXPECT_EQ(AnimatorState(*window), MatchWindowTemplates::MatchMakingOutroState);
    EXPECT_EQ(match.zooms, 1);
    // 60 frames stay below the 1.25 s, so no transition may even be queued yet. The ten frames
    // allowed afterwards cover the rest of the wait and the transition itself.
    Seconds(1.2);
    EXPECT_FALSE(InMatchState());
    EXPECT_EQ(states->GetTransitionsQueueCount(), 0);
    ASSERT_TRUE(FramesUntil([this] { return InMatchState(); }, 10));
}

// One window takes all rows in turn, so icons hidden by the tie must come back for the next row.
// 125.5 and 120.25 are exact in binary, which keeps rounding out of the expected texts; whole
// powers must print without a decimal point.
TEST_F(MatchMakingTest, EqualPowersHideBothIconsAndTheStrongerSideShowsTheMorePowerSprite) {
    Open();
    const struct {
        float local, opponent;
        const char *localText, *opponentText;
        bool iconsShown;
        const char *localIcon, *opponentIcon;
    } cases[] = {
        {120, 120, "120", "120", false, nullptr, nullptr},
        {125.5f, 120, "125.5", "120", true, "MorePowerIcon", "LessPowerIcon"},
        {99, 120.25f, "99", "120.25", true, "LessPowerIcon", "MorePowerIcon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localText);
        window->ShowPowerComparison(c.local, c.opponent);
        EXPECT_EQ(Text(window->playerPower), c.localText);
        EXPECT_EQ(Text(window->opponentPower), c.opponentText);
        // The opponent's icon sits on the opponent's side, shown once found.
        EXPECT_EQ(window->playerPowerIcon->GetGameObject()->ActiveSelf(), c.iconsShown);
        EXPECT_EQ(window->opponentPowerIcon->GetGameObject()->ActiveSelf(), c.iconsShown);
        // The tie row has null icon names, which must not reach the string comparisons below.
        if (!c.iconsShown) continue;
        EXPECT_EQ(window->playerPowerIcon->GetSprite()->Name(), c.localIcon);
        EXPECT_EQ(window->opponentPowerIcon->GetSprite()->Name(), c.opponentIcon);
    }
}

TEST_F(MatchMakingTest, APrizeOfFortyCountsUpInAboutOneSecondAtSixtyFramesPerSecond) {
    // A rematch: no cancel offer before the opponent.
    match.match.IsRematch = true;
    Open();
    Frames(2, Sixtieth);
    // Without the coin flight the count starts with the opponent.
    window->currencyAnimator = nullptr;
    OpponentFound();
    std::vector<std::string> shown;
    // 75 frames leave 15 beyond the 60 steps needed, so the last entry shows that the count stays
    // at 40 and does not run past it.
    for (int frame = 0; frame < 75; ++frame) {
        Frames(1, Sixtieth);
        const std::string text = Text(window->prizeText);
        if (!text.empty()) shown.push_back(text);
    }
    ASSERT_GE(shown.size(), 5u);
    // The text is the running sum cut to a whole number: 0.67, 1.33, 2.00, 2.67 and 3.33 give 0,
    // 1, 2, 2 and 3. Rounding to nearest would start with 1.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"0", "1", "2", "2", "3"}));
    const auto reached = std::find(shown.begin(), shown.end(), "40") - shown.begin();
    // Each frame adds 40 × (1/60)f = 0.6666667 to the count, one step per
    // shown text; the float sum reaches 40 in the 60th step.
    EXPECT_EQ(reached, 60 - 1);
    EXPECT_EQ(shown.back(), "40") << ::testing::PrintToString(shown);

    std::string text;
    // With nothing to count, the very first step must already return true and still write a text.
    MatchMakingWindow::PrizeCountUp zero{0, 0};
    EXPECT_TRUE(zero.Step(Sixtieth, text));
    EXPECT_EQ(text, "0");
}

TEST_F(MatchMakingTest, TheCountUpFollowsTheCoinFlightAndAMatchWithoutATierCardHidesThePrize) {
    match.match.IsRematch = true;
    // With a prize of 0 there is a single value to show, so the wait below measures the coin
    // flight and not the length of the count.
    match.match.CorvaTierCardData = TierCard("tier_gold", 0);
    Open();
    Frames(2);
    OpponentFound();
    // The flight lands, then the prize shows at once.
    ASSERT_TRUE(FramesUntil([this] { return Text(window->prizeText) == "0"; }, 200));
    const auto* coin = Corvalis::Match::FlyingRewardsCollection::GetRewardById("coin");
    ASSERT_NE(coin, nullptr);
    // The speed is held both in the reward's settings and in the animator's constant; this keeps
    // the two equal.
    EXPECT_FLOAT_EQ(coin->FlyingRewardAnimationSettings.FlyingVelocity,
                    Corvalis::UI::CurrencyAnimator::flySpeed);
    ASSERT_TRUE(ui.Settle(Window::MatchMaking()->ExitTopAsync()));

    match.match.CorvaTierCardData = nullptr;
    Open();
    Frames(2);
    window->currencyAnimator = nullptr;
    OpponentFound();
    Frames(2);
    EXPECT_FALSE(Shown(window->prizeText));
    // A match without a tier card has no title.
    EXPECT_EQ(Text(window->tournamentTitle), "");
}

TEST_F(MatchMakingTest, TheBackKeyCancelsOnlyWhileTheCancelButtonIsShown) {
    Open();
    // The press is handled, yet it must neither end the match nor close the window, because the
    // cancel button is still hidden.
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(match.ends.empty());
    EXPECT_TRUE(Window::MatchMaking()->IsOpen());
    Seconds(0.6);
    ASSERT_TRUE(CancelShown());
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(match.ends, (std::vector<std::pair<bool, bool>>{{true, false}}));
    // The window waits until the match scene is unloaded.
    Seconds(0.5);
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
    EXPECT_TRUE(Window::MatchMaking()->IsOpen());
    // This flag is what the window waits for: 0.5 s with it set changed nothing, and once it is
    // cleared the window has to close within 200 frames and leave the loading window open.
    match.sceneLoaded = false;
    ASSERT_TRUE(FramesUntil([] { return !Window::MatchMaking()->IsOpen(); }, 200));
    EXPECT_TRUE(Window::LoadingWindow()->IsOpen());
}

TEST_F(MatchMakingTest, AClosingConnectionStopsTheSearchWithoutEndingTheMatch) {
    Open();
    // 0.2 s lies before the earliest cancel offer at 0.5 s, so the connection closes in the middle
    // of that wait.
    Seconds(0.2);
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(1));
    // Comes after the stop on purpose. In a running search the first countdown text follows within
    // three frames, so 0.5 s without one shows that nobody is listening for the opponent any more.
    OpponentFound();
    Seconds(0.5);
    // The routine is stopped: no countdown.
    EXPECT_TRUE(Text(window->matchStartCountdownText).empty());
    EXPECT_TRUE(match.ends.empty());
    match.sceneLoaded = false;
    ASSERT_TRUE(FramesUntil([] { return !Window::MatchMaking()->IsOpen(); }, 200));
    EXPECT_TRUE(Window::LoadingWindow()->IsOpen());
    EXPECT_FALSE(InMatchState());
}

}  // namespace

// The search closes the window under it (the tier selector); coming from the
// tutorial match there is none, and it asks nothing (no warning of an empty
// layer).
TEST_F(MatchMakingTest, TheSearchClosesTheWindowBelowItAndAsksNothingWhenThereIsNone) {
    for (const bool below : {true, false}) {
        SCOPED_TRACE(below ? "a window below" : "none below");
        // Warnings from the fixture's setup or from the round before must not count against this
        // one.
        log.Clear();
        if (below) {
            ASSERT_TRUE(ui.Settle(ui.Manager().EnterAsync<BelowWindow>()));
            ASSERT_TRUE(ui.Manager().IsUIOpen(Orvex::UI::UIType::Of<BelowWindow>()));
        }
        Open();
        Seconds(2);
        // Window requests may still be pending after the stepped frames; they have to end before
        // the open windows are read.
        ASSERT_TRUE(ui.PumpUntilIdle());
        EXPECT_FALSE(ui.Manager().IsUIOpen(Orvex::UI::UIType::Of<BelowWindow>()));
        EXPECT_NE(ui.Manager().GetInstanceFromType<MatchMakingWindow>(), nullptr);
        // Looks for this one message inside each warning; other warnings do not fail the test.
        for (const std::string& warning : log.Texts(Platform::LogLevel::Warning)) {
            EXPECT_EQ(warning.find("List is already empty."), std::string::npos) << warning;
        }
        ASSERT_TRUE(ui.Settle(Window::MatchMaking()->ExitTopAsync()));
    }
}
