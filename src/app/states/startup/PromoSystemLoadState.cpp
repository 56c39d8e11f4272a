/*
 * Keeps the promotion engine running from state entry until a static reset or the object's
 * destruction. Entry installs the hooks, starts the engine and polls it; from then on the frame
 * loop and the pause notice call back into the same object, which forwards them to the engine. A
 * record shared by the type names the object holding the hooks: InstallHooks and RemoveHooks write
 * it, while the destructor and the reset consult it.
 */
#include "app/states/startup/PromoSystemLoadState.h"

#include <memory>
#include <vector>

#include "app/states/privacy/GdprState.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/PromoDelegates.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::States {

namespace {

// The state shared by every object of the type: the object whose hooks are
// installed, and the live objects in the order they were made (a reset
// without installed hooks reaches the engine of the newest). Main thread.
struct SharedLoadState {
    // Null while no object has its hooks installed.
    PromoSystemLoadState* hooksOwner = nullptr;
    std::vector<PromoSystemLoadState*> live;
};

SharedLoadState& Shared() {
    static SharedLoadState shared;
    return shared;
}

// A delegate the container owns, handed on without taking ownership.
template <class T>
std::shared_ptr<T> Borrowed(Platform::DiContainer& container) {
    // The aliasing constructor with an empty owner gives a pointer without a reference count: its
    // use_count is 0 and dropping the last copy deletes nothing. It stays valid only while the
    // container keeps the object.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &container.Resolve<T>());
}

Orvex::PromoSystem::PromoStartupDelegates ResolveDelegates(Platform::DiContainer& container) {
    namespace PS = Orvex::PromoSystem;
    PS::PromoStartupDelegates delegates;
    delegates.ActionDelegate = Borrowed<PS::ActionDelegate>(container);
    delegates.ProductInfoDelegate = Borrowed<PS::ProductInfoDelegate>(container);
    delegates.DataAccessDelegate = Borrowed<PS::DataAccessDelegate>(container);
    delegates.DeliveryDelegate = Borrowed<PS::DeliveryDelegate>(container);
    delegates.UpdatableLayoutDelegate = Borrowed<PS::UpdatableLayoutDelegate>(container);
    delegates.AnalyticsDelegate = Borrowed<PS::AnalyticsDelegate>(container);
    delegates.LocalizationDelegate = Borrowed<PS::LocalizationDelegate>(container);
    delegates.EventsDelegate = Borrowed<PS::EventsDelegate>(container);
    return delegates;
}

}  // namespace

PromoSystemLoadState::PromoSystemLoadState(Orvex::StatesManager::ZQStatesManager& manager,
                                           IGameWindows& windows,
                                           IPendingPurchaseQbxUpdateHandler& pendingPurchaseHandler,
                                           Orvex::PromoSystem::IPromoEngineStartup& promoEngine,
                                           Orvex::PromoSystem::PromoStartupDelegates delegates)
    : ZQState(manager),
      windows_(windows),
      pendingPurchaseHandler_(pendingPurchaseHandler),
      promoEngine_(promoEngine),
      delegates_(std::move(delegates)) {
    // The container constructor delegates here, so an object enters the list once whichever
    // constructor made it.
    Shared().live.push_back(this);
}

PromoSystemLoadState::PromoSystemLoadState(Platform::DiContainer& container)
    : PromoSystemLoadState(
          container.Resolve<Orvex::StatesManager::ZQStatesManager>(), container.Resolve<IGameWindows>(),
          container.Resolve<IPendingPurchaseQbxUpdateHandler>(),
          container.Resolve<Orvex::PromoSystem::IPromoEngineStartup>(), ResolveDelegates(container)) {}

PromoSystemLoadState::~PromoSystemLoadState() {
    // Only the owner may clean up here: RemoveHooks unregisters the purchase handler, which would
    // also cut off another object that is sharing it.
    if (Shared().hooksOwner == this) RemoveHooks();
    // Keeps the reset from picking a destroyed object as the newest one.
    std::erase(Shared().live, this);
}

