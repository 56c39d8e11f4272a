/*
 * Wraps the engine's scene loads and unloads in coroutines. The two outer routines delegate by
 * yielding the matching asynchronous enumerator. A load is polled frame by frame, while an unload
 * hands its operation to whoever runs the routine. No list of scenes is kept here: a check asks
 * the engine afresh.
 */
#include "app/install/SceneLoader.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Corvalis::Install {

Platform::Enumerator SceneLoader::LoadSceneRoutine(Orvex::Core::SceneReference scene, Platform::LoadSceneMode mode) {
    co_yield LoadSceneAsyncEnumerator(std::move(scene), mode);
}

Platform::Enumerator SceneLoader::LoadSceneAsyncEnumerator(Orvex::Core::SceneReference scene,
                                                           Platform::LoadSceneMode mode) {
    Platform::SceneOperation operation = Platform::Engine::Current().LoadSceneAsync(scene.ScenePath(), mode);
    while (!operation.IsDone()) co_yield nullptr;
}

Platform::Enumerator SceneLoader::UnloadSceneRoutine(Orvex::Core::SceneReference scene) {
    // Checked when the routine runs, not when the caller makes it, so a scene unloaded in between
    // is skipped.
    if (!IsSceneLoaded(scene)) co_return;
    co_yield UnloadSceneAsyncEnumerator(std::move(scene));
}

Platform::Enumerator SceneLoader::UnloadSceneAsyncEnumerator(Orvex::Core::SceneReference scene) {
    Platform::SceneOperation operation = Platform::Engine::Current().UnloadSceneAsync(scene.ScenePath());
    co_yield operation;
}

bool SceneLoader::IsSceneLoaded(const Orvex::Core::SceneReference& scene) {
    auto loaded = GetLoadedScenes();
    return std::any_of(loaded.begin(), loaded.end(), [&scene](Platform::Scene* s) { return scene.Equals(s); });
}

std::vector<Platform::Scene*> SceneLoader::GetLoadedScenes() {
    return Platform::Engine::Current().LoadedScenes();
}

}  // namespace Corvalis::Install
