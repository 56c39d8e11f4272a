/*
 * Feeds the tutorial's trigger listener with global and in-match events and checks its answers:
 * funnel steps sent to analytics, attempts to start a tutorial, the cancelling of a running one,
 * and the stored mark of the first consumable. An attempt shows as a call of the start condition,
 * so it can be counted even while the condition refuses. In-match events travel through the match
 * driver and need a PlayMatch first; global events go straight to the dispatcher. The listener's
 * used-consumable flag is static and outlives a fixture, so it is reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TutorialFixtures.h"
#include "TutorialGameFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "rewards/screens/GachaOpenPackWindow.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaState.h"
#include "support/FakeOstrel.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/triggers/TutorialMatchEventsListener.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/SetBreakWindow.h"

namespace TutorialTest {
namespace {

namespace TriggerEvents = Orvex::Corvalis::Events;
namespace GameEvents = ::Events::Game::GameEvents;
using Listener = T::TutorialMatchEventsListener;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Tornel::Physics::ZRFloat;

// The game with the listener on a node of its own, the analytics client
// recorded and the manager holding one tutorial whose start test counts
// the attempts (it refuses unless `mayStart`).
class Triggers : public TutorialGame {
protected:
    Triggers() {
        Listener::ResetUsedConsumable();
        Setting(Listener::UsedConsumableSetting, "0");
        std::vector<std::unique_ptr<T::ATutorialCondition>> conditions;
        auto gate = std::make_unique<SwitchCondition>(mayStart);
        // Taken before the move below hands the gate over. The pointer does not own it and must
        // not be read once TearDown has replaced the manager's tutorials.
        attempts = gate.get();
        conditions.push_back(std::move(gate));
        Manager().SetTutorials(
            {Sequence(Id::Stamina, Steps(Step("long", journal, 1000)), std::move(conditions))});
        listener = Platform::GameObject::Create("Triggers")->AddComponent<Listener>();
    }
    // The manager is a shared instance, while the step writes to this fixture's journal. The
    // running tutorial is cancelled and the list emptied here, so that nothing in the manager
    // refers to the fixture after it is gone.
    void TearDown() override {
        Manager().CancelTutorial();
        Manager().SetTutorials({});
        Listener::ResetUsedConsumable();
        TutorialGame::TearDown();
    }

    static T::TutorialManager& Manager() { return *T::TutorialManager::Instance(); }
    // The steps of the funnel the analytics client was handed, in order.
    std::vector<std::string> FunnelSteps() const {
        std::vector<std::string> steps;
        for (const auto& sent : ostrel.SentEvents()) {
            if (sent.type == "tutorial_funnel") steps.push_back(sent.json);
        }
        return steps;
    }
    // Must match the sent text character for character, as the tests compare whole strings:
    // Funnel("a") gives {"step":"a"}. The name goes in without JSON escaping.
    static std::string Funnel(const char* step) { return std::string(R"({"step":")") + step + R"("})"; }

    // The match scene (loaded once) prepares a match of the mode, which
    // then starts: only the tutorial match needs no opponent to get a state.
    void PlayMatch(M::GameMode* mode) {
        if (driver == nullptr) {
            M::MatchScene::Register();
            GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
            Frames(1);
            driver = M::MatchManager::Instance();
            // A fatal assertion leaves only this function, not the test that called it, so callers
            // check HasFatalFailure before they use the driver.
            ASSERT_NE(driver, nullptr);
        }
        auto card = std::make_shared<M::CorvaTierCardData>();
        card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
        card->GameplayTierSetting =
            Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>("tier1");
        Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            driver->StartMatchRoutine({mode, card, false}), driver);
        // Gives the start routine frames to run before Started is published by hand; the tests
        // then find the match and its event queue in place.
        Frames(3);
        GlobalEventDispatcher::Publish(TriggerEvents::Match::Started{});
    }
    // Only announces the end. The driver and its scene stay, so a later PlayMatch reuses them.
    static void EndMatch() { GlobalEventDispatcher::Publish(TriggerEvents::Match::Ended(true)); }
    void SetTotalMatches(std::uint32_t count) { profiles.profile.SetTotalMatches(count); }

    // Publishes to the match's own queue, not to the global dispatcher, and dereferences the
    // driver: call it only after a successful PlayMatch.
    template <class E>
    void Raise(const E& event) {
        driver->GameEvents().Publish(event);
    }
    // Whose change it is comes from the state inside the event. Player 0 is the local one and 1
    // the opponent throughout these tests.
    void ChangeAbility(int player) {
        Raise(GameEvents::AbilityChanged(std::make_shared<AbilitySystem::AbilityState>(player, 1, 1),
                                         ZRFloat()));
    }
    void ChangeStamina(int player) {
        Raise(GameEvents::StaminaChanged(std::make_shared<StaminaSystem::StaminaState>(player), ZRFloat()));
    }
    // A drink carries a stamina state and a snack an ability state; both name the player twice, in
    // the event and in that state, and the two must agree.
    void Drink(int player) {
        Raise(GameEvents::ConsumableDrinkUsed(1, player, "drink", "common", 1,
                                              std::make_shared<StaminaSystem::StaminaState>(player)));
    }
    void Snack(int player) {
        Raise(GameEvents::ConsumableSnackUsed(1, player, "snack", "common", 1,
                                              std::make_shared<AbilitySystem::AbilityState>(player, 1, 1)));
    }
    // Reads the saved settings rather than the listener's flag, so a test can tell a use that is
    // remembered from one that was written.
    static std::string StoredSetting() {
        return SaveData::UserSettingsData().UserSettings[Listener::UsedConsumableSetting];
    }

    CorvaTest::FakeOstrel ostrel;
    Journal journal;
    bool mayStart = false;
    SwitchCondition* attempts = nullptr;
    Listener* listener = nullptr;
};

TEST_F(Triggers, FunnelStepsOverTheFirstMatches) {
    struct Match {
        const char* name;
        bool tutorial;
        std::uint32_t countAtStart;
        std::uint32_t countAtEnd;
        std::vector<std::string> expected;
    };
    // The total at the start decides the step: with 0 a normal match counts as the first, with 1
    // as the second, and with 2 nothing is reported. The tutorial match also has a total of 0 but
    // sends only the end step.
    const std::vector<Match> matches = {
        {"tutorial match", true, 0, 0, {Funnel(Listener::FirstMatchEndsStep)}},
        {"first match",
         false,
         0,
         0,
         {Funnel(Listener::FirstMatchStartStep), Funnel(Listener::FirstMatchEndsStep)}},
        {"second match", false, 1, 1, {Funnel(Listener::SecondMatchStartsStep)}},
        {"third match", false, 2, 2, {}},
    };
    for (const Match& match : matches) {
        SCOPED_TRACE(match.name);
        // Sent events pile up over the loop, so only the new tail is compared. After the tutorial
        // match `before` is 1; the first match brings the total to 3, and entries 1 and 2 are
        // checked.
        const std::size_t before = FunnelSteps().size();
        // Has to precede PlayMatch, which publishes Started before it returns; the total for the
        // end is likewise set before EndMatch.
        SetTotalMatches(match.countAtStart);
        PlayMatch(match.tutorial ? M::GameMode::Tutorial() : M::GameMode::NormalMode());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(driver->IsTutorial(), match.tutorial);
        SetTotalMatches(match.countAtEnd);
        EndMatch();
        // Kept in a variable because FunnelSteps returns a new vector on each call, and both
        // iterators below must come from the same one.
        const std::vector<std::string> steps = FunnelSteps();
        EXPECT_EQ(std::vector<std::string>(steps.begin() + static_cast<std::ptrdiff_t>(before), steps.end()),
                  match.expected);
    }
}

// The table above looks only after a match has ended; this test stops before the end, so a step
// sent at the start cannot pass for the end's.
TEST_F(Triggers, TheTutorialMatchReportsNothingAtItsStart) {
    SetTotalMatches(0);
    PlayMatch(M::GameMode::Tutorial());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(FunnelSteps().empty());
}

// `mayStart` stays false, so each attempt is refused and no running tutorial can stand in the way
// of the next one.
TEST_F(Triggers, TheLocalPlayersChangesTryToStartATutorialDuringTheMatchOnly) {
    PlayMatch(M::GameMode::NormalMode());
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        std::function<void(int)> raise;
        int player;
        int attempts;
    };
    const auto ability = [this](int player) { ChangeAbility(player); };
    const auto stamina = [this](int player) { ChangeStamina(player); };
    for (const Case& c : {Case{"local ability", ability, 0, 1}, Case{"opponent ability", ability, 1, 0},
                          Case{"local stamina", stamina, 0, 1}, Case{"opponent stamina", stamina, 1, 0}}) {
        SCOPED_TRACE(c.name);
        const int before = attempts->calls;
        c.raise(c.player);
        EXPECT_EQ(attempts->calls - before, c.attempts);
    }
    EndMatch();
    // Read after EndMatch, so that only attempts caused by the two changes below would count.
    const int afterEnd = attempts->calls;
    ChangeAbility(0);
    ChangeStamina(0);
    EXPECT_EQ(attempts->calls, afterEnd) << "the match queue is left at the match end";
}

TEST_F(Triggers, TheTutorialWindowsAndAnOpenSlotTryToStartATutorial) {
    struct Case {
        const char* name;
        // Returns the interface all five windows share, so one loop can fire the entry of each
        // without opening it through the window manager.
        std::function<IOnWindowEnterTriggerEvent*(Platform::GameObject&)> make;
    };
    const std::vector<Case> windows = {
        {"main menu",
         [](Platform::GameObject& node) { return node.AddComponent<Corvalis::UI::MainMenuWindow>(); }},
        {"match result",
         [](Platform::GameObject& node) { return node.AddComponent<Corvalis::UI::MatchResultWindow>(); }},
        {"set break",
         [](Platform::GameObject& node) { return node.AddComponent<Corvalis::UI::SetBreakWindow>(); }},
        {"slot popup",
         [](Platform::GameObject& node) { return node.AddComponent<Corvalis::UI::GachaVictoryPackPopup>(); }},
        {"pack opening",
         [](Platform::GameObject& node) { return node.AddComponent<Corvalis::UI::GachaOpenPackWindow>(); }},
    };
    for (const Case& c : windows) {
        SCOPED_TRACE(c.name);
        const int before = attempts->calls;
        Platform::GameObject& node = *Platform::GameObject::Create(c.name);
        node.AddComponent<Platform::Canvas>();
        node.AddComponent<Platform::CanvasGroup>();
        IOnWindowEnterTriggerEvent* window = c.make(node);
        window->FireEvent();
        EXPECT_EQ(attempts->calls - before, 1);
    }
    // An entry of no window tries nothing.
    int before = attempts->calls;
    GlobalEventDispatcher::Publish(
        TriggerEvents::Windows::OnWindowEnter(Platform::Handle<IOnWindowEnterTriggerEvent>()));
    EXPECT_EQ(attempts->calls, before);

    using State = Orvex::Gacha::GachaSlotState;
    // Only Open counts as a trigger: the four states give 0, 0, 0 and 1 attempts. Each gets a slot
    // of its own, with the state set before the event is published.
    for (State state : {State::Free, State::Locked, State::Unlocking, State::Open}) {
        SCOPED_TRACE(static_cast<int>(state));
        auto slot = std::make_shared<Orvex::Gacha::GachaSlotInfo>();
        slot->GachaSlotState = state;
        before = attempts->calls;
        GlobalEventDispatcher::Publish(TriggerEvents::Gacha::SlotUpdate(slot));
        EXPECT_EQ(attempts->calls - before, state == State::Open ? 1 : 0);
    }
}

TEST_F(Triggers, EveryMatchEndCancelsTheRunningTutorial) {
    for (M::GameMode* mode : {M::GameMode::Tutorial(), M::GameMode::NormalMode()}) {
        PlayMatch(mode);
        ASSERT_FALSE(HasFatalFailure());
        // Opened only once the match is under way, so that the stamina change below is what starts
        // the tutorial.
        mayStart = true;
        ChangeStamina(0);
        ASSERT_TRUE(Manager().IsAnyTutorialPlaying());
        EndMatch();
        EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
        EXPECT_TRUE(Manager().TryStartTutorial()) << "a tutorial may start again at once";
        // The successful start just above left a tutorial running; it is cancelled and the gate
        // closed so that the second mode begins like the first.
        Manager().CancelTutorial();
        mayStart = false;
    }
}

// A reconnect tears down the scenes and windows a tutorial plays in: the
// running one ends there, without completion and without finishing its step,
// and its trigger starts it again afterwards.
TEST_F(Triggers, AReconnectEndsTheRunningTutorialAtOnce) {
    GlobalEventDispatcher::Publish(TriggerEvents::Network::OnReconnect{});
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying()) << "nothing running: nothing to end";
    mayStart = true;
    ASSERT_TRUE(Manager().TryStartTutorial());
    // Long enough for the step to write its set-up and start entries, which shows that the
    // reconnect meets a step in progress.
    Frames(5);
    ASSERT_EQ(journal, (Journal{"long setup", "long start"}));
    GlobalEventDispatcher::Publish(TriggerEvents::Network::OnReconnect{});
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    // Many more frames give a step that was still alive the chance to write a further entry.
    Frames(1100);
    EXPECT_EQ(journal, (Journal{"long setup", "long start"})) << "the step does not go on";
    // The cancelled run must not count as completed.
    EXPECT_FALSE(Completed(Id::Stamina));
    EXPECT_TRUE(Manager().TryStartTutorial()) << "it starts again when its trigger comes";
    Frames(2);
    EXPECT_EQ(journal, (Journal{"long setup", "long start", "long setup", "long start"}));
}

TEST_F(Triggers, OnlyTheLocalPlayersFirstConsumableIsRecordedLocally) {
    PlayMatch(M::GameMode::NormalMode());
    ASSERT_FALSE(HasFatalFailure());
    // The opponent goes first, while nothing is recorded yet; after a local use an unchanged
    // setting would prove nothing.
    Drink(1);
    Snack(1);
    EXPECT_EQ(StoredSetting(), "0") << "an opponent's consumable leaves the setting alone";
    EXPECT_FALSE(Listener::UsedConsumable());

    Snack(0);
    EXPECT_EQ(StoredSetting(), "1");
    EXPECT_TRUE(Listener::UsedConsumable());
    EXPECT_TRUE(SaveData::UserSettingsData().Changes().empty()) << "saved locally, not queued for the server";

    // Later ones write nothing, also in a later match.
    Setting(Listener::UsedConsumableSetting, "0");
    // With the setting put back to "0" by hand, any further write would show as "1".
    Drink(0);
    EndMatch();
    // This match starts with "0" stored, yet the snack below writes nothing: a stored "0" does not
    // take back a use the static flag already holds.
    PlayMatch(M::GameMode::NormalMode());
    ASSERT_FALSE(HasFatalFailure());
    Snack(0);
    EXPECT_EQ(StoredSetting(), "0");
}

TEST_F(Triggers, AMatchStartLoadsTheRecordedConsumable) {
    struct Case {
        const char* stored;
        bool used;
    };
    // Numbers other than zero count as used, as "7" shows, while "yes", which is no number, counts
    // as unused.
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"7", true}, Case{"yes", false}}) {
        SCOPED_TRACE(c.stored);
        // The drink of the previous round has set the static flag; without this reset it would
        // carry over and hide what the match start loads.
        Listener::ResetUsedConsumable();
        Setting(Listener::UsedConsumableSetting, c.stored);
        PlayMatch(M::GameMode::NormalMode());
        ASSERT_FALSE(HasFatalFailure());
        // Checked before the drink, which marks a use in every case.
        EXPECT_EQ(Listener::UsedConsumable(), c.used);
        Drink(0);
        // The stored "7" tells a skipped write from a repeated one, since a write would turn it
        // into "1"; "0" and "yes" do become "1".
        EXPECT_EQ(StoredSetting(), c.used ? c.stored : "1") << "a recorded use is not written again";
        EndMatch();
    }
}

}  // namespace
}  // namespace TutorialTest