void PromoSystemLoadState::OnUpdate() { promoEngine_.AdvanceClock(); }

void PromoSystemLoadState::OnApplicationPaused(bool paused) { promoEngine_.OnApplicationPause(paused); }

void PromoSystemLoadState::ResetPromoSystemLoadState() {
    SharedLoadState& shared = Shared();
    // With A made before B, hooks held by A lead to A's engine; with no hooks installed, B's
    // engine is reached. With no objects, nothing is reset.
    PromoSystemLoadState* reached = shared.hooksOwner != nullptr
                                        ? shared.hooksOwner
                                        : (shared.live.empty() ? nullptr : shared.live.back());
    Orvex::PromoSystem::IPromoEngineStartup* engine = reached != nullptr ? &reached->promoEngine_ : nullptr;
    if (engine != nullptr && engine->IsInitialized()) engine->Reset();
    if (shared.hooksOwner != nullptr) shared.hooksOwner->RemoveHooks();
}

bool PromoSystemLoadState::HasHooksInstalled() const noexcept { return Shared().hooksOwner == this; }

void PromoSystemLoadState::InstallHooks() {
    SharedLoadState& shared = Shared();
    // Hooks outlive the state's exit, so a second entry of the same object finds them in place and
    // must not subscribe again.
    if (shared.hooksOwner == this) return;
    if (shared.hooksOwner != nullptr) {
        Platform::Log::Warning(
            LogPrefix() + "the promotion hooks of an earlier entry were still installed; they are removed.");
        // Must precede the registration below: both objects may share one purchase handler, and
        // unregistering afterwards would cancel the new registration.
        shared.hooksOwner->RemoveHooks();
    }
    pendingPurchaseHandler_.RegisterToQbx();
    if (auto* loop = Orvex::Core::ComponentUpdateEvents::Instance()) {
        loop->SubscribeToUpdateLoop(this);
        updateLoop_ = loop;
    }
    if (auto* events = Orvex::Core::ApplicationEvents::Instance()) {
        // The callback captures this object, so the subscription must not outlast it; RemoveHooks
        // drops it, also on destruction.
        pauseSubscription_ = events->SubscribePaused([this](bool paused) { OnApplicationPaused(paused); });
    }
    shared.hooksOwner = this;
}

void PromoSystemLoadState::RemoveHooks() {
    pendingPurchaseHandler_.UnregisterFromQbx();
    // The handle is empty when no loop existed at installation or the loop has gone since; there
    // is then nothing to leave.
    if (auto* loop = updateLoop_.Get()) loop->UnsubscribeToUpdateLoop(this);
    updateLoop_.Reset();
    pauseSubscription_.Reset();
    if (Shared().hooksOwner == this) Shared().hooksOwner = nullptr;
}

Platform::Task<void> PromoSystemLoadState::OnStateEnter() {
    Platform::Task<void> showing = windows_.ShowLoadingAsync();
    co_await showing;

    // No await separates this from the two engine calls, so no frame update can reach the engine
    // between them.
    InstallHooks();
    promoEngine_.Initialize(delegates_);
    promoEngine_.RequestConfiguration();

    // Both answers are needed, in whichever order they come: configurations in frame 3 and display
    // types in frame 7 end the wait in frame 7. Without the yield the loop would hold the main
    // thread and stop the frames it waits for.
    while (!(promoEngine_.AreConfigurationsLoaded() && promoEngine_.AreDisplayTypesLoaded())) {
        co_await Platform::Tasks::Yield();
    }
    TransitionTo<GdprState>();
}

Platform::Task<void> PromoSystemLoadState::OnStateExit() {
    Platform::Task<void> hiding = windows_.HideLoadingAsync();
    co_await hiding;
}

}  // namespace Corvalis::States
