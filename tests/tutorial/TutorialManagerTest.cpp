/*
 * Checks how the tutorial manager picks, runs, chains, cancels and abandons sequences, with
 * journalling steps in place of real lessons. A test hands over its sequences, calls
 * TryStartTutorial, which runs up to the first yield or unmet condition inside the call, and then
 * moves time on with Frames. The frame counts are exact: a step of 2 frames begun in a call ends
 * in the second frame after it, and a step of 0 frames ends where it began. Journals and condition
 * bools are locals the sequences point to, so they have to outlive the frames that use them.
 */
#include <gtest/gtest.h>

#include "TutorialFixtures.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/BindActionToButton.h"

using namespace TutorialTest;
using Corvalis::Tutorial::TutorialManager;

namespace {

class TutorialManagerTest : public TutorialFixture {};

TEST_F(TutorialManagerTest, StartsTheFirstEligibleSequenceWithinTheCallAndOnlyOneAtATime) {
    Journal journal;
    // Both sequences are eligible, so the order of the list alone decides that Control starts.
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 2))),
                            Sequence(Id::Serve, Steps(Step("b", journal, 2)))});
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    EXPECT_EQ(Manager().RunningTutorialId(), "");

    EXPECT_TRUE(Manager().TryStartTutorial());
    EXPECT_EQ(journal, (Journal{"a setup", "a start"})) << "the first step runs before the call returns";
    EXPECT_TRUE(Manager().IsAnyTutorialPlaying());
    EXPECT_EQ(Manager().RunningTutorialId(), "controls_ftue");
    EXPECT_FALSE(Manager().TryStartTutorial()) << "a second call in the same frame";
    EXPECT_EQ(journal.size(), 2u) << "nothing else started";
}

// Which sequence of [Control, Serve (with a start condition), Rules] starts.
struct EligibilityCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the list and made
    // of characters GoogleTest accepts there.
    const char* name;
    // Prepares the saved completion or the skip switches; null when the case needs nothing.
    std::function<void()> arrange;
    bool serveConditionHolds;
    const char* started;  // empty: none
};

class TutorialEligibility : public TutorialManagerTest,
                            public ::testing::WithParamInterface<EligibilityCase> {};

TEST_P(TutorialEligibility, FirstSequencePassingItsStartTestStarts) {
    const EligibilityCase& c = GetParam();
    Journal journal;
    // A named copy, because the condition keeps a pointer to it.
    bool serveCondition = c.serveConditionHolds;
    std::vector<std::unique_ptr<Corvalis::Tutorial::ATutorialCondition>> conditions;
    conditions.push_back(std::make_unique<SwitchCondition>(serveCondition));
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("control", journal, 1))),
                            Sequence(Id::Serve, Steps(Step("serve", journal, 1)), std::move(conditions)),
                            Sequence(Id::Rules, Steps(Step("rules", journal, 1)))});
    // Run after SetTutorials, so the cases pass only if eligibility is judged when a start is
    // requested, not when the list is handed over.
    if (c.arrange) c.arrange();
    // An empty `started` expects false here and the empty id of an idle manager on the next line.
    EXPECT_EQ(Manager().TryStartTutorial(), *c.started != '\0');
    EXPECT_EQ(Manager().RunningTutorialId(), c.started);
}

// Each case blocks one more way of starting. In FailingConditionPassesOverToTheNext, Control is
// switched off and Serve's condition is false, which leaves Rules; EmptyConditionsPass has that
// condition false too, but Control comes first and has none.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TutorialEligibility,
    ::testing::Values(
        EligibilityCase{"EmptyConditionsPass", nullptr, false, "controls_ftue"},
        EligibilityCase{"CompletedIsPassedOver", [] { MarkCompleted(Id::Control); }, true, "serve_ftue"},
        EligibilityCase{"SkipSwitchPassesOverToTheNext",
                        [] { Corvalis::DevTools::DeveloperSettings::SkipControlsTutorial.SetValue(true); },
                        true, "serve_ftue"},
        EligibilityCase{"FailingConditionPassesOverToTheNext",
                        [] { Corvalis::DevTools::DeveloperSettings::SkipControlsTutorial.SetValue(true); },
                        false, "rules_ftue"},
        EligibilityCase{"NoneEligible",
                        [] {
                            // Serve's condition holds in this case, so its skip switch is what
                            // rules it out; the other two are ruled out by their completion.
                            MarkCompleted(Id::Control);
                            Corvalis::DevTools::DeveloperSettings::SkipServeTutorial.SetValue(true);
                            MarkCompleted(Id::Rules);
                        },
                        true, ""}),
    [](const ::testing::TestParamInfo<EligibilityCase>& info) { return std::string(info.param.name); });

