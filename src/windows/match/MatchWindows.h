#pragma once

#include "match/hud/HudSupport.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Orvex::UI {
class BindActionToButton;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
class ScoreText;
}  // namespace Corvalis::Match

namespace Corvalis::UI {

class ProfileDisplay;

// The window in front of a running match (registry entry Match): the exit
// button and the action buttons. Its object's creation opens the match
// background window and follows the match's GameEnded; its destruction
// closes the top of the Decorative layer (the background window). When the
// game ends the exit button stops being interactable and an open generic
// popup (the exit confirmation) closes. The back key clicks the exit button
// while it is shown, which acts only while it is interactable. Main thread.
class MatchWindow final : public Orvex::UI::UIFoundationComponent {
public:
    Platform::Handle<Orvex::UI::BindActionToButton> exitButton;
    Platform::Handle<Orvex::UI::BindActionToButton> ClearShotButton;
    Platform::Handle<Orvex::UI::BindActionToButton> SkillButton;

    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;
    void DisableExitMatchButtonAndPopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Match::MatchEventTokens gameEnded;
};

// The window behind the match window (registry entry MatchBackground, on the
// Decorative layer): both players' profiles and the score board. Player one
// of the match state is the local side, PlayerTwo the opponent; a point
// animates the scorer's side, leaving a set end shows both scores without
// animation, and GameSettings::GameEndDuration seconds after the game ends
// both scores read "0". Follows the match's events from its object's
// creation to its destruction. The profiles come from the container's
// player-profile manager and the match driver's bot. Main thread.
class MatchBackgroundWindow final : public Orvex::UI::UIFoundationComponent {
public:
    Platform::Handle<ProfileDisplay> localPlayerProfileDisplay;
    Platform::Handle<ProfileDisplay> opponentPlayerProfileDisplay;
    // The score board's node (the tutorial hides it).
    Platform::Handle<Platform::GameObject> Scoreboard;

    void Inject(Platform::DiContainer& container) override;
    void Construct(Match::IPlayerProfileManager* playerProfileManager);

    [[nodiscard]] Match::ScoreText* Score() const noexcept { return scoreText.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] static Platform::Enumerator ResetScoreAfterDelay(
        Platform::Handle<MatchBackgroundWindow> window, float seconds);

    Platform::Handle<Match::ScoreText> scoreText;
    Match::MatchEventTokens events;
};

// The tutorial's window in place of the match window (registry entry
// TutorialMatch): the match's touch controls, which the tutorial's lessons
// reveal one by one, and the tutorial's step-completed tick mark.
class TutorialMatchWindow final : public Orvex::UI::UIFoundationComponent {
public:
    // The tick-mark component of the tutorial (set in the template).
    Platform::Handle<Platform::Component> stepCompletedTick;

    [[nodiscard]] Platform::Component* StepCompletedTick() const noexcept { return stepCompletedTick.Get(); }
};

}  // namespace Corvalis::UI
