#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/ui/Canvas.h"

namespace Platform {

// A mask with a soft edge: the interface below its node shows only through
// its rectangle, fading out over `softness` canvas units past the edge (a
// hole in a darkening overlay is a mask over the overlay's picture).
// Nothing is drawn headless: the mask is the state that drawing would read,
// taken from its node, so that code and tests see what the screen would
// show. Main thread only.
class SoftMask : public Component {
public:
    // Width of the faded edge, in canvas units.
    float softness = 24;

    // The mask shows: enabled, on a node active in the hierarchy.
    [[nodiscard]] bool IsVisible() const noexcept { return IsActiveAndEnabled(); }
    // The size of its rectangle, in canvas units ({0, 0} without one).
    [[nodiscard]] Vector2 Size() const;
    // Where its node stands in world space.
    [[nodiscard]] Vector3 Position() const;
    // Its node's rectangle, found on first use (null without one).
    [[nodiscard]] RectTransform* Rectangle() const;

private:
    mutable Handle<RectTransform> rectangle_;
};

}  // namespace Platform
