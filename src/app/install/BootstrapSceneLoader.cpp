/*
 * Queues the start-up scenes on the shared routine runner as the component awakes, skipping those
 * already loaded.
 */
#include "app/install/BootstrapSceneLoader.h"

#include "app/install/SceneLoader.h"
#include "core/runtime/RoutineRunner.h"

namespace Corvalis::Install {

void BootstrapSceneLoader::Awake() {
    for (const Orvex::Core::SceneReference& scene : scenesToLoadAtStartup_) {
        if (SceneLoader::IsSceneLoaded(scene)) continue;
        // Additive mode keeps the loaded scenes; a null result means no routine started, so it is
        // not counted.
        if (Orvex::Framework::Routines::RoutineRunner::StartRoutine(
                SceneLoader::LoadSceneRoutine(scene, Platform::LoadSceneMode::Additive)) != nullptr) {
            ++startedLoads_;
        }
    }
}

}  // namespace Corvalis::Install
