#pragma once

#include "core/runtime/ApplicationEvents.h"
#include "core/states/ZQState.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "promo/engine/startup/IPromoEngineStartup.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

class IGameWindows;
class IPendingPurchaseQbxUpdateHandler;

// Starts the promotion engine once the configuration and the game scene are
// ready, then moves on to the privacy-consent state GdprState.
//
// OnStateEnter, each step done before the next:
//  1. awaits the loading window's showing (no text);
//  2. installs the hooks: the pending-purchase handler registers to wallet
//     updates, this state joins the shared per-frame update loop (OnUpdate
//     advances the promotion clock) and the application's pause
//     notification (a pause saves all promotion state; a resume nothing);
//  3. starts the engine with the eight delegates (none for notification,
//     timer and persistence);
//  4. asks for the campaign configuration and the display types;
//  5. checks once per frame, without a time limit, until both are loaded;
//  6. queues the transition to GdprState.
// OnStateExit awaits the loading window's hiding. The hooks stay installed
// after the exit, so the object keeps driving the promotion clock and the
// pause save until ResetPromoSystemLoadState removes them. A failure of any
// step fails the enter task, which stops the state machine.
//
// Hooks are tracked in state shared by every object of this type: at most
// one object has them installed at a time. An entry that installs them while
// another object still has them removes that object's first, so a missing
// reset never doubles the clock or the pause save. An object destroyed with
// its hooks installed removes them (without saving).
//
// Main thread only.
class PromoSystemLoadState final : public Orvex::StatesManager::ZQState, public Orvex::Core::IOnUpdate {
public:
    // The services are borrowed and outlive the state: the game's container
    // owns them.
    PromoSystemLoadState(Orvex::StatesManager::ZQStatesManager& manager, IGameWindows& windows,
                         IPendingPurchaseQbxUpdateHandler& pendingPurchaseHandler,
                         Orvex::PromoSystem::IPromoEngineStartup& promoEngine,
                         Orvex::PromoSystem::PromoStartupDelegates delegates);
    // Made by the container: the state machine, the loading window, the
    // pending-purchase handler, the promotion engine and the eight delegates
    // (each bound under its own contract type).
    explicit PromoSystemLoadState(Platform::DiContainer& container);
    ~PromoSystemLoadState() override;

    // Advances the promotion clock; runs every frame while subscribed.
    void OnUpdate() override;
    // The pause handler: `paused` true saves all promotion state.
    void OnApplicationPaused(bool paused);

    // When the promotion engine is initialised: saves all its state, then
    // cleans it up. Then removes the hooks of the object that installed them
    // last, whether or not the engine was initialised. A static of the type:
    // it acts the same whichever object (or none) it is reached through.
    static void ResetPromoSystemLoadState();

    // Whether this object has the hooks installed now.
    [[nodiscard]] bool HasHooksInstalled() const noexcept;

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;

private:
    void InstallHooks();
    void RemoveHooks();

    IGameWindows& windows_;
    IPendingPurchaseQbxUpdateHandler& pendingPurchaseHandler_;
    Orvex::PromoSystem::IPromoEngineStartup& promoEngine_;
    Orvex::PromoSystem::PromoStartupDelegates delegates_;

    // The update loop this object joined; reads as null once the engine that
    // held it is gone.
    Platform::Handle<Orvex::Core::ComponentUpdateEvents> updateLoop_;
    Platform::Subscription pauseSubscription_;
};

}  // namespace Corvalis::States
