#pragma once

namespace Platform {
class RectTransform;
}

namespace Orvex::PromoSystem {

// Helpers on interface rectangles.
class RectTranformExtensions {
public:
    RectTranformExtensions() = delete;

    // Anchors (0, 0) to (1, 1), pivot (0.5, 0.5) and both offsets (0, 0):
    // the rectangle fills its parent's.
    static void Stretch(Platform::RectTransform& rectangle);
};

}  // namespace Orvex::PromoSystem
