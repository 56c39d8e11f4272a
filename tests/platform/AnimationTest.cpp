/*
 * Drives animators, animation sequences and tweens on the engine's clock and checks what they
 * report. State changes are read from a journal that Recording behaviours write to, and timed
 * events from EventReceiver, which sits on the same node as the animator. Changes that happen at
 * once are checked without running a frame; timed ones are checked after a counted number of 0.02
 * s frames, so the frame counts and the durations in a test have to be changed together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Keeps only a reference to the journal, so behaviours on several states can write to one list in
// the order they are called. The list has to outlive every call to these hooks.
class Recording final : public Platform::StateMachineBehaviour {
public:
    explicit Recording(std::vector<std::string>& journal) : journal_(journal) {}
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo& info, int) override {
        journal_.push_back("enter " + info.name);
    }
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& info, int) override {
        journal_.push_back("exit " + info.name);
    }

private:
    std::vector<std::string>& journal_;
};

using AnimationTest = CorvaTest::EngineTest;

TEST_F(AnimationTest, NamesAndHashesReachTheSameStatesAndParameters) {
    std::vector<std::string> journal;
    auto* animator = Platform::GameObject::Create("Model")->AddComponent<Platform::Animator>();
    animator->AddState("Idle", {std::make_shared<Recording>(journal)});
    animator->AddState("Swing", {std::make_shared<Recording>(journal)});
    animator->Play("Idle");
    animator->Play(Platform::Animator::StringToHash("Swing"));
    // The old state is left before the new one is entered. The first Play has no exit entry
    // because no state was current before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Swing"}));
    ASSERT_NE(animator->CurrentState(), nullptr);
    EXPECT_EQ(*animator->CurrentState(), "Swing");
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("Swing"));

    animator->SetBool("isActive", true);
    EXPECT_TRUE(animator->GetBool(Platform::Animator::StringToHash("isActive")));
    animator->SetTrigger("triggerUpgrade");
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Animator::StringToHash("triggerUpgrade")));

    // An animator with states of its own refuses others, by name or by hash.
    animator->Play(Platform::Animator::StringToHash("Missing"));
    // The refused Play leaves Swing current. The message shows the hash as a number, because a
    // hash is what Play was given.
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("Swing"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{"Animator.Play: State could not be found: " +
                                       std::to_string(Platform::Animator::StringToHash("Missing"))});
}

TEST_F(AnimationTest, AnAnimatorWithoutStatesShowsAnyStatePlayed) {
    auto* animator = Platform::GameObject::Create("Card")->AddComponent<Platform::Animator>();
    animator->Play(Platform::Animator::StringToHash("Locked"));
    animator->Play(Platform::Animator::StringToHash("CharacterCard_Unlock_Entry"));
    // Neither hash was added as a state, yet both are recorded and the later one is current.
    EXPECT_EQ(animator->PlayedStates().size(), 2u);
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("CharacterCard_Unlock_Entry"));
    animator->SetRuntimeAnimatorController("menu");
    animator->Rebind();
    animator->Update(0);
    EXPECT_EQ(animator->RuntimeAnimatorController(), "menu");
    EXPECT_EQ(animator->RebindCount(), 1);
    EXPECT_EQ(animator->UpdateCount(), 1);
}

TEST_F(AnimationTest, ASequenceBeginsItsStepsOnTheClockAndCompletesAtOnce) {
    auto* sequence = Platform::GameObject::Create("Click")->AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1f, 0.1f, 0.1f};
    std::vector<int> steps;
    int finished = 0;
    auto begun = sequence->OnStepBegin.Subscribe([&](int step) { steps.push_back(step); });
    auto ended = sequence->OnFinished.Subscribe([&] { ++finished; });

    sequence->Play();
    EXPECT_EQ(steps, (std::vector<int>{0}));
    // Step 0 ends at 0.1 s and step 1 at 0.2 s, so 0.12 s lies inside step 1 and exactly one more
    // step has begun.
    Platform::Engine::Current().RunFrames(6, 0.02);  // 0.12 s
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    // Completing still begins step 2, which the clock had not reached, so subscribers see every
    // step once before the single finish.
    sequence->Complete();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sequence->IsPlaying());
    sequence->Complete();  // nothing running
    EXPECT_EQ(finished, 1);
}

// Records the methods an animation calls on its node.
class EventReceiver final : public Platform::Component {
public:
    std::vector<std::string> calls;

protected:
    // Accepts every method name. A string argument is added in brackets, as in "OnIntroHalf(a)";
    // the pointer form of any_cast gives null for an empty or differently typed argument, and then
    // the bare name is recorded.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override {
        std::string call(method);
        if (const auto* text = std::any_cast<std::string>(&argument)) call += "(" + *text + ")";
        calls.push_back(call);
        return true;
    }
};

// Gives each of the four states its own recorder, all writing to one journal. Nothing is played
// here, so a test begins without a current state and the first Play or ForceState decides where it
// starts.
class AnimatorStateMachine : public CorvaTest::EngineTest {
public:
    AnimatorStateMachine() {
        auto* node = Platform::GameObject::Create("Popup");
        receiver = node->AddComponent<EventReceiver>();
        animator = node->AddComponent<Platform::Animator>();
        for (const char* state : {"Intro", "Idle", "Outro", "Closed"}) {
            animator->AddState(state, {std::make_shared<Recording>(journal)});
        }
    }
    // Turns the null that stands for "no current state" into an empty text, so tests can compare
    // without checking the pointer.
    [[nodiscard]] std::string State() const {
        return animator->CurrentState() != nullptr ? *animator->CurrentState() : "";
    }

    std::vector<std::string> journal;
    EventReceiver* receiver = nullptr;
    Platform::Animator* animator = nullptr;
};

TEST_F(AnimatorStateMachine, ATriggerTransitionIsTakenAtOnceAndConsumesTheTrigger) {
    animator->AddTransition("Idle", "Outro", "exit");
    animator->SetTrigger("exit");
    EXPECT_EQ(State(), "") << "no state yet: the trigger waits";
    animator->Play("Idle");
    EXPECT_EQ(State(), "Outro") << "entering a state takes what is due";
    EXPECT_FALSE(animator->IsTriggerSet(Platform::Animator::StringToHash("exit")));
    // The trigger was used up by the first move, so this Play stays in Idle. Clearing the journal
    // then leaves only the move that SetTrigger makes by itself, with no frame run.
    animator->Play("Idle");
    journal.clear();
    animator->SetTrigger("exit");
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Idle", "enter Outro"}));
    animator->SetTrigger("exit");
    EXPECT_EQ(State(), "Outro");
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Animator::StringToHash("exit"))) << "no transition takes it";
}

TEST_F(AnimatorStateMachine, TimedTransitionsAndEventsRunOnTheStatesClock) {
    // With an empty trigger name, time alone decides: the transition is due 0.5 s after Intro is
    // entered.
    animator->AddTransition("Intro", "Idle", "", 0.5f);
    animator->AddTransition("Outro", "Closed", "close", 0.3f);  // a trigger that waits for the time
    // Added before the event at 0.0 s, yet delivered after it: events follow their times, not the
    // order in which they were added.
    animator->AddEvent("Intro", 0.2f, "OnIntroHalf", std::string("a"));
    animator->AddEvent("Intro", 0.0f, "OnIntroStart");
    animator->AddEvent("Outro", 0.3f, "OnOutroEnd");
    animator->Play("Intro");
    Frames(1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"OnIntroStart"});
    Frames(10);  // 0.22 s
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnIntroStart", "OnIntroHalf(a)"}));
    EXPECT_EQ(State(), "Intro");
    // 1 + 10 + 14 frames of 0.02 s reach 0.5 s. The state's clock starts again from zero when Idle
    // is entered.
    Frames(14);  // 0.5 s
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(animator->StateSeconds(), 0.0f, 1e-6);

    animator->Play("Outro");
    animator->SetTrigger("close");
    EXPECT_EQ(State(), "Outro") << "the trigger waits for the state's time";
    // 16 frames make 0.32 s, just past 0.3 s, where both the event and the transition of Outro are
    // due. Had the transition gone first, the event would have been lost with the state.
    Frames(16);
    EXPECT_EQ(State(), "Closed");
    EXPECT_EQ(receiver->calls.back(), "OnOutroEnd") << "the state's events run before its transitions";

    receiver->calls.clear();
    animator->Play("Intro");
    Frames(1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"OnIntroStart"}) << "events run again on every entry";
}

TEST_F(AnimatorStateMachine, AnyStateTransitionsAndForcingAStateInTests) {
    // An empty source name stands for any state, so the trigger works from Outro although Outro is
    // not named.
    animator->AddTransition("", "Closed", "kill");
    animator->AddEvent("Outro", 0.1f, "Early");
    animator->AddEvent("Outro", 0.5f, "Late");
    // Enters Outro with its clock already at 0.3 s. Early at 0.1 s is passed over, and Late at 0.5
    // s comes due after ten frames of 0.02 s.
    animator->ForceState("Outro", 0.3f);
    EXPECT_EQ(State(), "Outro");
    EXPECT_EQ(animator->StateSeconds(), 0.3f);
    Frames(10);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Late"})
        << "events before the forced time are skipped";
    animator->SetTrigger("kill");
    EXPECT_EQ(State(), "Closed");
    animator->SetTrigger("kill");
    EXPECT_EQ(State(), "Closed") << "an any-state transition does not re-enter its own target";
    // No transition took the second kill, so it is still set. Left that way, it could send the
    // next state to Closed and spoil the loop check below.
    animator->ResetTrigger(Platform::Animator::StringToHash("kill"));

    // Neither transition has a trigger or a time, so each is due as soon as its state is entered.
    // Intro and Idle hand over to each other within one Play until the limit of 16 stops them.
    animator->AddTransition("Intro", "Idle", "");
    animator->AddTransition("Idle", "Intro", "");
    animator->Play("Intro");
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Error),
        std::vector<std::string>{"Animator: more than 16 transitions due at once; the controller loops"});
}

// A layout's exit state, as display managers expect it: leaving it sets a flag.
class SetsDoneOnExit final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override {
        animator.SetBool("Done", true);
    }
};

TEST_F(AnimatorStateMachine, StateBehavioursAreFoundByTypeAndRunWhenTheirStateIsLeft) {
    // Outro already exists from the fixture. Adding it again replaces its behaviours: the recorder
    // count stays at four, one for each state, instead of rising to five.
    animator->AddState("Outro", {std::make_shared<Recording>(journal), std::make_shared<SetsDoneOnExit>()});
    EXPECT_EQ(animator->GetBehaviours<Recording>().size(), 4u);
    ASSERT_EQ(animator->GetBehaviours<SetsDoneOnExit>().size(), 1u);
    animator->AddTransition("Outro", "Closed", "", 0.3f);
    animator->ForceState("Outro");
    EXPECT_FALSE(animator->GetBool("Done"));
    Frames(16);
    EXPECT_EQ(State(), "Closed");
    EXPECT_TRUE(animator->GetBool("Done"));
}

TEST_F(AnimationTest, PunchShakesAboutTheStartAndEndsThere) {
    auto* node = Platform::GameObject::Create("Button");
    node->SetLocalScale({1, 2, 1});
    Platform::Tween::PunchScale(*node, {0, 0.4f, 0}, 0.3f, 10, 1);
    float highest = 2;
    float lowest = 2;
    // The 0.3 s punch lasts 15 frames. The loop samples 14 of them (0.28 s), and the two frames
    // after it pass the end, where the scale must equal the start exactly.
    for (int frame = 0; frame < 14; ++frame) {
        Platform::Engine::Current().RunFrames(1, 0.02);
        highest = std::max(highest, node->LocalScale().y);
        lowest = std::min(lowest, node->LocalScale().y);
        EXPECT_EQ(node->LocalScale().x, 1.0f);
    }
    EXPECT_NEAR(highest, 2.4f, 0.05f) << "the first swing reaches the punch";
    EXPECT_LT(lowest, 2.0f) << "elasticity 1 swings back below the start";
    Platform::Engine::Current().RunFrames(2, 0.02);
    EXPECT_EQ(node->LocalScale(), (Platform::Vector3{1, 2, 1}));
    EXPECT_EQ(Platform::DefaultEase, Platform::Ease::OutQuad);
}

TEST_F(AnimationTest, KillTweensOfEndsOnlyTheTweensOfItsTarget) {
    auto* node = Platform::GameObject::Create("Panel");
    float value = 0;
    float other = 0;
    int completed = 0;
    Platform::Tween::To(*node, 0.0f, 10.0f, 1, [&](float v) { value = v; })->SetTarget(node).OnComplete([&] {
        ++completed;
    });
    // Passing the node as the first argument does not make it the target. SetTarget was not called
    // on this tween, so KillTweensOf leaves it running.
    Platform::Tween::To(*node, 0.0f, 1.0f, 1, [&](float v) { other = v; });  // another target's
    auto* inner = Platform::Tween::To(*node, 0.0f, 1.0f, 1, [](float) {});
    Platform::TweenSequence::Create(*node)
        ->SetTarget(node)
        .AppendInterval(0.5f)
        .Append(*inner)
        .AppendCallback([&] { ++completed; });
    Platform::Engine::Current().RunFrames(5, 0.02);
    // The appended tween belongs to its sequence and is not counted by itself. With true, what is
    // killed is also completed: the value jumps to 10 and both callbacks run, although only 0.1 s
    // has passed.
    EXPECT_EQ(Platform::Tween::KillTweensOf(*node, true), 2) << "the sequence, and the tween outside it";
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 2);
    Platform::Engine::Current().RunFrames(5, 0.02);
    EXPECT_NEAR(other, 0.2f, 1e-4) << "a tween of another target runs on";

    Platform::Tween::ScaleTo(*node, {2, 2, 2}, 1)->OnComplete([&] { ++completed; });
    Platform::Engine::Current().RunFrames(5, 0.02);
    const Platform::Vector3 reached = node->LocalScale();
    // With false, the tween stops where it is: the scale keeps the value it had reached and
    // OnComplete is not called, so the count stays at 2.
    EXPECT_EQ(Platform::Tween::KillTweensOf(*node, false), 1) << "a node shortcut targets its node";
    Platform::Engine::Current().RunFrames(5, 0.02);
    EXPECT_EQ(node->LocalScale(), reached);
    EXPECT_EQ(completed, 2);
}

}  // namespace
