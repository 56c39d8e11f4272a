#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace Orvex::UI {

// The screen's safe area: the part, in pixels from the lower left corner,
// that no notch, rounded corner or system bar covers.
class SafeArea {
public:
    SafeArea() = delete;
    [[nodiscard]] static Platform::Rect Rect() noexcept;
};

// Keeps one child node of a canvas (the safe-area node, holding what must
// stay visible) stretched over exactly the safe area: once per frame, when
// the safe area differs from the one last applied (the first frame always
// fits), the node's anchors are set to the safe area as fractions of the
// canvas's rectangle; its offsets are left alone. While the canvas has no
// size (a screen not laid out yet) nothing is fitted and the fit is tried
// again in the next frame. Main thread only.
class CanvasHelper : public Platform::Component {
public:
    // The node to fit, set in the object template; may be absent, in which
    // case the safe area is only recorded.
    Platform::Handle<Platform::RectTransform> safeAreaTransform;

    // The safe area last applied; all zero before the first fit.
    [[nodiscard]] Platform::Rect LastSafeArea() const noexcept { return lastSafeArea_; }

    // Fits the node to the screen's current safe area.
    void ApplySafeArea();

protected:
    // Takes the canvas of the node (an error is logged when there is none:
    // nothing is fitted then).
    void Awake() override;
    void Update() override;

private:
    Platform::Handle<Platform::Canvas> canvas_;
    Platform::Rect lastSafeArea_{};
};

}  // namespace Orvex::UI
