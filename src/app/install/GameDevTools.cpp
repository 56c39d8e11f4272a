/*
 * Sets up the debug menu once, returning the holder already loaded on later calls.
 */
#include "app/install/GameDevTools.h"

#include "devtools/menu/DebugMenuConsole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "simulation/tuning/DebugCategory.h"

namespace Corvalis::Install {

DevTools::DebugMenuConsoleHolder& InstallGameDevTools() {
    Platform::Engine& engine = Platform::Engine::Current();
    if (auto* loaded = engine.FindObjectOfType<DevTools::DebugMenuConsoleHolder>(true)) return *loaded;
    // Runs before the node exists, so a throw from the catalog leaves nothing to remove.
    Orvex::Corvalis::Debug::DebugCategory::InstallInDebugMenu();
    Platform::GameObject* node = Platform::GameObject::Create("DebugMenu");
    Platform::Object::DontDestroyOnLoad(node);
    // The node is already marked to survive scene loads, so a failed AddComponent must destroy it
    // before the exception goes on.
    try {
        return *node->AddComponent<DevTools::DebugMenuConsoleHolder>();
    } catch (...) {
        Platform::Object::DestroyImmediate(node);
        throw;
    }
}

}  // namespace Corvalis::Install
