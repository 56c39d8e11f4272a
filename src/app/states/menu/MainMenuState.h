#pragma once

#include "core/states/ZQState.h"
#include "platform/tasks/Task.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}
namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

// Where the start-up chain ends and every match returns: puts the main-menu
// window on top of its layer, hides the loading window, preloads a rewarded
// video for the progressive ads when that feature is on, and asks the store
// for fresh purchase data. One object serves every entry; it has no exit
// work. A failure of its entry stops the state machine.
class MainMenuState final : public Orvex::StatesManager::ZQState {
public:
    explicit MainMenuState(Orvex::StatesManager::ZQStatesManager& manager);
    // Made by the container, which has the state machine and the services
    // bound: the services are taken from it at once.
    explicit MainMenuState(Platform::DiContainer& container);

    // The services are borrowed and outlive the state.
    void Construct(Match::IPlayerProfileManager& playerProfileManager, IAdPreloader& adsServiceLocator,
                   Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService,
                   IGameWindows& windows);
    void Inject(Platform::DiContainer& container);

protected:
    // Fails with Platform::InvalidOperationException when not constructed.
    Platform::Task<void> OnStateEnter() override;

private:
    Match::IPlayerProfileManager* playerProfileManager_ = nullptr;
    IAdPreloader* adsServiceLocator_ = nullptr;
    Orvex::InAppPurchasing::IInAppPurchasesService* inAppPurchasesService_ = nullptr;
    IGameWindows* windows_ = nullptr;
};

}  // namespace Corvalis::States
