/*
 * Tests two kinds of speech bubble by running frames of 0.02 s and looking at their animators. The
 * info bubble is driven by triggers, closes after real time through a coroutine and then stays in
 * a closing phase for its outro. The hint bubble plays named states, counts game time, closes on a
 * primary press and makes other bubbles that are still appearing close when it is shown. Most
 * checks sit a few frames on either side of a deadline, so frame counts and durations must be
 * changed together.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/hud/HUDSpeechBubble.h"
#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"
#include "support/FakeHudServices.h"

using namespace Corvalis::Match;
using Platform::Animator;
using Platform::GameObject;

namespace {

// ---- the info bubble ------------------------------------------------------------

class InfoBubble : public CorvaTest::EngineTest {
protected:
    // The button, the bubble, the animator and the text share one node. The bubble's handles are
    // filled before the first frame, so they are in place when the bubble starts.
    InfoBubble() {
        GameObject* node = GameObject::Create("Info Bubble");
        button = node->AddComponent<Platform::Button>();
        bubble = node->AddComponent<HUDSpeechBubble>();
        bubble->bubbleAnimator = Platform::Handle<Animator>(node->AddComponent<Animator>());
        bubble->bodyText =
            Platform::Handle<Platform::TextComponentBase>(node->AddComponent<Platform::RichText>());
        Frames(1);
    }
    // Counts how often a trigger was set since the fixture was built; it does not say whether the
    // trigger is still pending. IsTriggerSet answers that.
    [[nodiscard]] int Triggers(const char* name) const {
        return bubble->bubbleAnimator.Get()->TriggerCount(Animator::StringToHash(name));
    }
    // A duration of zero or less means that the bubble has no close time of its own.
    static HUDSpeechBubbleInfo Info(float seconds, bool interactable = true) {
        HUDSpeechBubbleInfo info;
        info.BodyText = "Hint";
        info.OnScreenDuration = seconds;
        info.IsInteractable = interactable;
        return info;
    }

    // As a member it is built before the constructor's body runs, so the text is available by the
    // time the bubble is created.
    CorvaTest::FakeLocalization texts{{{"tie_break_info", "Next point wins!"}}};
    Platform::Button* button = nullptr;
    HUDSpeechBubble* bubble = nullptr;
};

TEST_F(InfoBubble, UntimedBubbleStaysUntilAPermittedTap) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        bubble->Activate(Info(seconds, false));
        // 500 frames are 10 s, far beyond the outro and the timed durations used in these tests.
        Frames(500);
        EXPECT_TRUE(bubble->IsActive());
        button->Click();  // not interactable
        Frames(5);
        EXPECT_TRUE(bubble->IsActive());
        bubble->ToggleInteraction(true);
        button->Click();
        Frames(1);
        EXPECT_FALSE(bubble->IsActive());
        EXPECT_TRUE(bubble->IsClosing());  // the outro
        // The outro takes about one second; 51 frames are 1.02 s.
        Frames(51);
        EXPECT_FALSE(bubble->IsClosing());
    }
    // One outro for each of the two durations, so the refused click triggered none.
    EXPECT_EQ(Triggers(HUDSpeechBubble::TriggerOutro), 2);
}

TEST_F(InfoBubble, TieBreakBubbleIgnoresTapsAndGoesAfterThreeSecondsOfRealTimePlusTheOutro) {
    // With game time stopped, a close that waited on scaled time would not come at all.
    Platform::Time::SetTimeScale(0);
    bubble->ActivateSpeechBubbleWithNextPointWins();
    EXPECT_TRUE(bubble->IsInNextPointWins());
    EXPECT_EQ(bubble->bodyText.Get()->GetText(), "Next point wins!");
    EXPECT_TRUE(
        bubble->bubbleAnimator.Get()->IsTriggerSet(Animator::StringToHash(HUDSpeechBubble::TriggerIntro)));
    Frames(100);
    button->Click();
    Frames(48);  // 2.96 s
    EXPECT_TRUE(bubble->IsActive());
    // 151 frames in total are 3.02 s, just past the three seconds. The click after 2 s had no
    // effect.
    Frames(3);
    EXPECT_FALSE(bubble->IsActive());
    EXPECT_FALSE(bubble->CanInteract());
    const Animator* animator = bubble->bubbleAnimator.Get();
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash(HUDSpeechBubble::TriggerOutro)));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash(HUDSpeechBubble::TriggerIntro)));
    // Brings the total to 199 frames, or 3.98 s, so the outro that began at about 3 s is still
    // running. Three more frames make 4.04 s and end it.
    Frames(48);
    EXPECT_TRUE(bubble->IsClosing());
    Frames(3);
    EXPECT_FALSE(bubble->IsClosing());
}

TEST_F(InfoBubble, ShowingAgainReplacesTheCloseAndTheOutroCallbackRunsOnce) {
    int outros = 0;
    auto info = Info(3);
    info.OutroCallback = [&] { ++outros; };
    bubble->Activate(info);
    Frames(100);                // 2 s
    bubble->Activate(Info(3));  // restarts the intro and drops the first callback
    Frames(100);                // 4 s: the first close would have run at 3 s
    EXPECT_TRUE(bubble->IsActive());
    // The second showing began at 2 s and closes at 5 s; this reaches 5.02 s.
    Frames(51);
    EXPECT_FALSE(bubble->IsActive());
    // Ends the outro of the second showing, which had no callback. A count of 0 shows that the
    // first showing's callback was not carried over.
    bubble->GetGameObject()->SendMessage("OnOutroAnimationCompleted");
    EXPECT_EQ(outros, 0);
    bubble->Activate(info);
    // Completion is reported twice, as could happen with both an animation event and a timeout.
    // The callback is given up on the first report, so the second finds nothing to run.
    bubble->OnOutroAnimationCompleted();
    bubble->OnOutroAnimationCompleted();
    EXPECT_EQ(outros, 1);
    EXPECT_EQ(Triggers(HUDSpeechBubble::TriggerIntro), 3);
}

TEST_F(InfoBubble, DestroyedBubbleStopsItsCloseRoutine) {
    // The engine may be running other coroutines, so the test compares with a baseline instead of
    // with zero.
    const std::size_t before = GetEngine().RunningCoroutineCount();
    bubble->Activate(Info(1));
    ASSERT_EQ(GetEngine().RunningCoroutineCount(), before + 1) << "the close routine";
    Platform::Object::Destroy(bubble->GetGameObject());
    // Long before the close time: the routine is stopped with the bubble,
    // not left to end after its wait.
    Frames(2);
    EXPECT_EQ(GetEngine().RunningCoroutineCount(), before) << "the close routine outlived the bubble";
    // Two more seconds go past the one-second close time, to show that nothing is started or ended
    // late.
    Frames(100);
    EXPECT_EQ(GetEngine().RunningCoroutineCount(), before);
}

// ---- hint bubbles ---------------------------------------------------------------

class HintBubbles : public CorvaTest::EngineTest {
protected:
    SpeechBubble* Make(const char* name) {
        GameObject* node = GameObject::Create(name);
        node->AddComponent<Animator>();
        return node->AddComponent<SpeechBubble>();
    }
    // The animator has no current state until something is played; that reads as an empty string,
    // which is how a test sees a bubble not yet shown.
    static std::string State(SpeechBubble* bubble) {
        const std::string* state = bubble->GetComponent<Animator>()->CurrentState();
        return state != nullptr ? *state : "";
    }
    // The number of plays reveals a state that was played again, which State cannot show because
    // the name stays the same.
    static std::size_t Played(SpeechBubble* bubble) {
        return bubble->GetComponent<Animator>()->PlayedStates().size();
    }
};

// Showing a bubble notifies the others, and a bubble reacts only while it is in its appear state.
// A second disappear would restart the animation of a bubble that is already leaving, hence the
// play count for A.
TEST_F(HintBubbles, ShowingOneClosesOnlyTheOthersStillAppearing) {
    SpeechBubble* a = Make("A");
    SpeechBubble* b = Make("B");
    SpeechBubble* c = Make("C");
    a->ShowBubble(0);
    c->ShowBubble(0);  // A was appearing: it closes
    EXPECT_EQ(State(a), SpeechBubble::DisappearState);
    EXPECT_EQ(State(c), SpeechBubble::AppearState);
    const std::size_t aPlays = Played(a);
    b->ShowBubble(0);  // A is already disappearing: left alone
    EXPECT_EQ(Played(a), aPlays);
    EXPECT_EQ(State(c), SpeechBubble::DisappearState);
    EXPECT_EQ(State(b), SpeechBubble::AppearState);  // a bubble ignores its own notification
}

TEST_F(HintBubbles, UntimedBubbleStaysUntilAnyPrimaryPressUnlessTapsAreOff) {
    SpeechBubble* tapped = Make("Tapped");
    SpeechBubble* kept = Make("Kept");
    kept->closeOnTap = false;
    tapped->ShowBubble(0);
    Frames(300);
    EXPECT_EQ(State(tapped), SpeechBubble::AppearState);
    Platform::Input::PressKey(Platform::KeyCode::Space);  // not a pointer
    Frames(1);
    EXPECT_EQ(State(tapped), SpeechBubble::AppearState);
    // The state is played directly on the animator. ShowBubble would notify the other bubble and
    // close it before the press under test.
    kept->GetComponent<Animator>()->Play(SpeechBubble::AppearState);
    Platform::Input::PressMouseButton(0);
    Frames(1);
    EXPECT_EQ(State(tapped), SpeechBubble::DisappearState);
    EXPECT_EQ(State(kept), SpeechBubble::AppearState);
}

// A press and the bubble's showing in one frame, as when the press that
// shows the bubble is dispatched before the bubble's update: the press came
// first and does not close it; a press after the showing does.
class PressAndShow final : public Platform::Component {
public:
    // The press counts and the bubble are filled in by the test while the component is unarmed, so
    // no update can use them half set.
    SpeechBubble* bubble = nullptr;
    int pressesBefore = 0;
    int pressesAfter = 0;
    bool armed = false;

protected:
    void Update() override {
        if (!armed) return;
        // Disarmed before acting, so the presses and the showing happen in a single frame and
        // later frames add none.
        armed = false;
        for (int i = 0; i < pressesBefore; ++i) Platform::Input::PressMouseButton(0);
        bubble->ShowBubble(0);
        for (int i = 0; i < pressesAfter; ++i) Platform::Input::PressMouseButton(0);
    }
};

// The bubble must tell presses apart by their order within a frame; knowing that a press happened
// in this frame is not enough. The third case has one press on each side of the showing, and the
// later one decides.
TEST_F(HintBubbles, OnlyAPressAfterTheShowingClosesTheBubble) {
    struct Case {
        const char* name;
        int pressesBefore;
        int pressesAfter;
        const char* stateAfterTheFrame;
    };
    const Case cases[] = {
        {"the showing press", 1, 0, SpeechBubble::AppearState},
        {"two presses before", 2, 0, SpeechBubble::AppearState},
        {"a press after the showing", 1, 1, SpeechBubble::DisappearState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created first, so its update runs before the bubble's.
        auto* presser = GameObject::Create("Presser")->AddComponent<PressAndShow>();
        SpeechBubble* bubble = Make("Hint");
        presser->bubble = bubble;
        presser->pressesBefore = c.pressesBefore;
        presser->pressesAfter = c.pressesAfter;
        // Lets both components start before the presser is armed, so the armed frame is an
        // ordinary update for both.
        Frames(1);
        presser->armed = true;
        Frames(1);
        EXPECT_EQ(State(bubble), c.stateAfterTheFrame);
        // A second frame would expose a press that is taken into account one frame late.
        Frames(1);
        EXPECT_EQ(State(bubble), c.stateAfterTheFrame);
        Platform::Object::Destroy(presser->GetGameObject());
        Platform::Object::Destroy(bubble->GetGameObject());
        Frames(1);
    }
}

TEST_F(HintBubbles, APressBetweenFramesBeforeTheShowingLeavesTheBubbleOpen) {
    SpeechBubble* bubble = Make("Hint");
    Frames(1);
    // Both between frames: the press counts for the next frame.
    Platform::Input::PressMouseButton(0);
    bubble->ShowBubble(0);
    // If the bubble merely asked whether a press happened in this frame, it would close here,
    // since the earlier press is reported now.
    Frames(1);
    EXPECT_EQ(State(bubble), SpeechBubble::AppearState);
    Platform::Input::PressMouseButton(0);
    Frames(1);
    EXPECT_EQ(State(bubble), SpeechBubble::DisappearState);
}

TEST_F(HintBubbles, TimedAndDelayedBubblesFollowGameTime) {
    SpeechBubble* bubble = Make("Cards");
    bubble->ShowBubbleDelayed(0.65f, 3);
    // The delay ends at frame 33 (0.66 s), so the three seconds run to about 3.66 s. The checks
    // below fall at 182 frames (3.64 s, still open) and 185 frames (3.70 s, closing).
    Frames(32);  // 0.64 s
    EXPECT_EQ(State(bubble), "");
    Frames(2);
    EXPECT_EQ(State(bubble), SpeechBubble::AppearState);
    Frames(148);
    EXPECT_EQ(State(bubble), SpeechBubble::AppearState);
    Frames(3);
    EXPECT_EQ(State(bubble), SpeechBubble::DisappearState);
    // Slowed game time slows the close.
    Platform::Time::SetTimeScale(0.5f);
    bubble->ShowBubble(1);
    // At half speed a frame adds 0.01 s of game time: 98 frames give 0.98 s, and four more give
    // 1.02 s, past the one-second duration.
    Frames(98);
    EXPECT_EQ(State(bubble), SpeechBubble::AppearState);
    Frames(4);
    EXPECT_EQ(State(bubble), SpeechBubble::DisappearState);
}

}  // namespace
