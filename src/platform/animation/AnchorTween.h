#pragma once

#include "platform/animation/Tween.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {

class RectTransform;

// Moves one anchor of a rectangle to a target over a duration on the scaled
// engine clock: a tween of the rectangle's node; the anchor is exactly the
// target on the frame the duration is reached. A new tween of the same
// anchor on the same rectangle replaces the running one (which stops where
// it is, its callback dropped); the tween object is kept on the node and
// reused. Main thread only.
class AnchorTween : public Tween {
public:
    enum class Anchor { Min, Max };

    // Starts a tween of `rect`'s anchor towards `target` over `seconds`; a
    // duration of 0 or less sets the target at once. The returned tween is
    // owned by the rectangle's node.
    static AnchorTween* TweenAnchorMin(RectTransform& rect, Vector2 target, float seconds, Ease ease);
    static AnchorTween* TweenAnchorMax(RectTransform& rect, Vector2 target, float seconds, Ease ease);

    [[nodiscard]] Vector2 Target() const noexcept { return to_; }

private:
    static AnchorTween* Start(RectTransform& rect, Anchor anchor, Vector2 target, float seconds, Ease ease);
    void Apply(Vector2 value);

    Handle<RectTransform> rect_;
    Anchor anchor_ = Anchor::Min;
    Vector2 from_{};
    Vector2 to_{};
};

}  // namespace Platform
