/*
 * Runs an ability through its cycle: Initialize builds the bar and effect, Increase fills the bar,
 * Enable spends a charge and applies the effect, Update runs it each step and Disable ends it. Bar
 * changes come back through the two subscriptions and leave as queued events. Initialize has to
 * come first, because until then the effect is null and the bar has no range.
 */
#include "simulation/abilities/AbilityState.h"

#include <algorithm>
#include <memory>

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/PlayerState.h"
#include "simulation/stats/ZRFloatBarController.h"
#include "simulation/tuning/ParameterSets.h"

namespace AbilitySystem {

using BarSystem::ZRFloatBarController;
using BarSystem::ZRFloatBarState;
using Orvex::Corvalis::Debug::AbilityParameters;
namespace GameEvents = Events::Game::GameEvents;

void AbilityController::Initialize(const std::shared_ptr<AbilityState>& abilityState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    AbilityState& state = *abilityState;
    const ZRFloat minimum = ZRFloat::FromNumber(AbilityParameters::AbilityBarMinValue().Value());
    const ZRFloat maximum = ZRFloat::FromNumber(AbilityParameters::AbilityBarMaxValue().Value());
    // A new bar in place: the bar has identity and cannot be assigned, and
    // whoever reads the state keeps reading the same member.
    state.changedSubscription.Reset();
    state.maximumSubscription.Reset();
    // This ends the old bar's lifetime, so both subscriptions to it are dropped beforehand and
    // nothing may touch BarState until construct_at has built the new one.
    std::destroy_at(&state.BarState);
    std::construct_at(&state.BarState, minimum, maximum, minimum);

    // The handlers hold the state weakly: the bar lives inside it.
    const std::weak_ptr<AbilityState> weak = abilityState;
    Events::Game::KRNGameEventDispatcher* events = &gameEvents;
    state.maximumSubscription = state.BarState.OnMaximumReached.Subscribe([weak, events](ZRFloatBarState&) {
        // Owning the state here would form a cycle from state to bar to handler and back, and it
        // would never be freed. Once the last owner is gone, lock gives null and no event is
        // queued.
        if (const auto locked = weak.lock()) MaximumReachedHandler(locked, *events);
    });
    state.changedSubscription =
        state.BarState.OnChanged.Subscribe([weak, events](ZRFloatBarState&, ZRFloat previous) {
            if (const auto locked = weak.lock()) ChangedHandler(locked, previous, *events);
        });
    // With a maximum of 100 and a duration of 5 s the rate is 20 per second, which empties a full
    // bar in 5 s when its minimum is zero.
    state.DepletionPerSecond = maximum / ZRFloat::FromNumber(AbilityParameters::AbilityDuration().Value());
    // Assigning here frees any earlier effect, whose address marks its modifiers, so a running
    // ability must be disabled before Initialize is called again.
    state.AbilityEffect = AbilityEffectFactory::CreateAbilityEffect(state.AbilityId);
}

void AbilityController::Increase(AbilityState& abilityState, float amount) {
    // While a draining ability runs, the bar is its remaining time, and hits must not prolong it.
    // Once the last charge is spent, the bar stays closed to hits until AddCharges gives one back.
    if (abilityState.IsActive || abilityState.NumberOfCharges <= 0) return;
    ZRFloatBarController::Add(abilityState.BarState, ZRFloat::FromNumber(amount));
}

void AbilityController::Enable(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                               Events::Game::KRNGameEventDispatcher& gameEvents) {
    abilityState->IsActive = true;
    abilityState->NumberOfCharges -= 1;
    if (abilityState->AbilityEffect != nullptr) abilityState->AbilityEffect->Apply(playerState);
    // The event shares the state and takes no snapshot, so a reader sees the values as they are at
    // delivery.
    gameEvents.Enqueue(std::make_shared<GameEvents::AbilityEnabled>(abilityState));
}

void AbilityController::Update(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                               Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (!abilityState->IsActive || abilityState->AbilityEffect == nullptr) return;
    // The effect updates before its end is tested, so the step that empties the bar also ends the
    // ability.
    abilityState->AbilityEffect->Update(playerState);
    if (abilityState->AbilityEffect->HasEndEffectConditions(playerState)) {
        Disable(abilityState, playerState, gameEvents);
    }
}

void AbilityController::Disable(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                                Events::Game::KRNGameEventDispatcher& gameEvents) {
    abilityState->IsActive = false;
    if (abilityState->AbilityEffect != nullptr) abilityState->AbilityEffect->Remove(playerState);
    // A draining effect normally arrives here with an empty bar, but the jump-smash effect never
    // lowers it, so this reset is what makes the player charge again.
    ZRFloatBarController::ChangeTo(abilityState->BarState, ZRFloat::Zero);
    gameEvents.Enqueue(std::make_shared<GameEvents::AbilityDisabled>(abilityState));
}

void AbilityController::AddCharges(std::int32_t amount, const std::shared_ptr<AbilityState>& abilityState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    // With a total of 3, 2 left and an amount of 5, the sum 7 is cut to 3.
    abilityState->NumberOfCharges =
        std::min(abilityState->TotalNumberOfCharges, abilityState->NumberOfCharges + amount);
    gameEvents.Enqueue(std::make_shared<GameEvents::AbilityChargesChanged>(abilityState));
}

void AbilityController::ChangedHandler(const std::shared_ptr<AbilityState>& abilityState,
                                       ZRFloat previousValue,
                                       Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The bar already holds its new value, so the old one has to travel in the event.
    gameEvents.Enqueue(std::make_shared<GameEvents::AbilityChanged>(abilityState, previousValue));
}

void AbilityController::MaximumReachedHandler(const std::shared_ptr<AbilityState>& abilityState,
                                              Events::Game::KRNGameEventDispatcher& gameEvents) {
    // A full bar is only announced here; firing waits for a call to Enable.
    gameEvents.Enqueue(std::make_shared<GameEvents::AbilityCharged>(abilityState));
}

}  // namespace AbilitySystem
