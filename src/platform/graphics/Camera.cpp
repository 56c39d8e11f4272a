#include "platform/graphics/Camera.h"

#include "platform/engine/Engine.h"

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

}  // namespace Platform
