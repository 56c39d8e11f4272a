/*
 * Turns a button's selection state into a tint and fades a list of graphics to it, or whitens the
 * same list when the state is cleared.
 */
#include "windowscore/ZQTintTransitionButton.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Corvalis::UI {

Platform::Graphics::Color ZQTintTransitionButton::ColorOf(Platform::SelectionState state) const noexcept {
    switch (state) {
        case Platform::SelectionState::Normal:
            return colors.normalColor;
        case Platform::SelectionState::Highlighted:
            return colors.highlightedColor;
        case Platform::SelectionState::Pressed:
            return colors.pressedColor;
        case Platform::SelectionState::Selected:
            return colors.selectedColor;
        case Platform::SelectionState::Disabled:
            return colors.disabledColor;
    }
    // Reached only by a value outside the five cases. With no default label, a compiler can warn
    // when the enumeration gains a state.
    return {0, 0, 0, 1};
}

void ZQTintTransitionButton::DoStateTransition(Platform::SelectionState state, bool instant) {
    // Returns before the list is read, so an inactive node does not log its missing entries
    // either.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    if (transition != Platform::SelectableTransition::ColorTint) return;
    const Platform::Graphics::Color tint = ColorOf(state) * colors.colorMultiplier;
    const float seconds = instant ? 0.0f : colors.fadeDuration;
    for (const auto& held : graphics) {
        Platform::Graphic* graphic = held.Get();
        if (graphic == nullptr) {
            Platform::Log::Error(GetGameObject()->Name() + ": Graphic Reference is null");
            continue;
        }
        graphic->CrossFadeColor(tint, seconds, true, true);
    }
}

void ZQTintTransitionButton::InstantClearState() {
    Button::InstantClearState();
    for (const auto& held : graphics) {
        // Unlike a state change, this checks neither the node's activity nor the transition kind,
        // and it passes over a missing entry without a log line.
        if (Platform::Graphic* graphic = held.Get()) graphic->CrossFadeColor({1, 1, 1, 1}, 0, true, true);
    }
}

}  // namespace Corvalis::UI
