#include "app/headless/HeadlessInstallerHandOff.h"

#include "app/headless/HeadlessWindows.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "app/states/menu/MainMenuState.h"
#include "app/views/PromoLayoutTemplates.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchSeams.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/GameObject.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/PromoDelegates.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "tutorial/HighlightManager.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GameWindowTemplates.h"

namespace Corvalis::Headless {

namespace {

using Install::ApplyLifetime;
using Platform::DiContainer;

// Binds by address, so the container owns nothing and the instance must outlive its use there. The
// contracts are named at the call and T is deduced from the argument, which lets one object serve
// several contracts.
template <class... Contracts, class T>
void BindInstance(DiContainer& container, T& instance, Install::BindingLifetime lifetime) {
    auto binding = container.Bind<Contracts...>().FromInstance(&instance);
    ApplyLifetime(binding, lifetime);
}

template <class Contract, class T>
void BindShared(DiContainer& container, const std::shared_ptr<T>& instance,
                Install::BindingLifetime lifetime) {
    auto binding = container.Bind<Contract>().FromInstance(instance);
    ApplyLifetime(binding, lifetime);
}

}  // namespace

HeadlessInstallerHandOff::HeadlessInstallerHandOff() { InstallDevice(); }

// The stand-ins remove what is still installed.
HeadlessInstallerHandOff::~HeadlessInstallerHandOff() = default;

void HeadlessInstallerHandOff::StandInWindows() { InstallStandInWindows(); }

void HeadlessInstallerHandOff::BindStandIn(const Install::GameBindingRow& row, DiContainer& container) {
    // Recorded before the switch, so that rows without a binding are listed too: after rows 11, 36
    // and 40 the list holds all three, although 40 falls to the default and binds nothing.
    standInRows_.push_back(row.Number);
    const Install::BindingLifetime lifetime = row.Lifetime;
    switch (row.Number) {
        case 11:
            BindShared<Orvex::PromoSystem::ProductInfoDelegate>(container, PromoDelegates.ProductInfo,
                                                                lifetime);
            break;
        case 12:
            BindShared<Orvex::PromoSystem::DataAccessDelegate>(container, PromoDelegates.DataAccess,
                                                               lifetime);
            break;
        // The stand-in delivery, or the addressed one a program gives.
        case 13:
            BindShared<Orvex::PromoSystem::DeliveryDelegate>(container, PromoDelegates.Delivery, lifetime);
            break;
        case 14:
            BindShared<Orvex::PromoSystem::UpdatableLayoutDelegate>(container, PromoDelegates.Layout,
                                                                    lifetime);
            break;
        case 15:
            BindShared<Orvex::PromoSystem::AnalyticsDelegate>(container, PromoDelegates.Analytics, lifetime);
            break;
        case 16:
            BindShared<Orvex::PromoSystem::LocalizationDelegate>(container, PromoDelegates.Localization,
                                                                 lifetime);
            break;
        // This one is bound by address, unlike the promo delegates above, so it stays valid only
        // as long as the hand-off lives.
        case 36:
            BindInstance<Orvex::PrizeRoad::IPrizeRoadDataProvider>(container, PrizeRoadData, lifetime);
            break;
        // The other rows' subsystems have no seam in the application yet:
        // nothing resolves them.
        default:
            break;
    }
}

void HeadlessInstallerHandOff::BindSeams(DiContainer& container) { BindWindowSeams(container); }

void HeadlessInstallerHandOff::InstallWindowTemplates() {
    UI::GameWindowTemplates::InstallCatalog();
    UI::CardPackScreenTemplates::InstallCatalog();
    Tutorial::HighlightManager::InstallCatalog();
    Views::PromoLayoutTemplates::InstallCatalog(nullptr);
}

// Needs the window manager and the profile manager bound in the container, since both are resolved
// here without a fallback.
void HeadlessInstallerHandOff::InstallProcessSeams(DiContainer& container) {
    BindOverlayExit(container, container.Resolve<UI::GameUIManager>());
    // The base class is named because this method hides the one it inherits under the same name.
    // The skip list is optional: TryResolve gives null when nothing is bound, and the seams are
    // then installed without it.
    HeadlessStandIns::InstallProcessSeams(&container.Resolve<Match::IPlayerProfileManager>(),
                                          container.TryResolve<Match::IPendingPurchaseSkipList>());
    States::MainMenuFlowController::Instance()->Inject(container);
}

}  // namespace Corvalis::Headless
