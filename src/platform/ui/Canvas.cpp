#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Platform {

void CanvasGroup::SetAlpha(float alpha) noexcept { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

Rect RectTransform::LocalRect(Vector2 parentSize) const noexcept {
    float width = sizeDelta.x + (anchorMax.x - anchorMin.x) * parentSize.x;
    float height = sizeDelta.y + (anchorMax.y - anchorMin.y) * parentSize.y;
    return Rect{-pivot.x * width, -pivot.y * height, width, height};
}

Vector2 RectTransform::Size() const {
    Vector2 parentSize{};
    if (const GameObject* parent = GetGameObject()->Parent()) {
        if (const auto* parentRect = parent->GetComponent<RectTransform>()) parentSize = parentRect->Size();
    }
    const Rect rect = LocalRect(parentSize);
    return {rect.width, rect.height};
}

}  // namespace Platform