// The call leaves "a" at its yield. Frame 1 ends "a", runs "b" whole, as it has no frames, and
// leaves "c" at its yield; frame 2 ends "c" and completes the sequence. The journal also shows
// that a step is set up just before it starts, not together with the others.
TEST_F(TutorialManagerTest, StepsWithoutConditionsRunBackToBackThenCompletionAndTheFinishedEvent) {
    Journal journal;
    Manager().SetTutorials({Sequence(
        Id::Control, Steps(Step("a", journal, 1), Step("b", journal, 0), Step("c", journal, 1)), {}, false)});
    ASSERT_TRUE(Manager().TryStartTutorial());
    Frames(1);
    EXPECT_EQ(journal,
              (Journal{"a setup", "a start", "a end", "b setup", "b start", "b end", "c setup", "c start"}))
        << "the next step starts in the frame the previous one ends";
    EXPECT_TRUE(Manager().IsAnyTutorialPlaying());
    EXPECT_TRUE(finishedEvents.empty());
    EXPECT_FALSE(Completed(Id::Control));

    Frames(1);
    EXPECT_EQ(journal.back(), "c end");
    EXPECT_TRUE(Completed(Id::Control));
    // An assertion, since the next line indexes the first request.
    ASSERT_EQ(requests.sent.size(), 1u) << "completion is sent at once";
    EXPECT_EQ(requests.sent[0], (RecordsTest::FakeSettingsRequests::Pairs{{"controls_ftue", "1"}}));
    EXPECT_EQ(finishedEvents, (std::vector<bool>{false}));
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying()) << "idle from the finished event on";
    EXPECT_FALSE(Manager().TryStartTutorial()) << "a completed sequence does not start again";
}

// The flags are true, false and the default. Frame 1 ends "a" and starts Serve at once; frame 2
// ends "b" and leaves the manager idle although Rules is still eligible.
TEST_F(TutorialManagerTest, ChainingStartsTheNextEligibleSequenceInTheSameFrameOnlyWhenAsked) {
    Journal journal;
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 1)), {}, true),
                            Sequence(Id::Serve, Steps(Step("b", journal, 1)), {}, false),
                            Sequence(Id::Rules, Steps(Step("c", journal, 1)))});
    ASSERT_TRUE(Manager().TryStartTutorial());
    Frames(1);
    EXPECT_EQ(finishedEvents, (std::vector<bool>{true}));
    EXPECT_EQ(Manager().RunningTutorialId(), "serve_ftue") << "chained in the finishing call";
    EXPECT_EQ(journal.back(), "b start");

    Frames(1);
    EXPECT_EQ(finishedEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying()) << "no chaining without the flag";
    EXPECT_EQ(journal.back(), "b end");
    // Two spare frames would reveal a start that was merely delayed.
    Frames(2);
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    EXPECT_TRUE(Manager().TryStartTutorial()) << "the next one waits for the next call";
    EXPECT_EQ(Manager().RunningTutorialId(), "rules_ftue");
}

