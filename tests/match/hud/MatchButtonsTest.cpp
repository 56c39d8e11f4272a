/*
 * Presses the on-screen match buttons with simulated fingers and checks what comes out: the
 * direction held in the controller, a buffered ability press, feedback effects, a cancelled search
 * and a speech bubble. Fingers, controller, effect log and fake driver come from the shared
 * controls fixture. The movement and ability fixtures fill in a button's public fields and then
 * run one frame, so the button starts with them set. Ability state has to be in the match state
 * before the ability button is made, because the button judges it at start; later changes reach it
 * through driver events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"

namespace {

using namespace Corvalis::Match;
using ControlsTest::MatchControlsTest;
using Platform::GameObject;
namespace Events = ::Events::Game::GameEvents;

class Movement : public MatchControlsTest {
protected:
    // Only the left button gets an image, a pressed colour and a speed effect. The right one stays
    // bare and serves as the other direction.
    Movement() {
        left = GameObject::Create("Left")->AddComponent<LeftButton>();
        right = GameObject::Create("Right")->AddComponent<RightButton>();
        leftImage = left->GetGameObject()->AddComponent<Platform::Image>();
        left->imagesToColor.emplace_back(leftImage);
        left->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        left->speedAbilityFeedback = effects.Make("speed");
        Frames(1);
    }
    // Reads the key the controller is gathering, not the buttons, so the tests see the combined
    // result of both. Both directions at once would read "LR".
    [[nodiscard]] std::string Held() const {
        const InputKey& key = controller->PendingKey();
        return std::string(key.Left ? "L" : "") + (key.Right ? "R" : "");
    }

    LeftButton* left = nullptr;
    RightButton* right = nullptr;
    Platform::Image* leftImage = nullptr;
};

TEST_F(Movement, AFingerSlidingAcrossReleasesOneAndPressesTheOther) {
    finger.PressOn(left->GetGameObject());
    EXPECT_EQ(Held(), "L");
    EXPECT_EQ(leftImage->GetColor(), left->colors.pressedColor) << "its own images take the look";
    // The finger never lifts here, so the left button has to let go because the finger left it,
    // and the right one has to start without a fresh press.
    finger.MoveTo(right->GetGameObject());
    EXPECT_EQ(Held(), "R");
    EXPECT_EQ(leftImage->GetColor(), left->colors.normalColor);
    finger.Release();
    EXPECT_EQ(Held(), "");
}

TEST_F(Movement, LiftingOneFingerKeepsTheOtherDirectionHeld) {
    finger.PressOn(left->GetGameObject());
    // With both fingers down the result is "R", not "LR": the later direction replaces the earlier
    // one.
    secondFinger.PressOn(right->GetGameObject());
    EXPECT_EQ(Held(), "R");
    // Left was already replaced, so lifting its finger must not clear the direction that right now
    // holds.
    finger.Release();
    EXPECT_EQ(Held(), "R");
    left->SetInteractable(false);
    EXPECT_EQ(Held(), "R") << "disabling left lets go of left only";
    // The second finger is still down at this point, so the direction is cleared by the disabling
    // alone.
    right->SetInteractable(false);
    EXPECT_EQ(Held(), "") << "a held direction cannot outlive its button being disabled";
}

TEST_F(Movement, SpeedAbilityOfItsPlayerShowsTheFeedback) {
    // Three abilities that differ in one respect each: the wrong player, the wrong ability, and
    // the one that matches both and may start the effect.
    auto other = std::make_shared<AbilitySystem::AbilityState>(1, SpeedId, 1);
    auto smash = std::make_shared<AbilitySystem::AbilityState>(0, SmashId, 1);
    auto speed = std::make_shared<AbilitySystem::AbilityState>(0, SpeedId, 1);
    driver.GameEvents().Publish(Events::AbilityEnabled(other));
    driver.GameEvents().Publish(Events::AbilityEnabled(smash));
    EXPECT_TRUE(effects.entries.empty());
    driver.GameEvents().Publish(Events::AbilityEnabled(speed));
    driver.GameEvents().Publish(Events::AbilityDisabled(speed));
    EXPECT_EQ(effects.entries, (std::vector<std::string>{"speed play", "speed stop"}));
    GameObject::Destroy(left->GetGameObject());
    // The frame after Destroy lets the removal finish before the event is published again. The
    // count then stays at the single play from before.
    Frames(1);
    driver.GameEvents().Publish(Events::AbilityEnabled(speed));
    EXPECT_EQ(effects.Plays("speed"), 1) << "destroyed, it no longer listens";
}

class AbilityButton : public MatchControlsTest {
protected:
    // Call SetAbility first: the frame run here is when the button looks at the ability and may
    // already play the charged effect.
    AbilityActionButton* Make(int playerId) {
        auto* button = GameObject::Create("Ability")->AddComponent<AbilityActionButton>();
        button->playerId = playerId;
        button->abilityChargedFeedback = effects.Make("charged");
        button->abilityEnabledFeedback = effects.Make("enabled");
        Frames(1);
        return button;
    }
};

TEST_F(AbilityButton, UsableOnlyWhenIdleChargedAndFull) {
    // Each of the last three rows breaks one condition. The bar at 99 shows that nearly full is
    // not enough, even with two charges left. The row without charges still expects the charged
    // effect, since that depends on the bar and on being idle, not on the charges.
    struct Case {
        const char* name;
        int charges;
        int bar;
        bool active;
        bool interactable;
    } cases[] = {
        {"full, idle, a charge", 1, 100, false, true},
        {"active", 1, 100, true, false},
        {"no charge left", 0, 100, false, false},
        {"bar below full", 2, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAbility(0, SpeedId, c.charges, c.bar, c.active);
        // Cleared before the button is made, so the plays counted below belong to this row.
        effects.entries.clear();
        auto* button = Make(0);
        EXPECT_EQ(button->Interactable(), c.interactable);
        EXPECT_EQ(effects.Plays("charged"), c.bar == 100 && !c.active ? 1 : 0)
            << "a full idle bar at start counts as a completed charge";
        // Removed before the next row, so that an old button cannot add its own effects to the
        // shared log.
        GameObject::Destroy(button->GetGameObject());
        Frames(1);
    }
}

TEST_F(AbilityButton, ChargeEnableAndDisableEventsFollowTheOwnAbility) {
    auto state = SetAbility(0, SpeedId, 1, 40);
    auto* button = Make(0);
    EXPECT_FALSE(button->Interactable());
    // The shared state is changed before each event, because the button judges the state as it
    // stands when the event arrives.
    state->BarState.Current = state->BarState.Maximum();
    driver.GameEvents().Publish(Events::AbilityCharged(state));
    EXPECT_TRUE(button->Interactable());
    state->IsActive = true;
    driver.GameEvents().Publish(Events::AbilityEnabled(state));
    EXPECT_FALSE(button->Interactable());
    state->IsActive = false;
    // The bar is still full and the ability idle again, so the missing charge is the only thing
    // that keeps the button disabled.
    state->NumberOfCharges = 0;
    driver.GameEvents().Publish(Events::AbilityDisabled(state));
    EXPECT_FALSE(button->Interactable());
    // The order matters as well as the content: the charged effect is stopped only after the
    // enabled one has started.
    EXPECT_EQ(effects.entries,
              (std::vector<std::string>{"charged play", "enabled play", "charged stop", "enabled stop"}));
}

TEST_F(AbilityButton, WatchingPlayerTwoIsStillJudgedByPlayerOne) {
    SetAbility(0, SpeedId, 1, 100);
    // Player two has no charge and a bar at 10, so a button judged by its own player would be
    // disabled. That it is usable both before and after the event shows whose ability decides.
    auto two = SetAbility(1, SmashId, 0, 10);
    auto* button = Make(1);
    EXPECT_TRUE(button->Interactable()) << "player one's full, charged, idle ability";
    EXPECT_EQ(effects.Plays("charged"), 0) << "the charge Refresh builds is player one's, not watched";
    // The event alone plays the effect for the watched player, although that player's bar is
    // nowhere near full.
    driver.GameEvents().Publish(Events::AbilityCharged(two));
    EXPECT_EQ(effects.Plays("charged"), 1);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(AbilityButton, APressBuffersTheAbilityForTheController) {
    SetAbility(0, SpeedId, 1, 100);
    auto* button = Make(0);
    finger.Tap(*button->GetGameObject());
    // The tap only buffers the press. The key reaches the sink at the next fixed update, so the
    // sink is installed before that call.
    ASSERT_EQ(controller->BufferedCount(), 1U);
    std::shared_ptr<InputKey> handed;
    controller->KeySink = [&](const std::shared_ptr<InputKey>& key) { handed = key; };
    controller->OnFixedUpdateStarting(Current(), 0);
    ASSERT_NE(handed, nullptr);
    EXPECT_TRUE(handed->Ability);
}

// Writes into the caller's log by reference, so the log must outlive the window.
class RecordingMatchMakingWindow final : public IMatchMakingWindow {
public:
    explicit RecordingMatchMakingWindow(std::vector<std::string>& log) : log(log) {}
    void ForceCancelMatchmaking() override { log.push_back("force cancel"); }

private:
    std::vector<std::string>& log;
};

TEST_F(MatchControlsTest, CancelPublishesTheCancelBeforeTheWindowsRoutine) {
    GameObject::Create("Game")->AddComponent<GameManager>();
    // The subscriber and the window share one log, which makes the order of the two calls visible.
    std::vector<std::string> log;
    RecordingMatchMakingWindow window(log);
    auto cancelled =
        Orvex::Core::GlobalEventDispatcher::Subscribe<::Events::Global::GlobalEvents::MatchMakingCancelled>(
            [&](const auto&) { log.push_back("cancelled"); });
    auto* button = GameObject::Create("Cancel")->AddComponent<CancelMatchMakingOnClick>();
    button->matchMakingWindow = &window;
    finger.Tap(*button->GetGameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "force cancel"}));
}

// A hint button and the bubble it shows.
struct BubbleButton {
    Platform::Animator* animator = nullptr;
    ShowSpeechBubbleOnClick* button = nullptr;
    // A null state, meaning that nothing has been played yet, reads as an empty string and so
    // matches neither bubble state.
    [[nodiscard]] std::string State() const {
        return animator->CurrentState() != nullptr ? *animator->CurrentState() : "";
    }
};

// The animator is added before the bubble on the same node, and the hint button reaches the bubble
// through a handle. The returned pointers are views: the struct does not own the components.
BubbleButton MakeBubbleButton() {
    auto* bubbleNode = GameObject::Create("Bubble");
    BubbleButton hint;
    hint.animator = bubbleNode->AddComponent<Platform::Animator>();
    bubbleNode->AddComponent<SpeechBubble>();
    hint.button = GameObject::Create("Hint")->AddComponent<ShowSpeechBubbleOnClick>();
    hint.button->speechBubble = Platform::Handle<SpeechBubble>(bubbleNode->GetComponent<SpeechBubble>());
    return hint;
}

TEST_F(MatchControlsTest, BubbleButtonShowsItsBubbleForFiveSeconds) {
    const BubbleButton hint = MakeBubbleButton();
    // The finger goes down in one frame and lifts in a later one, so the
    // bubble does not take the press that opened it as a tap to close.
    finger.PressOn(hint.button->GetGameObject());
    Frames(1);
    finger.Release();
    EXPECT_EQ(hint.State(), SpeechBubble::AppearState);
    Frames(248);  // 4.96 s
    EXPECT_EQ(hint.State(), SpeechBubble::AppearState);
    // Takes the count to 251 frames, or 5.02 s, just past the five seconds.
    Frames(3);
    EXPECT_EQ(hint.State(), SpeechBubble::DisappearState);
}

// A tap in one go, its press and its click in the same frame: the bubble
// the click shows stays; the next tap anywhere closes it.
TEST_F(MatchControlsTest, BubbleButtonTappedInOneGoKeepsItsBubbleUntilTheNextTap) {
    const BubbleButton hint = MakeBubbleButton();
    finger.Tap(*hint.button->GetGameObject());
    Frames(1);
    EXPECT_EQ(hint.State(), SpeechBubble::AppearState);
    // One second is well short of the five-second limit, so the closing below can only come from
    // the new press.
    Frames(50);
    EXPECT_EQ(hint.State(), SpeechBubble::AppearState);
    Platform::Input::PressMouseButton(0);
    Frames(1);
    EXPECT_EQ(hint.State(), SpeechBubble::DisappearState);
}

}  // namespace
