#pragma once

#include "core/states/ZQState.h"
#include "platform/tasks/Task.h"
#include "windows/states/AppStateSeams.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

// Shows the tier selector window: its entry starts replacing the top window
// of the selector's layer and completes at once, without waiting for it.
class TierSelectorState final : public Orvex::StatesManager::ZQState {
public:
    // `windows` is borrowed and outlives the state.
    TierSelectorState(Orvex::StatesManager::ZQStatesManager& manager, IGameWindows& windows);
    // Made by the container, which has the state machine and the windows bound.
    explicit TierSelectorState(Platform::DiContainer& container);

protected:
    Platform::Task<void> OnStateEnter() override;

private:
    IGameWindows& windows_;
};

}  // namespace Corvalis::States
