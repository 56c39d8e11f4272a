/*
 * Pins a rectangle's corners to its parent's, so that it follows the parent's size with no margin.
 */
#include "promo/displays/RectTranformExtensions.h"

#include "platform/ui/Canvas.h"

namespace Orvex::PromoSystem {

void RectTranformExtensions::Stretch(Platform::RectTransform& rectangle) {
    rectangle.anchorMin = {0, 0};
    rectangle.anchorMax = {1, 1};
    rectangle.pivot = {0.5f, 0.5f};
    rectangle.SetOffsetMin({0, 0});
    rectangle.SetOffsetMax({0, 0});
}

}  // namespace Orvex::PromoSystem
