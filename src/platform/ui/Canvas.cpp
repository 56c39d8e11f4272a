#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Platform {

void CanvasGroup::SetAlpha(float alpha) noexcept { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

Rect RectTransform::LocalRect(Vector2 parentSize) const noexcept {
    float width = sizeDelta.x + (anchorMax.x - anchorMin.x) * parentSize.x;
    float height = sizeDelta.y + (anchorMax.y - anchorMin.y) * parentSize.y;
    return Rect{-pivot.x * width, -pivot.y * height, width, height};
}

}  // namespace Platform
