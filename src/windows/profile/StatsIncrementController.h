#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"

namespace Platform {
class GameObject;
class TextComponentBase;
class Tween;
}  // namespace Platform

namespace Corvalis::UI {

// The arrows beside a stat bar or a power number: the difference counted
// to a value over time, an up arrow for a gain, a down arrow for a loss, and
// the whole difference (rounded half to even) without sign in green or red.
// At most one count runs at a time; it runs on this component's node and
// stops with it. Main thread.
class StatsIncrementController : public Platform::Component {
public:
    static constexpr Platform::Graphics::Color PositiveColor{0.4f, 1, 0.4f, 1};
    static constexpr Platform::Graphics::Color NegativeColor{1, 0.4f, 0.4f, 1};

    // Set in the scene; each may be empty.
    Platform::Handle<Platform::GameObject> incrementArrow;
    Platform::Handle<Platform::GameObject> decrementArrow;
    Platform::Handle<Platform::TextComponentBase> absoluteValueText;

    // Ends a running count where it is, then counts from the value shown to
    // `value` over `seconds` with the tweening library's default ease,
    // redrawing at every step (at once for 0 seconds or less).
    void UpdateToValue(float value, float seconds);
    // Draws the arrows and the number for the value counted so far.
    void UpdateIncrementArrows();

    [[nodiscard]] float StatusCurrentValue() const noexcept { return statusCurrentValue; }

private:
    Platform::Handle<Platform::Tween> tweenSequence;
    float statusCurrentValue = 0;
};

}  // namespace Corvalis::UI
