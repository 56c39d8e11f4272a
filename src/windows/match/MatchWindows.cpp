/*
 * Connects the match windows to a running match through its event queue. MatchWindow brings up the
 * background window when it wakes and takes it down when it is destroyed, while the background
 * window fills in the profiles and follows the score. Event callbacks and the delayed reset hold a
 * handle instead of a raw pointer and check it on use, since the window may be gone by then.
 * Subscriptions begin in Awake and are dropped in OnDestroy before the base class is torn down.
 */
#include "windows/match/MatchWindows.h"

#include "match/bots/BotMatcher.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/ScoreDisplayDriver.h"
#include "match/hud/ScoreText.h"
#include "platform/engine/GameObject.h"
#include "services/UserProfileData.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

namespace GameEvents = Events::Game::GameEvents;

}  // namespace

// ---- MatchWindow ------------------------------------------------------------------------------

void MatchWindow::Awake() {
    UIFoundationComponent::Awake();
    // Without a current queue the window still opens the background, but it does not react to the
    // end of the game.
    if (auto* queue = Match::MatchEventTokens::CurrentQueue()) {
        Platform::Handle<MatchWindow> self(this);
        gameEnded.Add<GameEvents::GameEnded>(*queue, [self](const GameEvents::GameEnded&) {
            if (MatchWindow* window = self.Get()) window->DisableExitMatchButtonAndPopup();
        });
    }
    // The result is dropped, so Awake does not wait for the background to appear. If there is no
    // such window entry the step is skipped.
    if (const Window* background = Window::MatchBackground()) (void)background->ReplaceTopAsync();
}

void MatchWindow::OnDestroy() {
    // This closes whatever is on top of the Decorative layer; it does not check that it is the
    // background window. A change that puts another window on that layer has to take this into
    // account.
    if (auto* manager = GameUIManager::Instance()) (void)manager->ExitTopAsync({GameUILayers::Decorative});
    gameEnded.Reset();
    UIFoundationComponent::OnDestroy();
}

// Works with either part missing: a null button is skipped, and the popup is closed only if it is
// open.
void MatchWindow::DisableExitMatchButtonAndPopup() {
    if (Orvex::UI::BindActionToButton* button = exitButton.Get()) button->SetInteractable(false);
    if (const Window* popup = Window::GenericPopup(); popup != nullptr && popup->IsOpen())
        (void)popup->ExitTopAsync();
}

bool MatchWindow::TryCustomBackButtonBehaviour() {
    // A click acts only while the button is interactable.
    if (Orvex::UI::BindActionToButton* button = exitButton.Get();
        button != nullptr && button->IsActiveAndEnabled())
        button->Click();
    // Returned even when the button is missing or inactive and nothing was clicked, so the result
    // does not tell whether the key had an effect.
    return true;
}

// ---- MatchBackgroundWindow --------------------------------------------------------------------

void MatchBackgroundWindow::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    // The manager may be null here; Construct then leaves the local profile as it is.
    Construct(container.TryResolve<Match::IPlayerProfileManager>());
}

// The two sides are filled independently, so a missing manager does not keep the opponent from
// showing. The opponent's side needs the driver, its bot and the bot's profile; if one of them is
// null, that display stays untouched.
void MatchBackgroundWindow::Construct(Match::IPlayerProfileManager* playerProfileManager) {
    if (ProfileDisplay* display = localPlayerProfileDisplay.Get();
        display != nullptr && playerProfileManager != nullptr)
        display->SetProfile(playerProfileManager->PlayerProfile());
    Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    const Simulation::BotState* bot = driver != nullptr ? driver->CurrentBotState() : nullptr;
    if (ProfileDisplay* display = opponentPlayerProfileDisplay.Get();
        display != nullptr && bot != nullptr && bot->Profile() != nullptr)
        display->SetProfile(*bot->Profile());
}

void MatchBackgroundWindow::Awake() {
    UIFoundationComponent::Awake();
    // Looked up before the queue check, so Score() can return the text even when there is no queue
    // and no events are followed.
    scoreText =
        Platform::Handle<Match::ScoreText>(GetGameObject()->GetComponentInChildren<Match::ScoreText>(true));
    auto* queue = Match::MatchEventTokens::CurrentQueue();
    if (queue == nullptr) return;
    Platform::Handle<MatchBackgroundWindow> self(this);
    events.Add<GameEvents::ScoreChanged>(*queue, [self](const GameEvents::ScoreChanged& event) {
        MatchBackgroundWindow* window = self.Get();
        Match::ScoreText* text = window != nullptr ? window->scoreText.Get() : nullptr;
        const ::GameState* state = event.GameState();
        if (text == nullptr || state == nullptr) return;
        // Player id 0 is the local side and any other id the opponent. With id 1 and
        // PlayerTwo.Score at 3, the opponent's text is set to 3 with animation. The value comes
        // from the event's state and is not counted up here, so a repeated event does not add a
        // point.
        if (event.ScorePlayerId() != 0) {
            text->SetOpponentPlayerScore(state->PlayerTwo.Score, true);
        } else {
            text->SetLocalPlayerScore(state->PlayerOne.Score, true);
        }
    });
    events.Add<GameEvents::PhaseChanged>(*queue, [self](const GameEvents::PhaseChanged& event) {
        MatchBackgroundWindow* window = self.Get();
        // A window that is gone leads to a null text being passed on, so ShowScoresAfterSetEnd has
        // to accept null.
        Match::ShowScoresAfterSetEnd(window != nullptr ? window->scoreText.Get() : nullptr, event);
    });
    events.Add<GameEvents::GameEnded>(*queue, [self](const GameEvents::GameEnded&) {
        MatchBackgroundWindow* window = self.Get();
        if (window == nullptr) return;
        // The final score stays readable for this long before the reset. The conversion is there
        // because the wait takes a float.
        const auto seconds = static_cast<float>(Simulation::GameSettings::GameEndDuration);
        (void)window->StartCoroutine(ResetScoreAfterDelay(self, seconds));
    });
}

void MatchBackgroundWindow::OnDestroy() {
    events.Reset();
    UIFoundationComponent::OnDestroy();
}

// Static, with the handle as a parameter, so the suspended routine keeps its own copy of the
// handle and does not rely on a this pointer across the wait.
Platform::Enumerator MatchBackgroundWindow::ResetScoreAfterDelay(
    Platform::Handle<MatchBackgroundWindow> window, float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    // Checked after the wait, because the window can be destroyed while the routine is suspended.
    if (window == nullptr) co_return;
    if (Match::ScoreText* text = window->scoreText.Get()) text->ResetScore();
}

}  // namespace Corvalis::UI