TEST_F(TutorialManagerTest, CancelDuringAConditionWaitEndsTheSequenceAtItsNextTest) {
    Journal journal;
    bool holds = false;
    auto waiting = Step("a", journal, 0);
    auto condition = std::make_unique<SwitchCondition>(holds);
    // Kept to read the counter after ownership moves into the step; valid while the manager holds
    // this sequence.
    SwitchCondition* wait = condition.get();
    waiting->Condition = std::move(condition);
    Manager().SetTutorials({Sequence(Id::Control, Steps(std::move(waiting), Step("b", journal, 0)))});
    ASSERT_TRUE(Manager().TryStartTutorial());
    EXPECT_EQ(wait->calls, 1) << "tested as soon as the step ends";
    Frames(3);
    EXPECT_EQ(wait->calls, 4) << "then once per frame";

    Manager().CancelTutorial();
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying()) << "idle at once";
    // Makes the condition true after the cancellation. Had the wait asked it again, the count
    // would reach 5 and "b" would run, so the unchanged 4 shows that cancellation is looked at
    // before the condition.
    holds = true;
    Frames(3);
    EXPECT_EQ(wait->calls, 4) << "the wait ended at its next test";
    EXPECT_EQ(journal, (Journal{"a setup", "a start", "a end"})) << "the next step never runs";
    EXPECT_FALSE(Completed(Id::Control));
    EXPECT_TRUE(finishedEvents.empty());
    EXPECT_TRUE(requests.sent.empty());

    // True means a sequence was started, even though this one is already finished when the call
    // returns.
    EXPECT_TRUE(Manager().TryStartTutorial()) << "the interrupted sequence starts again from its first step";
    EXPECT_EQ(journal, (Journal{"a setup", "a start", "a end", "a setup", "a start", "a end", "b setup",
                                "b start", "b end"}))
        << "its condition holds now: it runs through within the call";
    EXPECT_TRUE(Completed(Id::Control)) << "the fresh token is not cancelled";
}

// Two runs of the same 3-frame step overlap here. The first starts before frame 1 and ends in
// frame 3; the second starts after frame 1 and ends in frame 4. Cancelling stops a run between
// steps, not inside one.
TEST_F(TutorialManagerTest, CancelDuringAStepLetsTheStepFinishAndANewTutorialStartAtOnce) {
    Journal journal;
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 3), Step("b", journal, 0))),
                            Sequence(Id::Serve, Steps(Step("s", journal, 1)), {}, false)});
    ASSERT_TRUE(Manager().TryStartTutorial());
    Frames(1);
    Manager().CancelTutorial();
    EXPECT_TRUE(Manager().TryStartTutorial()) << "a tutorial may start while the cancelled step still runs";
    EXPECT_EQ(Manager().RunningTutorialId(), "controls_ftue")
        << "the interrupted one, again from its first step";
    Frames(2);
    // The single "a end" belongs to the cancelled run; the fresh one is at its last yield.
    EXPECT_EQ(journal, (Journal{"a setup", "a start", "a setup", "a start", "a end"}))
        << "the cancelled run finished its step and went no further";
    EXPECT_TRUE(finishedEvents.empty());

    Frames(1);
    EXPECT_EQ(journal, (Journal{"a setup", "a start", "a setup", "a start", "a end", "a end", "b setup",
                                "b start", "b end", "s setup", "s start"}))
        << "the fresh run completed and chained to the next";
    EXPECT_TRUE(Completed(Id::Control));
    // One event for two runs: the cancelled one published nothing.
    EXPECT_EQ(finishedEvents, (std::vector<bool>{true}));
    EXPECT_EQ(Manager().RunningTutorialId(), "serve_ftue");
}

// A cancellation made while idle must not carry over: if the next run saw it, the sequence would
// stop after its first step and completion would stay unset.
TEST_F(TutorialManagerTest, CancelWithNothingRunningOnlyRenewsTheSource) {
    Journal journal;
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 1)))});
    Manager().CancelTutorial();
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    ASSERT_TRUE(Manager().TryStartTutorial());
    Frames(1);
    EXPECT_TRUE(Completed(Id::Control));
}

