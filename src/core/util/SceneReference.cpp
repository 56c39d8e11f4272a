#include "core/util/SceneReference.h"

#include "platform/engine/Engine.h"

namespace Orvex::Core {

void SceneReference::SetScenePath(std::string scenePath) {
    scenePath_ = std::move(scenePath);
    scene_.Reset();
}

Platform::Scene* SceneReference::Scene() const {
    if (Platform::Scene* kept = scene_.Get(); kept != nullptr && kept->IsLoaded()) return kept;
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    Platform::Scene* found = engine != nullptr ? engine->GetSceneByName(scenePath_) : nullptr;
    scene_ = found;
    return found;
}

}  // namespace Orvex::Core
