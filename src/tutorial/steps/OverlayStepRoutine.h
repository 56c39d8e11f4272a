#pragma once

#include <string>
#include <vector>

#include "match/hud/Overlay.h"
#include "platform/engine/Vector.h"
#include "platform/routines/Enumerator.h"
#include "tutorial/steps/OverlayStepInfo.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::Tutorial {

// The operations the standard step routines share, in the match and in the
// menus: the highlight, the speech bubble, the waits for the action button
// and the locking of the other buttons. Routines are run nested in the
// step's routine, to their end; a description passed by reference belongs
// to the step, which outlives its routine. A nested routine that ends at
// once still costs its caller a scheduling pass, so the phases only nest
// the routines a step uses. Main thread.
class OverlayStepRoutine {
public:
    // The seconds each of ShowOverlayMessage and the shuttle reset waits after it.
    static constexpr float SettleSeconds = 0.5f;

    OverlayStepRoutine() = delete;

    // Shows the tutorial highlight on the description's highlight object
    // (the UI manager's node without one): a mask with UseHighlight, a hand
    // with UseHighlightHand. Waits until the highlight reports completion,
    // testing at once and then once per frame.
    [[nodiscard]] static Platform::Enumerator ShowHighlight(const OverlayStepInfo& info);
    // Opens the overlay with the localized texts of `message` and `closeText`
    // (an empty key gives an empty text) over `targetTransform`; a tap closes
    // it when `isInteractable`, and it closes itself after `seconds` when
    // greater than 0. Then waits SettleSeconds.
    [[nodiscard]] static Platform::Enumerator ShowOverlayMessage(
        std::string message, std::string closeText, Platform::Vector2 speechBubbleOffset,
        float maxBubbleWidth, Match::OverlayInfo::ArrowDirection arrowDirection, bool isInteractable,
        Platform::GameObject* targetTransform, float seconds);
    // Registers a click listener on `button` that marks it pressed and turns
    // the button's own highlight off, then waits, testing at once and then
    // once per frame, until the press. A button destroyed during the wait
    // ends it (with a warning): no press can come any more.
    [[nodiscard]] static Platform::Enumerator WaitForButton(Platform::Button* button);
    // The same listener; waits until the press or until the overlay window
    // is not open.
    [[nodiscard]] static Platform::Enumerator WaitForButtonOrOverlayToHide(Platform::Button* button);
    // The button a running wait of the two above listens on for its press:
    // set when the wait's listener is registered, cleared at the press and
    // when the wait's routine frame goes (the wait ended, its button is
    // gone); null while no wait runs. One tutorial runs at a time, so at
    // most one wait does. Lets a driver of the interface (the whole
    // client's player, tests) press what the tutorial waits for.
    [[nodiscard]] static Platform::Button* AwaitedButton();
    // Every button under the topmost node above the action button (else
    // above the highlight object, else above the UI manager's node) is made
    // (non-)interactable; nothing without any of them.
    static void SetButtonsInteractable(const OverlayStepInfo& info, bool interactable);
    // Shows, highlights and enables the button, in that order.
    static void InitializeButton(Platform::Button* button);

    // ---- what both standard routines do the same way ---------------------
    // Warns when the description names a tag that gave no action button (no
    // node carries it, or the hand points at a node without a button): the
    // step then runs as one without an action button. A tagged node without
    // a button and without the hand is a highlight only, said nothing of.
    static void WarnOnMissingActionButton(const OverlayStepInfo& info);
    // The prepare-phase opening: the buttons locked with LockAllButtons.
    static void LockButtons(const OverlayStepInfo& info);
    // The bubble of the prepare phase, from the description.
    [[nodiscard]] static Platform::Enumerator ShowStepOverlayMessage(const OverlayStepInfo& info);
    // The step's wait by the first case that applies: the action button
    // through `waitForButton` without an automatic close, the button or the
    // bubble's own close with one; without a button, DefaultHaltRoutineTimer
    // or the bubble's own close.
    using ButtonWait = Platform::Enumerator (*)(Platform::Button*);
    [[nodiscard]] static Platform::Enumerator WaitRoutine(const OverlayStepInfo& info,
                                                          ButtonWait waitForButton);
    // Reports AnalyticsTag as a tutorial funnel step; nothing when it is empty.
    static void ReportAnalyticsTag(const OverlayStepInfo& info);
};

}  // namespace Corvalis::Tutorial
