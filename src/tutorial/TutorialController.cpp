/*
 * Gives tutorial steps their tools for steering a running match and its interface. The match
 * functions look up the current MatchManager on each call and throw when there is none, while a
 * missing view, button or highlight manager is skipped. Work that takes time is written as
 * Enumerator coroutines, which do nothing until they are run and which yield waits, window
 * requests or other routines. Window functions go through the registry entries of Window, and
 * several pairs, such as pausing and resuming or showing and hiding, are meant to be called in
 * turn.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>

#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "tutorial/StepCompletedTick.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/Fade.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

using Orvex::Tornel::Physics::ZRFloat;
using UI::Window;

Match::MatchManager& Driver() {
    Match::MatchManager* driver = Match::MatchManager::Instance();
    if (driver == nullptr) throw Platform::InvalidOperationException(TutorialController::NoMatchMessage);
    return *driver;
}

// Converts each engine float to the simulation's ZRFloat, the number type its positions are held
// in.
void SetPosition(Orvex::Tornel::Physics::FixedVector2& target, Platform::Vector2 position) {
    target.SetX(ZRFloat(position.x));
    target.SetY(ZRFloat(position.y));
}

// Null comes back both for a null button and for one that is not a BindActionToButton, so callers
// need this single test before using the result.
Orvex::UI::BindActionToButton* AsActionButton(Platform::Button* button) {
    return dynamic_cast<Orvex::UI::BindActionToButton*>(button);
}

// Turns a missing registry entry into an exception carrying its name, so callers can use the
// reference without a test of their own.
Window& Entry(Window* entry, const char* name) {
    if (entry == nullptr) {
        throw Platform::InvalidOperationException(std::string("The window registry has no entry ") + name +
                                                  ".");
    }
    return *entry;
}

// Waits for a window request and raises its failure.
Platform::Enumerator AwaitRequest(Platform::Task<void> request) {
    // The task is held by value in the coroutine's frame, so it lasts across the wait. GetResult
    // is called only after the yield, when the request is over, and throws here if it failed.
    co_yield request;
    request.GetResult();
}

}  // namespace

::GameState& TutorialController::GameState() {
    Simulation::StatesManager* history = Driver().StateManager();
    if (history == nullptr) throw Platform::InvalidOperationException(NoMatchMessage);
    // The reference points at the state of the current key frame. It is fetched anew for each
    // operation, because after the key frame moves on an old reference would no longer be the
    // current state.
    return history->GetState(history->CurrentKeyFrame);
}

void TutorialController::LockBot() {
    Match::MatchManager& driver = Driver();
    // The bot is player two and the human player one, here and in the teleport functions.
    GameState().PlayerTwo.LockActionInput(driver.GameEvents());
}

void TutorialController::TeleportPlayer(Platform::Vector2 position) {
    SetPosition(GameState().PlayerOne.Position, position);
}

void TutorialController::TeleportBot(Platform::Vector2 position) {
    SetPosition(GameState().PlayerTwo.Position, position);
}

void TutorialController::TeleportBall(Platform::Vector2 position) {
    ::BallState& ball = GameState().BallState;
    // The last touch and the velocity are reset along with the position, so that the ball's
    // earlier play does not carry over to its new place.
    ball.LastPlayerIdToTouch = -1;
    SetPosition(ball.Position, position);
    ball.ResetVelocity();
}

void TutorialController::FillAbility(int playerId, float percentage) {
    PlayerState& player = GameStateExtensions::GetPlayerState(GameState(), playerId);
    AbilitySystem::AbilityState* ability = player.AbilityState().get();
    if (ability == nullptr) return;
    // The percentage is a fraction of the maximum and names the level to reach, not the amount to
    // add. With a maximum of 200, a current value of 50 and 0.5, the target is 100 and the amount
    // 50.
    const ZRFloat amount = ability->BarState.Maximum() * ZRFloat(percentage) - ability->BarState.Current;
    AbilitySystem::AbilityController::Increase(*ability, amount.ToFloat());
}

Platform::Enumerator TutorialController::PauseMatchRoutine() {
    // Waiting for the end of the frame lets the current frame finish before the match stops. The
    // driver is looked up after the wait, so a match that ended meanwhile raises the exception
    // from the running routine.
    co_yield Platform::WaitForEndOfFrame{};
    Driver().Stop();
}

Platform::Enumerator TutorialController::ResumeMatchRoutine() {
    // Play is put off to the end of the frame just as Stop is in PauseMatchRoutine.
    co_yield Platform::WaitForEndOfFrame{};
    Driver().Play();
}

void TutorialController::ShowBall() {
    if (Simulation::IBallView* ball = Driver().BallView()) ball->Show();
}

void TutorialController::HideBall() {
    if (Simulation::IBallView* ball = Driver().BallView()) ball->Hide();
}

void TutorialController::ForceGameViewRefresh() {
    // Calls the view's update directly, without going through Driver, so no exception for a
    // missing match is raised here.
    if (Match::IGameView* view = Match::MatchServices::Current().GameView) view->OnUpdate();
}

void TutorialController::ShowButton(Platform::Button* button) {
    // Show applies only to action buttons, while enabling applies to any button. Together they
    // reverse what HideAllButtons does to it.
    if (Orvex::UI::BindActionToButton* action = AsActionButton(button)) action->Show();
    EnableButton(button);
}

void TutorialController::EnableButton(Platform::Button* button) {
    if (button == nullptr) return;
    button->SetEnabled(true);
    button->SetInteractable(true);
}

void TutorialController::HighlightButton(Platform::Button* button) {
    if (Orvex::UI::BindActionToButton* action = AsActionButton(button)) action->Highlight(true);
}

void TutorialController::DisableButtonHighlight(Platform::Button* button) {
    if (Orvex::UI::BindActionToButton* action = AsActionButton(button)) action->Highlight(false);
}

void TutorialController::DeemphasizeAllButtons(const std::vector<Platform::Button*>& buttons) {
    for (Platform::Button* button : buttons) {
        if (Orvex::UI::BindActionToButton* action = AsActionButton(button)) action->Deemphasize();
    }
}

void TutorialController::HideAllButtons(const std::vector<Platform::Button*>& buttons) {
    for (Platform::Button* button : buttons) {
        // Needed because SetEnabled below is called on the button itself; the cast alone would
        // cover null only for the Hide call.
        if (button == nullptr) continue;
        if (Orvex::UI::BindActionToButton* action = AsActionButton(button)) action->Hide();
        button->SetEnabled(false);
    }
}

void TutorialController::SetInteractableAllButtons(bool interactable, Platform::GameObject* root,
                                                   const std::vector<Platform::Button*>& excludedButtons) {
    if (root == nullptr) return;
    for (Platform::Button* button : root->GetComponentsInChildren<Platform::Button>(true)) {
        // Excluded buttons keep whatever state they have; they are not set to the opposite value.
        if (std::find(excludedButtons.begin(), excludedButtons.end(), button) != excludedButtons.end())
            continue;
        button->SetInteractable(interactable);
    }
}

Platform::Enumerator TutorialController::FadeFromBlackRoutine(float duration) {
    Window& entry = Entry(Window::Fade(), "Fade");
    if (entry.IsOpen()) {
        // An open window is told to fade directly. Otherwise the fade starts in the callback of
        // the opening request, which holds its own copy of the duration because the request is not
        // awaited here.
        if (UI::Fade* fade = Window::GetOpenInstance<UI::Fade>()) fade->FadeOutFromBlack(duration, 0);
    } else {
        static_cast<void>(Window::EnterAsyncWithParameters<UI::Fade>([duration](UI::Fade* fade) {
            if (fade != nullptr) fade->FadeOutFromBlack(duration, 0);
            return Platform::Task<void>::CompletedTask();
        }));
    }
    // The routine lasts for the given time and does not ask the window whether the fade is done.
    co_yield Platform::WaitForSeconds{duration};
}

Platform::Enumerator TutorialController::FadeToBlackRoutine(float duration) {
    Window& entry = Entry(Window::Fade(), "Fade");
    if (entry.IsOpen()) {
        if (UI::Fade* fade = Window::GetOpenInstance<UI::Fade>()) fade->FadeIn(duration);
    } else {
        static_cast<void>(Window::EnterAsyncWithParameters<UI::Fade>([duration](UI::Fade* fade) {
            if (fade != nullptr) fade->FadeIn(duration);
            return Platform::Task<void>::CompletedTask();
        }));
        // A window that was just requested gets one extra frame before the timed wait starts; one
        // already open does not need it.
        co_yield nullptr;
    }
    co_yield Platform::WaitForSeconds{duration};
}

Platform::Enumerator TutorialController::ShowOverlayRoutine(Match::OverlayInfo overlayInfo) {
    Window& entry = Entry(Window::Overlay(), "Overlay");
    Platform::Task<void> request = entry.ReplaceTopWithSetUpAsync<Match::Overlay>(
        [info = std::move(overlayInfo)](Match::Overlay* overlay) {
            if (overlay == nullptr) return Platform::Task<void>::CompletedTask();
            return overlay->SetupAsync(info);
        });
    co_yield AwaitRequest(std::move(request));
}

Platform::Enumerator TutorialController::HideOverlayRoutine() {
    if (IsOverlayOpen()) {
        Match::Overlay* overlay = Window::GetOpenInstance<Match::Overlay>();
        if (overlay != nullptr && overlay->IsExiting()) {
            // Its own exit (a touch, its dismiss delay) is closing it already:
            // a second exit would close the next window of the layer too.
            while (IsOverlayOpen()) co_yield nullptr;
        } else if (overlay != nullptr) {
            co_yield overlay->ExitEnumerator();
        }
    }
    // Yields one more frame on every path, even when no overlay was open, so a caller always
    // resumes in a later frame.
    co_yield nullptr;
}

Platform::Enumerator TutorialController::WaitForOverlayToHide() {
    while (IsOverlayOpen()) co_yield nullptr;
}

bool TutorialController::IsOverlayOpen() {
    const Window* entry = Window::Overlay();
    // A missing entry counts as closed here, where Entry would throw, so the loops waiting for the
    // overlay to hide end instead of failing.
    return entry != nullptr && entry->IsOpen();
}

void TutorialController::ShowHighlight(HighlightManager::HighlightInfo highlightInfo) {
    if (HighlightManager* highlight = HighlightManager::Instance())
        highlight->ActivateHighlight(std::move(highlightInfo));
}

void TutorialController::HideHighlight() {
    if (HighlightManager* highlight = HighlightManager::Instance()) highlight->DeactivateHighlight();
}

Platform::Enumerator TutorialController::TriggerCheckMarkRoutine(Platform::Handle<StepCompletedTick> tick) {
    // The handle may give null, in which case no mark is shown. The wait still takes place, so the
    // step's timing stays the same.
    if (StepCompletedTick* mark = tick.Get()) mark->Show();
    co_yield Platform::WaitForSeconds{CheckMarkSeconds};
}

Platform::Enumerator TutorialController::HaltRoutine(float duration) {
    co_yield Platform::WaitForSeconds{duration};
}

Platform::Enumerator TutorialController::OpenTutorialMatchSceneRoutine() {
    // The fade comes first so that the windows change behind a black screen. The two requests then
    // run one after the other, and a failure of the first keeps the second from starting. The
    // screen is not faded back in here; FadeFromBlackRoutine does that.
    co_yield FadeToBlackRoutine(OpenTutorialMatchFadeSeconds);
    co_yield AwaitRequest(Entry(Window::TutorialMatch(), "TutorialMatch").ReplaceTopAsync());
    co_yield AwaitRequest(Entry(Window::MatchBackground(), "MatchBackground").ReplaceTopAsync());
}

}  // namespace Corvalis::Tutorial
