/*
 * Runs the tutorial controller's static routines and operations and checks what they change and in
 * which frame. Routines are coroutines: FramesOf and FramesOfBoth run them to their end and give
 * the frame counts, while Start with Frames or FramesUntil lets a test look at the state halfway.
 * Durations are checked as counts of 20 ms frames, so a change in when a routine yields shows up
 * as a different number. Toolbox tests work on windows, highlights and buttons without a match;
 * MatchToolbox adds a match whose state and driver the controller writes to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TutorialToolboxFixture.h"
#include "match/hud/Overlay.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/routines/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/StepCompletedTick.h"
#include "tutorial/TutorialController.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MatchWindows.h"
#include "windowscore/Fade.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

namespace TutorialTest {
namespace {

using Corvalis::UI::Window;
using Orvex::Tornel::Physics::ZRFloat;
using Controller = T::TutorialController;

// ---- waits, fades and the overlay ---------------------------------------------------------

TEST_F(Toolbox, FadeFromBlackWithItsWindowClosedTakesExactlyItsDuration) {
    // The closed window is the case under test, since the fade routine then has to open it first.
    ASSERT_FALSE(Window::Fade()->IsOpen());
    // A plain halt of the same length started in the same frame ends with it.
    const auto [fade, halt] =
        FramesOfBoth(Controller::FadeFromBlackRoutine(0.5f), Controller::HaltRoutine(0.5f));
    // Equal counts mean that the time spent opening the window is part of the fade's duration and
    // not added to it.
    EXPECT_EQ(fade, halt);
    EXPECT_EQ(fade, 25) << "0.5 s of 20 ms frames";
    ASSERT_NE(OpenFade(), nullptr) << "the fade window opened meanwhile";
    // A bound and not an exact zero, because no further frame is run before the check. The fade to
    // black below gets one more frame and is then compared exactly.
    EXPECT_LT(OpenFade()->image->GetColor().a, 0.05f) << "faded from black";

    // With the window open, the fade starts at once on the open window.
    const auto [again, halt2] =
        FramesOfBoth(Controller::FadeToBlackRoutine(0.5f), Controller::HaltRoutine(0.5f));
    EXPECT_EQ(again, halt2);
    Frames(1);
    EXPECT_EQ(OpenFade()->image->GetColor(), Corvalis::UI::Fade::Black);
}

TEST_F(Toolbox, FadeToBlackWithItsWindowClosedGoesOnInTheNextFrame) {
    const auto [fade, halt] =
        FramesOfBoth(Controller::FadeToBlackRoutine(0.2f), Controller::HaltRoutine(0.2f));
    // Unlike the fade from black, this one does not absorb the opening of its window and ends one
    // frame after a halt of the same length. With 20 ms frames, 0.2 s is ten frames, so the fade
    // takes the eleventh.
    EXPECT_EQ(fade, halt + 1);
    ASSERT_NE(OpenFade(), nullptr);
    EXPECT_EQ(OpenFade()->image->GetColor(), Corvalis::UI::Fade::Black);
}

TEST_F(Toolbox, TimedWaitsRunOnScaledGameTime) {
    Platform::Coroutine halt = Start(Controller::HaltRoutine(0.1f));
    // The wait of 0.1 s needs five frames, so it is still pending after two.
    Frames(2);
    Platform::Time::SetTimeScale(0);
    // Fifty frames are a full second of unscaled time, ten times the wait, so a wait on real time
    // would have ended here.
    Frames(50);
    EXPECT_FALSE(halt.IsDone()) << "game time frozen";
    // The wait resumes where it stopped: about three frames are left, well within the ten allowed.
    Platform::Time::SetTimeScale(1);
    EXPECT_TRUE(FramesUntil([&] { return halt.IsDone(); }, 10));
}

TEST_F(Toolbox, OverlayShowsWithItsOptionsAndHides) {
    EXPECT_EQ(FramesOf(Controller::HideOverlayRoutine()), 1) << "nothing open: one frame";
    EXPECT_EQ(FramesOf(Controller::WaitForOverlayToHide()), 1) << "ends in the first frame: at once";

    M::OverlayInfo info;
    info.BodyText = "controls_ftue_welcome";
    info.DismissDelay = -1;
    ASSERT_GT(FramesOf(Controller::ShowOverlayRoutine(info)), 0);
    ASSERT_TRUE(Controller::IsOverlayOpen());
    auto* overlay = Window::GetOpenInstance<M::Overlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Info().has_value()) << "set up before it entered";
    EXPECT_EQ(overlay->Info()->BodyText, "controls_ftue_welcome");

    // Two routines watch the same close. They are started together so that the frames in which
    // they end can be compared.
    Platform::Coroutine waiting = Start(Controller::WaitForOverlayToHide());
    Platform::Coroutine hiding = Start(Controller::HideOverlayRoutine());
    // Three frames are 0.06 s, short of the bubble's 0.25 s outro, so its own report cannot have
    // come yet.
    Frames(3);
    EXPECT_FALSE(hiding.IsDone()) << "the bubble's outro has not ended";
    EXPECT_FALSE(waiting.IsDone());
    // Reports the end of the outro by hand. The hide depends on this report, and calling it here
    // fixes the moment at which the close may go on.
    overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    // Stops in the very frame in which the waiting routine ends, which is what makes it possible
    // to see that the hide is still one frame behind.
    ASSERT_TRUE(FramesUntil([&] { return waiting.IsDone(); }, 100));
    EXPECT_FALSE(Controller::IsOverlayOpen());
    EXPECT_FALSE(hiding.IsDone()) << "one more frame after the close";
    Frames(1);
    EXPECT_TRUE(hiding.IsDone());
}

// The overlay template's bubble plays its outro (on unscaled time) and
// reports its end itself: hiding takes the outro, then one frame.
TEST_F(Toolbox, TheOverlaysOwnOutroEndsItsHideEvenWithTheGameFrozen) {
    M::OverlayInfo info;
    info.BodyText = "controls_ftue_welcome";
    ASSERT_GT(FramesOf(Controller::ShowOverlayRoutine(info)), 0);
    // Frozen only after the overlay is fully shown, so the hide alone has to manage without game
    // time.
    Platform::Time::SetTimeScale(0);
    const int frames = FramesOf(Controller::HideOverlayRoutine(), 100);
    // 0.25 / 0.02 is 12.5, which the cast cuts to 12: the number of whole frames before the
    // outro's end.
    const int outroFrames = static_cast<int>(M::OverlaySpeechBubble::OutroSeconds / 0.02f);
    // The 0.25 s outro ends in the 13th frame, the first at or past it; the
    // bubble's report and the hide's end take the two frames after it (those
    // two are this run's own, a change detector taken from its output).
    ASSERT_EQ(outroFrames, 12);
    EXPECT_EQ(frames, 13 + 2);
    EXPECT_FALSE(Controller::IsOverlayOpen());
}

// The player's touch already closes the overlay: hiding it waits for that
// close and leaves the fade window below it on the layer open.
TEST_F(Toolbox, HidingAnOverlayThatIsClosingItselfClosesNothingElse) {
    // A fade shorter than one frame is a quick way to get the fade window open.
    ASSERT_GT(FramesOf(Controller::FadeToBlackRoutine(0.01f)), 0);
    ASSERT_TRUE(ui.Open(*Window::Overlay()));  // above the fade on their layer
    auto* overlay = Window::GetOpenInstance<M::Overlay>();
    ASSERT_NE(overlay, nullptr);
    M::OverlayInfo info;
    info.BodyText = "controls_ftue_welcome";
    overlay->Setup(info);
    // Starts the close before the hide routine exists, so the routine meets an overlay that is
    // already leaving. A second close on the same layer would hit the fade window below it.
    overlay->ExitIfNotAlready();
    Platform::Coroutine hiding = Start(Controller::HideOverlayRoutine());
    Frames(2);
    overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    ASSERT_TRUE(FramesUntil([&] { return hiding.IsDone(); }, 100));
    EXPECT_FALSE(Controller::IsOverlayOpen());
    // The fade window is the next one on the layer, so it is the one that would be lost if the
    // hide closed a window of its own accord.
    EXPECT_TRUE(Window::Fade()->IsOpen()) << "only the overlay closed";
}

// The routine leaves the fade window open and fully black over the two match windows, so showing
// the scene takes a separate fade from black.
TEST_F(Toolbox, TutorialMatchSceneOpensItsTwoWindows) {
    ASSERT_GT(FramesOf(Controller::OpenTutorialMatchSceneRoutine()), 0);
    EXPECT_TRUE(Window::TutorialMatch()->IsOpen());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    EXPECT_TRUE(Window::Fade()->IsOpen());
    ASSERT_NE(OpenFade(), nullptr);
    EXPECT_EQ(OpenFade()->image->GetColor(), Corvalis::UI::Fade::Black);
}

TEST_F(Toolbox, CheckMarkShowsItsSpawnAndWaitsOneSecond) {
    Platform::GameObject* node = Platform::GameObject::Create("Tick");
    node->AddComponent<Platform::Animator>();
    auto* tick = node->AddComponent<T::StepCompletedTick>();
    // Starts inactive so that the check after the first frame proves the routine activated it.
    node->SetActive(false);
    Platform::Coroutine run = Start(Controller::TriggerCheckMarkRoutine(tick));
    Frames(1);
    EXPECT_TRUE(node->ActiveSelf());
    // The test never sets this field, so a value here means that the tick found the animator on
    // its own node.
    ASSERT_NE(tick->animator.Get(), nullptr);
    EXPECT_EQ(tick->animator->CurrentStateHash(), Platform::Animator::StringToHash("Tut_Tick_Spawn"));
    EXPECT_EQ(T::StepCompletedTick::SpawnAnimation, Platform::Animator::StringToHash("Tut_Tick_Spawn"));
    // Together with the first frame this makes 49 frames, or 0.98 s, just short of the second.
    // Three more give 1.04 s, just past it.
    Frames(48);
    EXPECT_FALSE(run.IsDone());
    Frames(3);
    EXPECT_TRUE(run.IsDone());
    // The end of the spawn is reported by hand here, and the tick hides its node in response. The
    // routine itself has already ended with the node still active.
    tick->OnEnterAnimationEnd();
    EXPECT_FALSE(node->ActiveSelf());
}

// The tutorial match window's own check mark: the template's node with the
// tutorial's tick, hidden until a step shows it, gone again at the end of
// its spawn animation, within the routine's second.
TEST_F(Toolbox, TheTutorialMatchWindowsCheckMarkPlaysItsSpawnToItsEnd) {
    using Templates = Corvalis::UI::MatchWindowTemplates;
    // The hook is static and thus shared by all later windows. It has to be set before the window
    // opens, because the template builds its nodes then, and is cleared right after so that other
    // tests do not get the tutorial's tick.
    Templates::SetStepCompletedTickPart(&T::StepCompletedTick::AddTo);
    ASSERT_TRUE(ui.Open(*Window::TutorialMatch()));
    Templates::SetStepCompletedTickPart(nullptr);
    Frames(1);
    auto* window = Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>();
    ASSERT_NE(window, nullptr);
    // The window hands the tick out through a more general type; the cast shows that the installed
    // part was really used.
    auto* tick = dynamic_cast<T::StepCompletedTick*>(window->StepCompletedTick());
    ASSERT_NE(tick, nullptr);
    Platform::GameObject* node = tick->GetGameObject();
    EXPECT_FALSE(node->ActiveSelf()) << "hidden until a step is completed";
    Platform::Coroutine run = Start(Controller::TriggerCheckMarkRoutine(tick));
    int shownFrames = 0;
    while (!run.IsDone() && shownFrames < 200) {
        Frames(1);
        // Counts only frames in which the mark is visible, not the length of the routine, which
        // goes on after the mark has gone.
        if (node->ActiveSelf()) ++shownFrames;
    }
    EXPECT_TRUE(run.IsDone());
    EXPECT_FALSE(node->ActiveSelf());
    const int spawnFrames = static_cast<int>(Templates::TickSpawnSeconds / 0.02f);
    // Shown for exactly its 0.8 s spawn time: 40 frames of 20 ms.
    EXPECT_EQ(spawnFrames, 40);
    // The routine lasts a second, or 50 frames, so the mark is hidden for about the last ten of
    // them.
    EXPECT_EQ(shownFrames, spawnFrames);
}

TEST_F(Toolbox, HighlightShowsThroughTheOneManagerAndHides) {
    // The content folder is added before the catalog is installed, as the highlight's parts come
    // from the game's resources.
    Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
    T::HighlightManager::InstallCatalog();
    Platform::GameObject* canvas = Platform::GameObject::Create("Canvas");
    // The target is created under a canvas, as a UI element would be.
    canvas->AddComponent<Platform::Canvas>();
    Platform::GameObject* target = Platform::Prefab::CreateChild(*canvas, "Target");
    int completed = 0;
    T::HighlightManager::HighlightInfo info;
    info.TargetTransform = target;
    info.HandInfo = T::HighlightManager::HighlightHandInfo{};
    info.OnComplete = [&completed] { ++completed; };
    Controller::ShowHighlight(info);
    // Showing is not immediate, so the test allows some frames for the highlight to become active.
    ASSERT_TRUE(FramesUntil([] { return T::HighlightManager::Instance()->IsHighlightActive(); }, 20));
    EXPECT_EQ(completed, 1) << "a hand only completes when it is shown";
    Controller::HideHighlight();
    // Hiding clears the active flag within the call, with no frame in between, whereas the soft
    // mask is only checked after two more frames.
    EXPECT_FALSE(T::HighlightManager::Instance()->IsHighlightActive());
    Frames(2);
    EXPECT_EQ(T::HighlightManager::Instance()->CurrentSoftMask(), nullptr);
    // Hiding must not call OnComplete a second time.
    EXPECT_EQ(completed, 1);
}

// ---- buttons ----------------------------------------------------------------------------------

TEST_F(Toolbox, ButtonOperations) {
    Platform::GameObject* root = Platform::GameObject::Create("Panel");
    auto plain = [&](const char* name, bool active = true) {
        Platform::GameObject* node = Platform::Prefab::CreateChild(*root, name);
        auto* button = node->AddComponent<Platform::Button>();
        node->SetActive(active);
        return button;
    };
    Platform::GameObject* actionNode = Platform::Prefab::CreateChild(*root, "Action");
    // The renderer sits on a child, so its cull flag shows whether hiding an action button reaches
    // the graphics below it.
    auto* look = Platform::Prefab::CreateChild(*actionNode, "Look")->AddComponent<Platform::CanvasRenderer>();
    auto* action = actionNode->AddComponent<Orvex::UI::OnClickButton>();
    Platform::Button* first = plain("First");
    Platform::Button* hidden = plain("Inactive", false);

    Controller::SetInteractableAllButtons(false, root, {});
    EXPECT_FALSE(first->Interactable());
    EXPECT_FALSE(hidden->Interactable()) << "inactive ones too";
    EXPECT_FALSE(action->Interactable());
    // Excluded means left as it is, not switched off: the hidden button stays non-interactable
    // only because the call above made it so.
    Controller::SetInteractableAllButtons(true, root, {hidden});
    EXPECT_TRUE(first->Interactable());
    EXPECT_TRUE(action->Interactable());
    EXPECT_FALSE(hidden->Interactable()) << "excluded";

    Controller::HideAllButtons({first, action});
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(action->IsEnabled());
    EXPECT_TRUE(look->Cull()) << "the action button hidden";
    // Turned off on purpose, to show that ShowButton restores interactability as well as the
    // enabled state and the look.
    action->SetInteractable(false);
    Controller::ShowButton(action);
    EXPECT_TRUE(action->IsEnabled());
    EXPECT_TRUE(action->Interactable());
    EXPECT_FALSE(look->Cull());
    Controller::ShowButton(first);
    EXPECT_TRUE(first->IsEnabled());
    // A null button is accepted by each of these calls, and the list below may contain one between
    // real buttons. The test only requires that the calls return.
    Controller::HighlightButton(nullptr);
    Controller::DisableButtonHighlight(nullptr);
    Controller::ShowButton(nullptr);
    Controller::DeemphasizeAllButtons({first, nullptr, action});
}

// ---- the match ---------------------------------------------------------------------------------

TEST_F(Toolbox, MatchOperationsNeedAMatch) {
    // The plain toolbox has no match, so each operation that touches match state must throw and
    // not write to nothing.
    EXPECT_THROW((void)Controller::GameState(), Platform::InvalidOperationException);
    EXPECT_THROW(Controller::TeleportBall({0, 0}), Platform::InvalidOperationException);
    EXPECT_THROW(Controller::FillAbility(0, 1), Platform::InvalidOperationException);
}

TEST_F(MatchToolbox, WritesGoToTheCurrentKeyFrameState) {
    // Compares addresses, not values: the controller has to return the very state object that the
    // match uses, or the writes below would land in a copy.
    EXPECT_EQ(&Controller::GameState(), &State());
    Controller::TeleportPlayer({-3.5f, 0.25f});
    Controller::TeleportBot({4, 1});
    EXPECT_EQ(State().PlayerOne.Position.X(), ZRFloat(-3.5f));
    EXPECT_EQ(State().PlayerOne.Position.Y(), ZRFloat(0.25f));
    EXPECT_EQ(State().PlayerTwo.Position.X(), ZRFloat(4));
    EXPECT_EQ(State().PlayerTwo.Position.Y(), ZRFloat(1));

    // Gives the ball a previous hitter and some speed first, so that the teleport has something to
    // clear. A moving ball would drift from its new place.
    State().BallState.LastPlayerIdToTouch = 1;
    State().BallState.Velocity.SetX(ZRFloat(7));
    Controller::TeleportBall({2, 3});
    EXPECT_EQ(State().BallState.LastPlayerIdToTouch, -1) << "no previous hitter";
    EXPECT_EQ(State().BallState.Position.X(), ZRFloat(2));
    EXPECT_EQ(State().BallState.Position.Y(), ZRFloat(3));
    EXPECT_EQ(State().BallState.Velocity.X(), ZRFloat::Zero);
    EXPECT_EQ(State().BallState.Velocity.Y(), ZRFloat::Zero);

    EXPECT_FALSE(State().PlayerTwo.IsActionInputLocked);
    // Checked beforehand so that the lock is seen to come from LockBot, which must leave the human
    // player's input free.
    Controller::LockBot();
    EXPECT_TRUE(State().PlayerTwo.IsActionInputLocked);
    EXPECT_FALSE(State().PlayerOne.IsActionInputLocked);
}

TEST_F(MatchToolbox, FillAbilitySetsTheBarToTheFractionUnlessActiveOrSpent) {
    AbilitySystem::AbilityState& ability = Ability(0);
    ASSERT_GT(ability.TotalNumberOfCharges, 0);
    const ZRFloat maximum = ability.BarState.Maximum();
    // With a maximum of zero every fraction would be zero and all rows would pass without showing
    // anything.
    ASSERT_GT(maximum, ZRFloat::Zero);
    struct Case {
        const char* name;
        float start;  // fraction of the maximum
        bool active;
        int charges;  // -1: all
        float fill;
        float expected;
    };
    // The fill is a target and not a minimum: a bar at 0.95 filled to 0.9 drops to 0.9. The last
    // two rows expect their own start value, since an active ability or one with no charges keeps
    // its bar.
    const Case cases[] = {
        {"a fuller bar lowered", 0.95f, false, -1, 0.9f, 0.9f},
        {"an empty bar raised", 0.0f, false, -1, 0.9f, 0.9f},
        {"filled up", 0.5f, false, -1, 1.0f, 1.0f},
        {"emptied", 0.5f, false, -1, 0.0f, 0.0f},
        {"active: unchanged", 0.95f, true, -1, 0.9f, 0.95f},
        {"no charges left: unchanged", 0.3f, false, 0, 0.9f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ability.IsActive = c.active;
        ability.NumberOfCharges = c.charges < 0 ? ability.TotalNumberOfCharges : c.charges;
        // Start and expected values are built with the same multiplication, so the exact
        // comparison is not upset by rounding.
        ability.BarState.Current = maximum * ZRFloat(c.start);
        Controller::FillAbility(0, c.fill);
        EXPECT_EQ(ability.BarState.Current, maximum * ZRFloat(c.expected))
            << ability.BarState.Current.ToFloat() << " of " << maximum.ToFloat();
    }
    // The last row left this ability without charges, so it is restored before the second index is
    // tried.
    ability.IsActive = false;
    ability.NumberOfCharges = ability.TotalNumberOfCharges;
    Ability(1).BarState.Current = ZRFloat::Zero;
    Controller::FillAbility(1, 0.5f);
    EXPECT_EQ(Ability(1).BarState.Current, Ability(1).BarState.Maximum() * ZRFloat(0.5f))
        << "the opponent's bar";
}

TEST_F(MatchToolbox, PauseAndResumeTakeEffectAtTheEndOfTheirFramesInCallOrder) {
    // The match must be playing first, otherwise the pause would have nothing to change.
    driver->Play();
    // Both started at once: the pause lands first, the resume after it, both
    // at the end of the same frame.
    const auto [pause, resume] =
        FramesOfBoth(Controller::PauseMatchRoutine(), Controller::ResumeMatchRoutine());
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(resume, 1);
    // The final state reveals the order: had the resume landed before the pause, the match would
    // now be paused.
    EXPECT_TRUE(driver->IsPlaying);

    // One after the other: the pause at the end of the first frame, the
    // resume at the end of the next.
    struct Sequence {
        static Platform::Enumerator Run() {
            // Yielding a routine waits for it to end, so the resume is not even started until the
            // pause has landed. That is why this sequence takes two frames where the parallel
            // start took one.
            co_yield Controller::PauseMatchRoutine();
            co_yield Controller::ResumeMatchRoutine();
        }
    };
    Platform::Coroutine run = Start(Sequence::Run());
    Frames(1);
    EXPECT_FALSE(driver->IsPlaying) << "paused at the end of the frame";
    EXPECT_FALSE(run.IsDone());
    Frames(1);
    EXPECT_TRUE(driver->IsPlaying);
    EXPECT_TRUE(run.IsDone());

    // The pause does not stop the engine's clock: a wait goes on.
    driver->Stop();
    const int halted = FramesOf(Controller::HaltRoutine(0.1f));
    EXPECT_EQ(halted, 5) << "0.1 s of 20 ms frames";
}

}  // namespace
}  // namespace TutorialTest
