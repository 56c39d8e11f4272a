/*
 * Returns the watchdog bridge the current engine already has, or creates and configures one.
 */
#include "app/install/GameAnrSupervisor.h"

#include "analytics/watchdog/ANRSupervisorManager.h"
#include "app/install/GameInstaller.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Install {

Analytics::ANRSupervisorManager& InstallGameAnrSupervisor() {
    // A bridge found here is returned without Construct, so it keeps its own set-up and repeated
    // calls add no second node.
    if (auto* present = Platform::Engine::Current().FindObjectOfType<Analytics::ANRSupervisorManager>())
        return *present;
    auto* manager =
        Platform::GameObject::Create("ANRSupervisorManager")->AddComponent<Analytics::ANRSupervisorManager>();
    // The states machine is looked up when the callback runs, not now. TryMainContainer gives null
    // before the container is stored, where MainContainer would throw.
    manager->Construct({[]() -> Orvex::StatesManager::ZQStatesManager* {
                            Platform::DiContainer* container = GameInstaller::TryMainContainer();
                            return container != nullptr
                                       ? container->TryResolve<Orvex::StatesManager::ZQStatesManager>()
                                       : nullptr;
                        },
                        typeid(States::ConfigurationLoadState)});
    return *manager;
}

}  // namespace Corvalis::Install
