#include "promo/displays/RectTranformExtensions.h"

#include "platform/ui/Canvas.h"

namespace Orvex::PromoSystem {

void RectTranformExtensions::Stretch(Platform::RectTransform& rectangle) {
    rectangle.anchorMin = {0, 0};
    rectangle.anchorMax = {1, 1};
    rectangle.pivot = {0.5f, 0.5f};
    // Offsets of 0 from both anchors: no size beyond the anchors' span and the
    // pivot on the span's centre.
    rectangle.anchoredPosition = {0, 0};
    rectangle.sizeDelta = {0, 0};
}

}  // namespace Orvex::PromoSystem
