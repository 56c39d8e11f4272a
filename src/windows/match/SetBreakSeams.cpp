/*
 * Joins the set-break window to the consumable service and to the running match. One class passes
 * its calls on to the service, while the other looks up the current match driver again for each
 * query or subscription. Without a driver the answers are false, no value or an empty
 * subscription. A subscription shares its handler with the event callback, uses the handler's
 * address as the key for removal, and unsubscribes only while the same driver is still current.
 */
#include "windows/match/SetBreakSeams.h"

#include <algorithm>

#include "simulation/math/ZRFloat.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "tables/GameTables.h"

namespace Corvalis::UI {

namespace {

using Gameplay::Phases::GamePhaseKind;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

// A null phase counts as no set break, so a change without a previous phase needs no check by the
// caller.
bool IsSetBreak(const Gameplay::Phases::AGamePhase* phase) {
    return phase != nullptr && phase->Kind() == GamePhaseKind::SetBreak;
}

}  // namespace

// ---- SetBreakConsumables ----------------------------------------------------------------------

std::shared_ptr<const Match::CorvaProduct> SetBreakConsumables::GetSelectedSetBreakSnack() const {
    return service.GetSelectedSetBreakSnack();
}
std::shared_ptr<const Match::CorvaProduct> SetBreakConsumables::GetSelectedSetBreakDrink() const {
    return service.GetSelectedSetBreakDrink();
}
std::int64_t SetBreakConsumables::GetConsumableQuantityFromWallet(const Match::CorvaProduct& product) const {
    return service.GetConsumableQuantityFromWallet(product);
}
std::int32_t SetBreakConsumables::GetEffectAmount(const Match::CorvaProduct& product) const {
    // The info is dereferenced at once, so the product must be one the service has info for.
    return service.GetConsumableInfo(product)->EffectAmount();
}
std::vector<Match::ConsumableCost> SetBreakConsumables::GetPurchaseCost(
    const Match::CorvaProduct& product) const {
    return service.GetPurchaseCost(product);
}
bool SetBreakConsumables::CanApplyConsumable(const Match::CorvaProduct& product,
                                             std::int32_t playerId) const {
    return service.CanApplyConsumable(product, playerId);
}
// Both out values are left to the service; nothing is reset here, so callers should initialise
// them.
bool SetBreakConsumables::CanPurchase(const Match::CorvaProduct& product, std::string& currencyProductId,
                                      std::int64_t& currencyMissingAmount) const {
    return service.CanPurchase(product, currencyProductId, currencyMissingAmount);
}
// The product is taken by value and moved on, so the transaction does not depend on the caller's
// object staying alive.
Platform::Task<bool> SetBreakConsumables::UseConsumableAsync(Match::CorvaProduct product,
                                                             std::int32_t playerId) {
    return service.UseConsumableAsync(std::move(product), playerId);
}
Platform::Task<bool> SetBreakConsumables::BuyConsumableAsync(Match::CorvaProduct product) {
    return service.BuyConsumableAsync(std::move(product));
}

// ---- DriverSetBreakMatch ----------------------------------------------------------------------

bool DriverSetBreakMatch::HasMatch() const { return Simulation::IMatchDriver::Current() != nullptr; }

// The elapsed time is the raw form of a fixed-point number and must go through FromRaw; the plain
// constructor would read it as whole seconds. For a duration of 20, an elapsed 5 leaves 15, while
// an elapsed 25 gives -5 and is raised to 0.
std::int32_t DriverSetBreakMatch::RemainingSeconds(std::int32_t durationSeconds, std::int64_t elapsedRaw) {
    return std::max((ZRFloat(durationSeconds) - ZRFloat::FromRaw(elapsedRaw)).ToInt(), 0);
}

// Gives no value when the driver, its state history or the phase is missing. The kind of phase is
// not checked: the elapsed time is that of whichever phase is current, so the result means break
// time only during a set break.
std::optional<std::int32_t> DriverSetBreakMatch::RemainingBreakSeconds() const {
    Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    if (history == nullptr) return std::nullopt;
    const GameState& state = history->GetCurrentGameStateReadonly();
    if (state.GamePhase == nullptr) return std::nullopt;
    return RemainingSeconds(Simulation::GameSettings::SetBreakDuration(),
                            state.GamePhase->ElapsedTime.RawValue);
}

Platform::Subscription DriverSetBreakMatch::SubscribePhaseChanged(PhaseChangedHandler handler) {
    Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return {};
    // The callback and the returned subscription share this object, so its address stays valid and
    // unique as a key for as long as either holds it.
    auto token = std::make_shared<PhaseChangedHandler>(std::move(handler));
    driver->GameEvents().AddSubscriber<GameEvents::PhaseChanged>(
        [token](const GameEvents::PhaseChanged& event) {
            // Entering the break calls the handler with (false, true), leaving it with (true,
            // false). A missing state counts as not being in a break.
            const ::GameState* state = event.GameState();
            (*token)(IsSetBreak(event.PreviousPhase.get()),
                     state != nullptr && IsSetBreak(state->GamePhase.get()));
        },
        token.get());
    // The stored driver pointer is compared with the current one before it is used, so a driver
    // that has been replaced is never dereferenced.
    return Platform::Subscription([driver, token] {
        if (Simulation::IMatchDriver::Current() == driver)
            driver->GameEvents().RemoveSubscriber<GameEvents::PhaseChanged>(token.get());
    });
}

// Drinks and snacks are separate event types feeding one handler, which gets the player and the
// consumable id but not which kind it was.
Platform::Subscription DriverSetBreakMatch::SubscribeConsumableUsed(ConsumableUsedHandler handler) {
    Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return {};
    auto token = std::make_shared<ConsumableUsedHandler>(std::move(handler));
    auto& events = driver->GameEvents();
    events.AddSubscriber<GameEvents::ConsumableDrinkUsed>(
        [token](const GameEvents::ConsumableDrinkUsed& event) {
            (*token)(event.PlayerId, event.ConsumableId);
        },
        token.get());
    // The same key serves again, since adding and removing are done per event type.
    events.AddSubscriber<GameEvents::ConsumableSnackUsed>(
        [token](const GameEvents::ConsumableSnackUsed& event) {
            (*token)(event.PlayerId, event.ConsumableId);
        },
        token.get());
    // Both registrations must go together: one left behind would keep the handler alive and go on
    // calling it, even after the object it captured is gone.
    return Platform::Subscription([driver, token] {
        if (Simulation::IMatchDriver::Current() != driver) return;
        driver->GameEvents().RemoveSubscriber<GameEvents::ConsumableDrinkUsed>(token.get());
        driver->GameEvents().RemoveSubscriber<GameEvents::ConsumableSnackUsed>(token.get());
    });
}

}  // namespace Corvalis::UI
