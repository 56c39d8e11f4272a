#pragma once

#include <optional>
#include <string>

#include "match/hud/Overlay.h"
#include "platform/engine/Vector.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/ITutorialStepInfo.h"

namespace Corvalis::Tutorial {

// The part of a step description that every step pointing at an interface
// element shares, in the match and in the menus: the speech bubble, the
// highlight, the locking of the other buttons, the wait and the funnel tag.
// The action button tag, the action button and the highlight object come
// from TutorialStepInfo. Authored per step.
struct OverlayStepInfo : TutorialStepInfo {
    // Localization key of the speech bubble's close text; empty: none.
    std::string CloseText;
    // Tutorial funnel step reported when the step ends; empty: nothing is reported.
    std::string AnalyticsTag;
    // Every button under the root of the action button's hierarchy is
    // non-interactable for the step, except the action button; all of them
    // are interactable again at the end.
    bool LockAllButtons = false;
    // A soft-mask highlight on the target.
    bool UseHighlight = false;
    // Size of the highlight's hole, in canvas units.
    Platform::Vector2 HighlightSize{};
    // Offset of the hole from the target's centre, in world units.
    Platform::Vector2 PositionOffset{};
    // Seconds of the highlight's appear transition; 0: at once.
    float TransitionDuration = 0;
    // A pointing hand on the target.
    bool UseHighlightHand = false;
    // Offset and rotation of the hand; none: the hand's defaults.
    std::optional<HighlightManager::HighlightHandInfo> HighlightHandInfo;
    // The bubble is interactable and blocks touches: a tap on it closes it.
    bool SpeechBubbleTapToSkip = false;
    // Greater than 0: the bubble closes by itself after that many seconds,
    // and the step's wait ends when it has closed (or the button is pressed).
    float SpeechBubbleAutoSkipDelay = 0;
    // Seconds the step waits with neither an action button nor an automatic close.
    float DefaultHaltRoutineTimer = 0.5f;
    // Localization key of the bubble's body text; empty: none.
    std::string SpeechBubbleText;
    // Offset of the bubble from its target, in world units.
    Platform::Vector2 SpeechBubblePositionOffset{};
    // Greatest width of the bubble.
    float MaxBubbleWidth = 1000;
    Match::OverlayInfo::ArrowDirection ArrowDirection = Match::OverlayInfo::ArrowDirection::None;

    // A speech bubble shows when a body or close text is given.
    [[nodiscard]] bool UsesSpeechBubble() const noexcept {
        return !SpeechBubbleText.empty() || !CloseText.empty();
    }
    [[nodiscard]] bool UsesHighlight() const noexcept { return UseHighlight || UseHighlightHand; }
    [[nodiscard]] bool ClosesAutomatically() const noexcept { return SpeechBubbleAutoSkipDelay > 0; }
};

}  // namespace Corvalis::Tutorial
