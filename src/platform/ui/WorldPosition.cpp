/*
 * Places a node in the world, either by summing anchored positions up the parent chain or by
 * taking its rectangle's centre through the node's transform.
 */
#include "platform/ui/WorldPosition.h"

#include "platform/engine/GameObject.h"

namespace Platform {

Vector2 WorldPosition(const GameObject& node) {
    Vector2 position{};
    for (const GameObject* current = &node; current != nullptr; current = current->Parent()) {
        if (const auto* rect = current->GetComponent<RectTransform>()) {
            position.x += rect->anchoredPosition.x;
            position.y += rect->anchoredPosition.y;
        }
    }
    return position;
}

Vector3 RectCentreWorldPoint(const GameObject& node) {
    if (const auto* rect = node.GetComponent<RectTransform>()) {
        const Rect local = rect->LocalRect();
        // A local rectangle with x = -20 and width 100 has its centre at -20 + 50 = 30.
        return node.TransformPoint({local.x + local.width / 2, local.y + local.height / 2, 0});
    }
    return node.WorldPosition();
}

}  // namespace Platform
