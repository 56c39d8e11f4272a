#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {

class RectTransform;

// Easing curves of the tweens: the share of the way done at time share t (0 to 1).
enum class Ease {
    Linear,
    // 1 − sqrt(1 − t²): slow start, fast end.
    InCirc,
};

[[nodiscard]] float Evaluate(Ease ease, float t) noexcept;

// Moves one anchor of a rectangle to a target over a duration on the scaled
// engine clock, stepping in Update; the anchor is exactly the target on the
// frame the duration is reached. A new tween of the same anchor on the same
// rectangle replaces the running one (which stops where it is). The tween
// lives on the rectangle's node and goes with it. Main thread only.
class AnchorTween : public Component {
public:
    enum class Anchor { Min, Max };

    // Starts a tween of `rect`'s anchor towards `target` over `seconds`; a
    // duration of 0 or less sets the target at once. The returned tween is
    // owned by the rectangle's node.
    static AnchorTween* TweenAnchorMin(RectTransform& rect, Vector2 target, float seconds, Ease ease);
    static AnchorTween* TweenAnchorMax(RectTransform& rect, Vector2 target, float seconds, Ease ease);

    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] Vector2 Target() const noexcept { return to_; }
    [[nodiscard]] float Duration() const noexcept { return duration_; }
    void Kill() noexcept { playing_ = false; }

protected:
    void Update() override;

private:
    static AnchorTween* Start(RectTransform& rect, Anchor anchor, Vector2 target, float seconds, Ease ease);
    void Apply(Vector2 value);

    Handle<RectTransform> rect_;
    Anchor anchor_ = Anchor::Min;
    Ease ease_ = Ease::Linear;
    Vector2 from_{};
    Vector2 to_{};
    float duration_ = 0;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace Platform
