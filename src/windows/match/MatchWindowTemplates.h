#pragma once

namespace Platform {
class Component;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

// The object templates of the match-side windows built here, under their
// registry entries' template ids: the set-break window (timer, ready
// button, outro animation and the snack and drink cards with their texts,
// cost icon, use and buy buttons, activation animation and bubbles), the
// matchmaking window (title, prize, countdown, both profiles and skills,
// power texts and icons, the stats panel with its five sliders, the
// opponent's side, the cancel button and the coin flight's start and target
// points; the 3D character views belong to the match scene and are not
// part of it), the match window (exit and action buttons), the match
// background window (both profiles and the score board) and the tutorial
// match window (the match's touch controls and the step-completed check
// mark).
//
// The touch controls of the match and tutorial match windows carry the tags
// the in-match tutorial steps find them by (their ActionButtonTag): the
// right arrow, the clear, drop and jump shot buttons and the ability button.
//
// The check mark's node starts hidden; its spawn state plays for
// TickSpawnSeconds and sends "PlayTickSound" at TickSoundSeconds and
// "OnEnterAnimationEnd" at its end to the node. Its component comes from the
// tutorial (SetStepCompletedTickPart); without one the mark is a plain
// picture that nothing shows.
// Registration is process-wide and makes the window classes known to the
// registry's entries; main thread.
class MatchWindowTemplates {
public:
    static constexpr const char* SetBreakId = "Windows/SetBreak";
    static constexpr const char* SetBreakIntroState = "SetBreak_Intro";
    static constexpr const char* SetBreakOutroState = "SetBreak_Outro";
    static constexpr const char* CardIdleState = "Card_SetBreak_Idle";
    static constexpr const char* MatchMakingId = "Windows/MatchMaking";
    static constexpr const char* MatchMakingSearchState = "MatchMaking_Search";
    static constexpr const char* MatchMakingPlayerMatchState = "MatchMaking_PlayerMatch";
    static constexpr const char* MatchMakingOutroState = "MatchMaking_Outro";
    static constexpr const char* MatchId = "Windows/Match";
    static constexpr const char* MatchBackgroundId = "Windows/MatchBackground";
    static constexpr const char* TutorialMatchId = "Windows/TutorialMatch";
    // The tags of the nodes the in-match tutorials point at: the local
    // player's ability button, ability bar and stamina bar on the match
    // window, the score board on the match background, and the set-break
    // window's timer and the use buttons of its snack and drink cards.
    static constexpr const char* AbilityButtonTag = "AbilityButton";
    static constexpr const char* AbilityBarTag = "AbilityBar";
    static constexpr const char* StaminaBarTag = "StaminaBar";
    static constexpr const char* ScoreboardTag = "Scoreboard";
    static constexpr const char* SetBreakTimerTag = "SetBreakTimer";
    static constexpr const char* SnackUseButtonTag = "SnackUseButton";
    static constexpr const char* DrinkUseButtonTag = "DrinkUseButton";
    // The other touch controls the controls tutorial points at.
    static constexpr const char* MoveRightButtonTag = "MoveRightButton";
    static constexpr const char* MoveLeftButtonTag = "MoveLeftButton";
    static constexpr const char* ClearShotButtonTag = "ClearShotButton";
    static constexpr const char* DropShotButtonTag = "DropShotButton";
    static constexpr const char* JumpShotButtonTag = "JumpShotButton";

    static constexpr const char* StepCompletedTickNodeName = "StepCompletedTick";
    static constexpr const char* TickSpawnState = "Tut_Tick_Spawn";
    static constexpr float TickSoundSeconds = 0.3f;
    static constexpr float TickSpawnSeconds = 0.8f;

    // Adds the check mark's component to its node (which holds the picture
    // and the animator) and returns it; null: none.
    using StepCompletedTickPart = Platform::Component* (*)(Platform::GameObject& tickNode);

    MatchWindowTemplates() = delete;
    // Registers the templates (again replaces them) and the window classes.
    static void Register();
    // Sets the check mark's component; the tutorial match windows built after
    // it hold it.
    static void SetStepCompletedTickPart(StepCompletedTickPart part) noexcept;
};

}  // namespace Corvalis::UI
