/*
 * Computes interface rectangles from anchors, pivot and size, and finds the canvas a node belongs
 * to by walking up its parents. Sizes are worked out on each call from the parent chain, with
 * nothing cached, so a change to a parent shows in the next Size call. Position and scale are not
 * stored here but passed on to the node.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Platform {

Canvas* NearestCanvas(GameObject* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (auto* canvas = node->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void CanvasGroup::SetAlpha(float alpha) noexcept { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

Rect RectTransform::LocalRect(Vector2 parentSize) const noexcept {
    // With anchors 0 to 1, a parent 400 wide and sizeDelta.x of -20, the width is 380; a pivot of
    // 0.5 then puts x at -190.
    float width = sizeDelta.x + (anchorMax.x - anchorMin.x) * parentSize.x;
    float height = sizeDelta.y + (anchorMax.y - anchorMin.y) * parentSize.y;
    return Rect{-pivot.x * width, -pivot.y * height, width, height};
}

Vector2 RectTransform::Size() const {
    Vector2 parentSize{};
    if (const GameObject* parent = GetGameObject()->Parent()) {
        // A parent without a RectTransform ends the recursion and counts as size zero, leaving
        // just sizeDelta.
        if (const auto* parentRect = parent->GetComponent<RectTransform>()) parentSize = parentRect->Size();
    }
    const Rect rect = LocalRect(parentSize);
    return {rect.width, rect.height};
}

Vector2 RectTransform::OffsetMin() const noexcept {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const noexcept {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 offset) noexcept {
    const Vector2 current = OffsetMin();
    const Vector2 delta{offset.x - current.x, offset.y - current.y};
    sizeDelta = {sizeDelta.x - delta.x, sizeDelta.y - delta.y};
    // The pivot shifts by its share of the change so the upper right corner stays. With size 100,
    // pivot 0.5 and position 0, moving the lower offset from -50 to -30 gives size 80 and position
    // 10, and the upper offset is still 50.
    anchoredPosition = {anchoredPosition.x + delta.x * (1 - pivot.x),
                        anchoredPosition.y + delta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 offset) noexcept {
    const Vector2 current = OffsetMax();
    const Vector2 delta{offset.x - current.x, offset.y - current.y};
    sizeDelta = {sizeDelta.x + delta.x, sizeDelta.y + delta.y};
    // Mirror case: the upper offset going from 50 to 70 gives size 120 and position 10, with the
    // lower one still at -50.
    anchoredPosition = {anchoredPosition.x + delta.x * pivot.x, anchoredPosition.y + delta.y * pivot.y};
}

const Vector3& RectTransform::LocalPosition() const noexcept { return GetGameObject()->LocalPosition(); }
void RectTransform::SetLocalPosition(const Vector3& position) noexcept {
    GetGameObject()->SetLocalPosition(position);
}
const Vector3& RectTransform::LocalScale() const noexcept { return GetGameObject()->LocalScale(); }
void RectTransform::SetLocalScale(const Vector3& scale) noexcept { GetGameObject()->SetLocalScale(scale); }

}  // namespace Platform
