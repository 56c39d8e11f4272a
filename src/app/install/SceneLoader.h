#pragma once

#include <vector>

#include "core/util/SceneReference.h"
#include "platform/engine/Scene.h"
#include "platform/routines/Enumerator.h"

// The scene routines of the start-up and of the application states, over the
// engine's asynchronous scene operations. Each routine is an Enumerator to
// start on a routine runner (or to yield from another routine); it takes the
// scene reference by value, so the caller's reference may go first. The
// routines cannot be rewound: Reset throws NotSupportedException. Main thread.
namespace Corvalis::Install {

class SceneLoader {
public:
    SceneLoader() = delete;

    // Runs LoadSceneAsyncEnumerator to its end.
    [[nodiscard]] static Platform::Enumerator LoadSceneRoutine(Orvex::Core::SceneReference scene,
                                                               Platform::LoadSceneMode mode);
    // Starts the engine's asynchronous load of the scene's path in `mode` and
    // yields once per frame until the load reports done (nothing when it is
    // done at once). An unregistered path throws ArgumentException from the
    // first step.
    [[nodiscard]] static Platform::Enumerator LoadSceneAsyncEnumerator(Orvex::Core::SceneReference scene,
                                                                       Platform::LoadSceneMode mode);
    // Runs UnloadSceneAsyncEnumerator when the scene is loaded; otherwise ends
    // at once.
    [[nodiscard]] static Platform::Enumerator UnloadSceneRoutine(Orvex::Core::SceneReference scene);
    // Starts the engine's asynchronous unload of the scene's path and yields
    // that operation once (the yielding routine resumes when it is done).
    [[nodiscard]] static Platform::Enumerator UnloadSceneAsyncEnumerator(Orvex::Core::SceneReference scene);

    // Whether the scene is one of GetLoadedScenes().
    [[nodiscard]] static bool IsSceneLoaded(const Orvex::Core::SceneReference& scene);
    // A new list of every scene the engine reports loaded, in its order.
    [[nodiscard]] static std::vector<Platform::Scene*> GetLoadedScenes();
};

}  // namespace Corvalis::Install
