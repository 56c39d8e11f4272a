#include "core/util/UICameraFinder.h"

#include "core/util/EngineExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

Platform::Camera* UICameraFinder::FindCamera(const UICameraFinderSettings& settings) {
    const Platform::Engine& engine = Platform::Engine::Current();
    switch (settings.searchMode) {
        case SearchMode::Tag:
            for (Platform::Camera* camera : engine.FindObjectsOfType<Platform::Camera>(true)) {
                if (camera->GetGameObject()->CompareTag(settings.tagText)) return camera;
            }
            return nullptr;
        case SearchMode::Layer:
            for (Platform::Camera* camera : engine.FindObjectsOfType<Platform::Camera>()) {
                if (LayerMaskExtensions::IsInLayerMask(settings.layer, camera->GetGameObject()->Layer())) {
                    return camera;
                }
            }
            return nullptr;
        case SearchMode::MainCamera:
            return Platform::Camera::Main();
    }
    return nullptr;
}

void UICameraFinder::Awake() {
    auto* canvas = GetComponent<Platform::Canvas>();
    if (canvas == nullptr) {
        throw Platform::InvalidOperationException("UICameraFinder on " + GetGameObject()->Name() +
                                                  " needs a Canvas on the same node.");
    }
    canvas_ = canvas;
    canvas->SetRenderMode(settings_.canvasRenderMode);
    canvas->SetPlaneDistance(settings_.planeDistance);
    Platform::Camera* camera = FindCamera(settings_);
    if (camera == nullptr) {
        Platform::Log::Warning(FallbackWarningStart + canvas->GetGameObject()->Name() + FallbackWarningEnd);
        camera = Platform::Camera::Main();
    }
    canvas->SetWorldCamera(camera);
}

void UICameraFinder::Start() {
    if (Platform::Canvas* canvas = canvas_.Get()) canvas->SetSortingLayerName(settings_.sortingLayer);
}

}  // namespace Orvex::Core
