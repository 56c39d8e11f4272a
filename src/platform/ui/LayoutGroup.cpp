/*
 * Places a node's children in a row or column and measures the room they need. SetLayout and
 * PreferredSize take their children from the same helper, so both count the same ones. SetLayout
 * moves a running offset along the axis and writes to the children, while PreferredSize only reads
 * their sizes.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {

std::vector<RectTransform*> LaidOutChildren(const GameObject& node) {
    std::vector<RectTransform*> children;
    for (GameObject* child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto* own = GetComponent<RectTransform>();
    // A group without a RectTransform still places its children but leaves their sizes alone.
    const Vector2 inner = own == nullptr ? Vector2{}
                                         : Vector2{own->sizeDelta.x - padding.left - padding.right,
                                                   own->sizeDelta.y - padding.top - padding.bottom};
    float along = vertical_ ? padding.top : padding.left;
    for (RectTransform* child : LaidOutChildren(*GetGameObject())) {
        // With both anchors on the upper left corner, sizeDelta is the child's whole size and
        // positions count from that corner, with y negative downwards.
        child->anchorMin = {0, 1};
        child->anchorMax = {0, 1};
        if (own != nullptr) {
            if (childControlWidth && vertical_) child->sizeDelta.x = inner.x;
            if (childControlHeight && !vertical_) child->sizeDelta.y = inner.y;
        }
        // Read after the size control above, so the position fits the new size.
        const Vector2 size = child->sizeDelta;
        const Vector2 pivot = child->pivot;
        if (vertical_) {
            // The child's pivot is kept and allowed for. With padding left 10 and top 5, spacing 4
            // and 100 by 20 children pivoted at their centre, the first lands at (60, -15), the
            // offset becomes 29 and the second lands at (60, -39).
            child->anchoredPosition = {padding.left + pivot.x * size.x, -(along + (1 - pivot.y) * size.y)};
            along += size.y + spacing;
        } else {
            child->anchoredPosition = {along + pivot.x * size.x, -(padding.top + (1 - pivot.y) * size.y)};
            along += size.x + spacing;
        }
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    float along = 0;
    float across = 0;
    int count = 0;
    for (RectTransform* child : LaidOutChildren(*GetGameObject())) {
        along += vertical_ ? child->sizeDelta.y : child->sizeDelta.x;
        across = std::max(across, vertical_ ? child->sizeDelta.x : child->sizeDelta.y);
        ++count;
    }
    // Gaps lie only between children: three of length 20 with spacing 4 need 68. Without the
    // check, an empty group would subtract one spacing.
    if (count > 1) along += spacing * static_cast<float>(count - 1);
    const float horizontal = padding.left + padding.right;
    const float vertical = padding.top + padding.bottom;
    return vertical_ ? Vector2{across + horizontal, along + vertical}
                     : Vector2{along + horizontal, across + vertical};
}

}  // namespace Platform