// A step that fails part-way, or a wait condition that fails, ends the
// sequence as a cancellation: logged, nothing stored or published, idle.
TEST_F(TutorialManagerTest, AFailingStepOrConditionEndsTheSequenceWithoutCompletion) {
    ExpectLoggedExceptions();
    Journal journal;
    // No frames, so its condition is asked, and throws, inside the starting call.
    auto broken = Step("b", journal, 0);
    broken->Condition = std::make_unique<BrokenCondition>();
    // Step "a" yields once in the call and throws when resumed in frame 1, so neither "a end" nor
    // anything of "x" is journalled.
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 3, 1), Step("x", journal, 0))),
                            Sequence(Id::Serve, Steps(std::move(broken), Step("y", journal, 0)))});
    ASSERT_TRUE(Manager().TryStartTutorial());
    EXPECT_TRUE(Manager().IsAnyTutorialPlaying());
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a setup", "a start"}));
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    EXPECT_TRUE(log.Contains(
        Platform::LogLevel::Error,
        "[TutorialStepCollection] The tutorial controls_ftue failed and ends without completion."));
    EXPECT_FALSE(Completed(Id::Control));
    EXPECT_TRUE(finishedEvents.empty());

    // A failed sequence stays incomplete and would be picked again; marking it completed lets the
    // next call reach Serve.
    MarkCompleted(Id::Control);
    ASSERT_TRUE(Manager().TryStartTutorial());
    EXPECT_EQ(journal.back(), "b end");
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying()) << "the condition's failure ends it within the call";
    Frames(2);
    // Counted after two more frames, to catch a late continuation as well.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "y setup"), 0);
    EXPECT_FALSE(Completed(Id::Serve));
    EXPECT_TRUE(finishedEvents.empty());
}

// The home button: locked while a step's routine runs, usable again while
// the sequence waits for the step's condition; a missing node is ignored.
TEST_F(TutorialManagerTest, HomeButtonIsLockedDuringTheStepAndUsableDuringItsConditionWait) {
    Journal journal;
    bool holds = false;
    auto step = Step("a", journal, 2);
    step->Condition = std::make_unique<SwitchCondition>(holds);
    Manager().SetTutorials({Sequence(Id::Control, Steps(std::move(step)))});
    ASSERT_TRUE(Manager().TryStartTutorial()) << "no home button yet: nothing happens";
    Manager().CancelTutorial();
    // Lets the cancelled run finish: its step ends in the second of these frames. The button is
    // created afterwards, so that only the new run acts on it.
    Frames(3);

    Platform::GameObject* node = Platform::GameObject::Create("Home");
    // The tag is how the step finds the button, so it has to be set before the start.
    node->SetTag(Corvalis::Tutorial::TutorialStep::HomeButtonTag);
    auto* button = node->AddComponent<Orvex::UI::OnClickButton>();
    ASSERT_TRUE(Manager().TryStartTutorial());
    EXPECT_FALSE(button->Interactable()) << "locked by the step";
    Frames(1);
    EXPECT_FALSE(button->Interactable());
    // The second frame ends the routine. The false condition then holds the sequence open, which
    // separates the unlocking from the sequence's end.
    Frames(1);
    EXPECT_EQ(journal.back(), "a end");
    EXPECT_TRUE(button->Interactable()) << "usable while the condition is awaited";
    EXPECT_TRUE(Manager().IsAnyTutorialPlaying());
    holds = true;
    Frames(1);
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    EXPECT_TRUE(button->Interactable());
}

// The step throws in frame 1 of its 2, so the button is released on the failure path too, without
// the routine reaching its end.
TEST_F(TutorialManagerTest, AFailingStepLeavesTheHomeButtonUsable) {
    ExpectLoggedExceptions();
    Journal journal;
    Platform::GameObject* node = Platform::GameObject::Create("Home");
    node->SetTag(Corvalis::Tutorial::TutorialStep::HomeButtonTag);
    auto* button = node->AddComponent<Orvex::UI::OnClickButton>();
    Manager().SetTutorials({Sequence(Id::Control, Steps(Step("a", journal, 2, 1)))});
    ASSERT_TRUE(Manager().TryStartTutorial());
    EXPECT_FALSE(button->Interactable());
    Frames(1);
    EXPECT_FALSE(Manager().IsAnyTutorialPlaying());
    EXPECT_TRUE(button->Interactable());
}

}  // namespace
