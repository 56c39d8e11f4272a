/*
 * Connects an application's startup sequence to the static PromoManager. Initialize hands over the
 * hooks, RequestConfiguration starts the two loads through them, and the two loaded checks can
 * then be polled. The object passes everything on to PromoManager, so the hooks are looked up
 * again on each call.
 */
#include "promo/engine/startup/IPromoEngineStartup.h"

#include "platform/log/Log.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

UpdatableLayoutDelegate* EngineLayout() {
    // The manager's layout hook is narrowed back to the updatable kind set in Initialize. A null
    // hook or one of another kind gives null, which callers must test.
    return dynamic_cast<UpdatableLayoutDelegate*>(PromoManager::LayoutDelegate());
}

}  // namespace

void PromoManagerStartup::Initialize(const PromoStartupDelegates& delegates) {
    PromoDelegates hooks;
    hooks.ActionDelegate = delegates.ActionDelegate;
    hooks.ProductInfoDelegate = delegates.ProductInfoDelegate;
    hooks.LocalizationDelegate = delegates.LocalizationDelegate;
    hooks.DataAccessDelegate = delegates.DataAccessDelegate;
    hooks.DeliveryDelegate = delegates.DeliveryDelegate;
    hooks.LayoutDelegate = delegates.UpdatableLayoutDelegate;
    hooks.AnalyticsDelegate = delegates.AnalyticsDelegate;
    hooks.EventsDelegate = delegates.EventsDelegate;
    PromoManager::Initialize(std::move(hooks));
}

void PromoManagerStartup::RequestConfiguration() {
    // The two requests are independent: a missing delivery hook is logged and the display types
    // are still requested.
    if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate()) {
        delivery->RequestPromoConfiguration();
    } else {
        Platform::Log::Error("PromoManagerStartup: no delivery hook; no campaign configuration is requested");
    }
    if (UpdatableLayoutDelegate* layout = EngineLayout()) {
        layout->LoadDisplayTypes();
    } else {
        Platform::Log::Error("PromoManagerStartup: no updatable layout hook; no display types are requested");
    }
}

bool PromoManagerStartup::AreConfigurationsLoaded() const {
    const DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    // A missing hook counts as not loaded, so a caller waiting for true keeps waiting.
    return delivery != nullptr && delivery->AreConfigurationsLoaded();
}

bool PromoManagerStartup::AreDisplayTypesLoaded() const {
    const UpdatableLayoutDelegate* layout = EngineLayout();
    return layout != nullptr && layout->AreDisplayTypesLoaded();
}

void PromoManagerStartup::AdvanceClock() { PromoManager::UpdateCurrentTimestamp(); }

void PromoManagerStartup::OnApplicationPause(bool paused) {
    // Data is saved on entering the pause; resuming does nothing.
    if (paused) PromoManager::SaveAllData();
}

bool PromoManagerStartup::IsInitialized() const { return PromoManager::IsInitialized(); }

void PromoManagerStartup::Reset() {
    // Without the test, a reset before initialisation would ask the manager to save and clean up.
    if (PromoManager::IsInitialized()) PromoManager::SaveAllDataAndCleanup();
}

}  // namespace Orvex::PromoSystem
