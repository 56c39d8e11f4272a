#include "app/states/menu/TierSelectorState.h"

#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"

namespace Corvalis::States {

TierSelectorState::TierSelectorState(Orvex::StatesManager::ZQStatesManager& manager, IGameWindows& windows)
    : ZQState(manager), windows_(windows) {}

TierSelectorState::TierSelectorState(Platform::DiContainer& container)
    : TierSelectorState(container.Resolve<Orvex::StatesManager::ZQStatesManager>(),
                        container.Resolve<IGameWindows>()) {}

Platform::Task<void> TierSelectorState::OnStateEnter() {
    // Not awaited: the state is entered as soon as the replacement is asked
    // for. A failed replacement is logged rather than lost.
    static_cast<void>(windows_.ReplaceTopAsync(GameWindow::TierSelector)
                          .ContinueWith([](const Platform::Task<void>& replaced) {
                              if (replaced.IsFaulted()) Platform::Log::Exception(replaced.Exception());
                          }));
    return Platform::Task<void>::CompletedTask();
}

}  // namespace Corvalis::States
