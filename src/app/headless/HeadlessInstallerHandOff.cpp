#include "app/headless/HeadlessInstallerHandOff.h"

#include "app/headless/HeadlessWindows.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "app/states/menu/MainMenuState.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/Overlay.h"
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
#include "windowscore/Window.h"

namespace Corvalis::Headless {

namespace {

using Install::ApplyLifetime;
using Platform::DiContainer;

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

HeadlessInstallerHandOff::HeadlessInstallerHandOff() {
    StoreModule.SetAutoDeliver(true);
    // Native modules the program does not play accept their calls and do nothing.
    Java.SetLenient(true);
    Platform::Java::JavaInterop::SetCurrent(&Java);
    Platform::Native::NativeLibraries::SetDevice(&NativeDevice);
}

HeadlessInstallerHandOff::~HeadlessInstallerHandOff() {
    if (processSeamsInstalled_) ProcessSeams().Remove();
    if (&Platform::Ads::AdMediation::Current() == &AdNetwork) Platform::Ads::AdMediation::SetCurrent(nullptr);
    if (&Platform::Java::JavaInterop::Current() == &Java) Platform::Java::JavaInterop::SetCurrent(nullptr);
}

HeadlessProcessSeams HeadlessInstallerHandOff::ProcessSeams() {
    return {&Windows, &WindowServices, &SetBreakWindows, profiles_, &Http, &ButtonSounds, pendingPurchases_};
}

void HeadlessInstallerHandOff::StandInWindows() { InstallStandInWindows(); }

void HeadlessInstallerHandOff::BindStandIn(const Install::GameBindingRow& row, DiContainer& container) {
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
        case 36:
            BindInstance<Orvex::PrizeRoad::IPrizeRoadDataProvider>(container, PrizeRoadData, lifetime);
            break;
        // The other rows' subsystems have no seam in the application yet:
        // nothing resolves them.
        default:
            break;
    }
}

void HeadlessInstallerHandOff::BindSeams(DiContainer& container) {
    container.Bind<States::IGameWindows, Match::IMatchFlowWindows, States::IStandardPopups>()
        .FromInstance(&Windows)
        .AsSingle();
    container.Bind<States::IPrivacyWindows>().FromInstance(&PrivacyWindows).AsSingle();
    container.Bind<Match::IRewardsWindowEntry>().FromInstance(&WindowServices).AsSingle();
}

void HeadlessInstallerHandOff::InstallWindowTemplates() {
    UI::GameWindowTemplates::InstallCatalog();
    UI::CardPackScreenTemplates::InstallCatalog();
    Tutorial::HighlightManager::InstallCatalog();
}

void HeadlessInstallerHandOff::InstallProcessSeams(DiContainer& container) {
    auto& manager = container.Resolve<UI::GameUIManager>();
    UI::Window* overlay = UI::Window::Overlay();
    if (overlay == nullptr)
        throw Platform::InvalidOperationException("The window registry has no overlay entry.");
    overlayExit_ = std::make_unique<Match::UIManagerOverlayExit>(manager, static_cast<int>(overlay->layer));
    container.Bind<Match::IOverlayWindowExit>().FromInstance(overlayExit_.get()).AsSingle();
    profiles_ = &container.Resolve<Match::IPlayerProfileManager>();
    pendingPurchases_ = container.TryResolve<Match::IPendingPurchaseSkipList>();
    ProcessSeams().Install();
    Platform::Ads::AdMediation::SetCurrent(&AdNetwork);
    States::MainMenuFlowController::Instance()->Inject(container);
    processSeamsInstalled_ = true;
}

}  // namespace Corvalis::Headless
