/*
 * Moves a camera's node back whenever its orthographic view leaves a stored rectangle. Awake seeds
 * that rectangle from the current view, WorldBoundingBoxHolder replaces it through the camera
 * manager and SetBounds, and LateUpdate compares it with a freshly computed view. SetBounds has to
 * come after the confiner's Awake, which overwrites the rectangle.
 */
#include "match/view/CameraConfiner2D.h"

#include <algorithm>

#include "core/runtime/SingletonEngineObjectHelper.h"
#include "match/view/CameraManager.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Match {

bool Bounds2D::Contains(Platform::Vector2 point) const noexcept {
    const Platform::Vector2 min = Min();
    const Platform::Vector2 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void CameraConfiner2D::Awake() {
    targetCamera = GetComponent<Platform::Camera>();
    if (targetCamera == nullptr) {
        throw Platform::InvalidOperationException("CameraConfiner2D needs a camera on its node.");
    }
    confinementBounds = GetCameraBounds();
}

Bounds2D CameraConfiner2D::GetCameraBounds() const {
    const Platform::Vector3 position = GetGameObject()->WorldPosition();
    // The orthographic size is half the view's height, so size 5 at aspect 1.5 gives a view 15
    // wide and 10 high.
    const float size = targetCamera->OrthographicSize();
    return Bounds2D{{position.x, position.y}, {2 * size * targetCamera->Aspect(), 2 * size}};
}

void CameraConfiner2D::SetBounds(Platform::GameObject* leftBottom, Platform::GameObject* rightTop) {
    worldLeftBottom = Platform::Handle<Platform::GameObject>(leftBottom);
    worldRightTop = Platform::Handle<Platform::GameObject>(rightTop);
    RecomputeBounds();
}

void CameraConfiner2D::RecomputeBounds() {
    Platform::GameObject* leftBottom = worldLeftBottom.Get();
    Platform::GameObject* rightTop = worldRightTop.Get();
    // With either marker null or destroyed, the previous rectangle stays in force.
    if (leftBottom == nullptr || rightTop == nullptr) return;
    const Platform::Vector3 a = leftBottom->WorldPosition();
    const Platform::Vector3 b = rightTop->WorldPosition();
    // The left-bottom marker must come first, or a negative size puts Min above Max. Markers at
    // (−8, −3) and (12, 5) give size 20 × 8 and centre (2, 1).
    const Platform::Vector2 size{b.x - a.x, b.y - a.y};
    confinementBounds = Bounds2D{{a.x + size.x / 2, a.y + size.y / 2}, size};
}

void CameraConfiner2D::LateUpdate() {
    const Bounds2D view = GetCameraBounds();
    const Platform::Vector2 viewMin = view.Min();
    const Platform::Vector2 viewMax = view.Max();
    const Platform::Vector2 boundsMin = confinementBounds.Min();
    const Platform::Vector2 boundsMax = confinementBounds.Max();
    Platform::Vector2 push{};
    // Contains fails if either axis is outside, so the clamps to zero leave the other axis alone.
    // With bounds from x −10 to 10 and a view from 4 to 12, only the far corner fails and push.x
    // becomes −2.
    if (!confinementBounds.Contains(viewMin)) {
        push.x += std::max(boundsMin.x - viewMin.x, 0.0f);
        push.y += std::max(boundsMin.y - viewMin.y, 0.0f);
    }
    if (!confinementBounds.Contains(viewMax)) {
        push.x += std::min(boundsMax.x - viewMax.x, 0.0f);
        push.y += std::min(boundsMax.y - viewMax.y, 0.0f);
    }
    if (push.x == 0 && push.y == 0) return;
    Platform::GameObject* node = GetGameObject();
    const Platform::Vector3 position = node->WorldPosition();
    node->SetWorldPosition({position.x + push.x, position.y + push.y, position.z});
}

void WorldBoundingBoxHolder::Awake() {
    CameraManager* manager = Orvex::Core::SingletonEngineObjectHelper<CameraManager>::Current();
    if (manager == nullptr || manager->CameraConfiner() == nullptr) return;
    manager->CameraConfiner()->SetBounds(worldLeftBottom, worldRightTop);
}

}  // namespace Corvalis::Match
