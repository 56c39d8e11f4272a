#pragma once

#include <vector>

#include "match/hud/Overlay.h"
#include "platform/engine/Vector.h"
#include "platform/routines/Enumerator.h"
#include "tutorial/HighlightManager.h"

class GameState;
namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::Tutorial {

class StepCompletedTick;

// The toolbox with which tutorial steps act on the game. Stateless.
//
// Match operations act on the running match through the match scene's
// driver and need one: without a loaded match with a state they raise
// Platform::InvalidOperationException (NoMatchMessage), which ends the
// calling step's routine. GameState() is the state of the history's current
// key frame taken by reference: writes change the match's present (nothing
// rolls back).
//
// Routines are per-frame bodies a step runs nested in its own routine, so
// the step goes on in the frame in which the nested routine ends. Timed
// waits run on the engine's scaled game time; the others wait for the end
// of the frame or the next frame. Pausing the match only clears the driver's
// playing flag: the engine's clock, fades, the overlay and the waits go on.
// Routines take their inputs by value and look the match and the windows up
// again after each wait. Window operations go through the window registry's
// entries and need the game's UI manager.
//
// Main thread only.
class TutorialController {
public:
    static constexpr const char* NoMatchMessage = "The tutorial needs a running match.";
    // The check mark's wait, in seconds.
    static constexpr float CheckMarkSeconds = 1.0f;
    static constexpr float OpenTutorialMatchFadeSeconds = 0.01f;

    TutorialController() = delete;

    // ---- the match simulation ----------------------------------------------
    [[nodiscard]] static ::GameState& GameState();
    // Locks player two's action input (its current input is reset; events
    // go to the match's queue).
    static void LockBot();
    static void TeleportPlayer(Platform::Vector2 position);
    static void TeleportBot(Platform::Vector2 position);
    // No last touching player, the position, zero velocity.
    static void TeleportBall(Platform::Vector2 position);
    // Moves the bar of player `playerId` (0: the local player) to
    // `percentage` of its maximum, up or down; nothing changes while the
    // ability is active or has no charges left.
    static void FillAbility(int playerId, float percentage);
    [[nodiscard]] static Platform::Enumerator PauseMatchRoutine();
    [[nodiscard]] static Platform::Enumerator ResumeMatchRoutine();
    // The shuttle's visuals; the simulation is not affected. Nothing
    // without a shuttle view.
    static void ShowBall();
    static void HideBall();
    // The match view shows the current state at once; nothing without a view.
    static void ForceGameViewRefresh();

    // ---- buttons (an action button is a BindActionToButton) -----------
    static void ShowButton(Platform::Button* button);
    static void EnableButton(Platform::Button* button);
    static void HighlightButton(Platform::Button* button);
    static void DisableButtonHighlight(Platform::Button* button);
    static void DeemphasizeAllButtons(const std::vector<Platform::Button*>& buttons);
    static void HideAllButtons(const std::vector<Platform::Button*>& buttons);
    // Every button under `root` (inactive ones included) but the excluded ones.
    static void SetInteractableAllButtons(bool interactable, Platform::GameObject* root,
                                          const std::vector<Platform::Button*>& excludedButtons);

    // ---- the interface --------------------------------------------------
    // Fades from opaque black to transparent over `duration` seconds; opens
    // the fade window (not awaited) when it is not open. Takes `duration`.
    [[nodiscard]] static Platform::Enumerator FadeFromBlackRoutine(float duration);
    // Fades to opaque black; opening the fade window costs one more frame.
    [[nodiscard]] static Platform::Enumerator FadeToBlackRoutine(float duration);
    // The overlay in place of the top window of its layer, set up with
    // `overlayInfo` before it enters; ends when the replacement is done (its
    // failure is raised).
    [[nodiscard]] static Platform::Enumerator ShowOverlayRoutine(Match::OverlayInfo overlayInfo);
    // The overlay's closing routine when it is open, then one more frame.
    // When the overlay is already closing itself, its close is waited for
    // instead (a second exit would close the next window of its layer).
    [[nodiscard]] static Platform::Enumerator HideOverlayRoutine();
    [[nodiscard]] static Platform::Enumerator WaitForOverlayToHide();
    [[nodiscard]] static bool IsOverlayOpen();
    // Activates the tutorial highlight; it calls the info's OnComplete when
    // its appear transition has ended.
    static void ShowHighlight(HighlightManager::HighlightInfo highlightInfo);
    static void HideHighlight();
    [[nodiscard]] static Platform::Enumerator TriggerCheckMarkRoutine(
        Platform::Handle<StepCompletedTick> tick);
    [[nodiscard]] static Platform::Enumerator HaltRoutine(float duration);
    // A quick fade to black, then the tutorial match window and then the
    // match background window, each in place of the top of its layer.
    [[nodiscard]] static Platform::Enumerator OpenTutorialMatchSceneRoutine();
};

}  // namespace Corvalis::Tutorial
