/*
 * Finds the main camera, converts points between world and viewport space, and keeps the command
 * lists attached per camera event. Both conversions use the node's position and rotation with the
 * orthographic size and aspect, and they do so whatever Orthographic() says.
 */
#include "platform/graphics/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/VectorMath.h"
#include "platform/ui/Screen.h"

namespace Platform {

Camera* Camera::Main() {
    const Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return nullptr;
    for (Camera* camera : engine->FindObjectsOfType<Camera>()) {
        if (camera->IsActiveAndEnabled() && camera->GetGameObject()->CompareTag(GameObject::MainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const noexcept {
    // Zero or a negative aspect falls through to the screen's ratio; a screen without height gives
    // 1, avoiding a division by zero.
    if (aspect_ > 0) return aspect_;
    const int height = Screen::Height();
    return height > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(height) : 1.0f;
}

// Moves the point into the node's frame by subtracting the position before undoing the rotation,
// then scales it. With size 5 and aspect 2 the half extents are 10 and 5, so local (5, -2.5)
// becomes (0.75, 0.25).
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const GameObject* node = GetGameObject();
    const Vector3 local = node != nullptr
                              ? node->WorldRotation().Inverse().Rotate(Subtract(world, node->WorldPosition()))
                              : world;
    const float halfHeight = orthographicSize_;
    const float halfWidth = orthographicSize_ * Aspect();
    // A view with no extent would divide by zero, so the point is reported at the centre with its
    // depth kept.
    if (halfHeight == 0 || halfWidth == 0) return {0.5f, 0.5f, local.z};
    return {0.5f + local.x / (2 * halfWidth), 0.5f + local.y / (2 * halfHeight), local.z};
}

// Reverses WorldToViewportPoint step by step: (0.75, 0.25) at size 5 and aspect 2 gives local (5,
// -2.5), which is rotated first and then moved by the node's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 local{(viewport.x - 0.5f) * 2 * orthographicSize_ * Aspect(),
                        (viewport.y - 0.5f) * 2 * orthographicSize_, viewport.z};
    const GameObject* node = GetGameObject();
    return node != nullptr ? Add(node->WorldPosition(), node->WorldRotation().Rotate(local)) : local;
}

void Camera::AddCommandBuffer(Graphics::CameraEvent event, Graphics::CommandBufferPtr buffer) {
    if (buffer != nullptr) commandBuffers_[event].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(Graphics::CameraEvent event, const Graphics::CommandBufferPtr& buffer) {
    auto it = commandBuffers_.find(event);
    if (it == commandBuffers_.end()) return;
    // Compares shared pointers, so it is the identity of the buffer that counts, not its name or
    // commands.
    std::erase(it->second, buffer);
}

std::vector<Graphics::CommandBufferPtr> Camera::GetCommandBuffers(Graphics::CameraEvent event) const {
    auto it = commandBuffers_.find(event);
    return it == commandBuffers_.end() ? std::vector<Graphics::CommandBufferPtr>{} : it->second;
}

}  // namespace Platform
