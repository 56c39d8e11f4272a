/*
 * Builds a player's stamina bar and its effect rules, changes the bar, and moves the player
 * between effects. Changes to the bar reach the event queue through the subscription made in
 * Initialize, while the effect moves only when EvaluateTransitions is called, so a change of value
 * alone leaves the old effect in force. Initialize has to run first, since the rules and the
 * subscription come from it.
 */
#include "simulation/stamina/StaminaController.h"

#include <memory>

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/PlayerState.h"
#include "simulation/stats/ZRFloatBarController.h"
#include "simulation/tuning/ParameterSets.h"

namespace StaminaSystem {

using BarSystem::ZRFloatBarController;
using BarSystem::ZRFloatBarState;
using Orvex::Corvalis::Debug::StaminaParameters;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

namespace {

ZRFloat LowThreshold() { return ZRFloat::FromNumber(StaminaParameters::StaminaLowThreshold().Value()); }
ZRFloat MediumThreshold() { return ZRFloat::FromNumber(StaminaParameters::StaminaMediumThreshold().Value()); }

}  // namespace

void StaminaController::Initialize(PlayerState& playerState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    // A state the player already has is kept and set up again, so whoever shares it sees the new
    // bar.
    if (playerState.StaminaState() == nullptr) {
        playerState.EditSetup().StaminaState = std::make_shared<StaminaState>(playerState.Id);
    }
    const std::shared_ptr<StaminaState>& staminaState = playerState.StaminaState();
    StaminaState& state = *staminaState;
    const float m = playerState.Stamina.Value().ToFloat();
    // This object is not the one in the high rule below. As effects are compared by identity, the
    // first EvaluateTransitions on a full bar still moves to the rule's object and queues
    // StaminaEffectChanged.
    state.Effect = std::make_shared<HighStaminaEffect>();

    // A new bar in place: the bar has identity and cannot be assigned, and
    // whoever reads the state keeps reading the same member.
    state.changedSubscription.Reset();
    // The subscription is dropped first because it belongs to the event inside the bar destroyed
    // here.
    std::destroy_at(&state.BarState);
    std::construct_at(&state.BarState, ZRFloat::FromNumber(0.0f), ZRFloat::FromNumber(m),
                      ZRFloat::FromNumber(m));
    // The handler holds the state weakly: the bar lives inside it.
    const std::weak_ptr<StaminaState> weak = staminaState;
    Events::Game::KRNGameEventDispatcher* events = &gameEvents;
    state.changedSubscription =
        state.BarState.OnChanged.Subscribe([weak, events](ZRFloatBarState&, ZRFloat previous) {
            if (const auto locked = weak.lock()) ChangedHandler(locked, previous, *events);
        });

    // A plain pointer is enough for the rules: they are stored in the state they read. A shared
    // pointer would make the state own itself and never be freed.
    const StaminaState* bar = &state;
    state.Transitions.clear();
    // With thresholds 0.3 and 0.6, a progress of 0.3 is low, 0.6 is medium and 0.61 is high. If
    // the medium threshold were set below the low one, low would still win where both low and high
    // hold, being tried first.
    state.Transitions.push_back({std::make_shared<LowStaminaEffect>(),
                                 [bar] { return bar->BarState.NormalizedProgress() <= LowThreshold(); }});
    state.Transitions.push_back({std::make_shared<MediumStaminaEffect>(), [bar] {
                                     const ZRFloat progress = bar->BarState.NormalizedProgress();
                                     return progress <= MediumThreshold() && progress > LowThreshold();
                                 }});
    state.Transitions.push_back({std::make_shared<HighStaminaEffect>(),
                                 [bar] { return bar->BarState.NormalizedProgress() > MediumThreshold(); }});
}

void StaminaController::AddValue(StaminaState& staminaState, float amount) {
    ZRFloatBarController::Add(staminaState.BarState, ZRFloat::FromNumber(amount));
}

void StaminaController::AddPercentage(StaminaState& staminaState, float percentage) {
    // The percentage is a fraction: 0.25 of a maximum of 80 adds 20.
    AddValue(staminaState, staminaState.BarState.Maximum().ToFloat() * percentage);
}

void StaminaController::Decrease(StaminaState& staminaState, float amount) {
    AddValue(staminaState, -amount);
}

void StaminaController::EvaluateTransitions(PlayerState& playerState,
                                            Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (playerState.StaminaState() == nullptr) return;
    for (const StaminaEffectTransitions& transition : playerState.StaminaState()->Transitions) {
        if (transition.IsValid()) {
            TransitionToEffect(playerState, transition.Effect, gameEvents);
            return;
        }
    }
}

void StaminaController::TransitionToEffect(PlayerState& playerState,
                                           const std::shared_ptr<StaminaEffect>& effect,
                                           Events::Game::KRNGameEventDispatcher& gameEvents) {
    StaminaState& state = *playerState.StaminaState();
    if (effect == state.Effect) return;
    // The old effect's modifiers come off before the new ones go on, so the medium and low
    // reductions do not add up.
    if (state.Effect != nullptr) state.Effect->Exit(playerState);
    state.Effect = effect;
    if (effect != nullptr) effect->Enter(playerState);
    gameEvents.Enqueue(std::make_shared<GameEvents::StaminaEffectChanged>(playerState.StaminaState()));
}

void StaminaController::ChangedHandler(const std::shared_ptr<StaminaState>& staminaState,
                                       ZRFloat previousValue,
                                       Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The previous value is passed along because the state is shared, not a snapshot: by delivery
    // the bar may have changed again.
    gameEvents.Enqueue(std::make_shared<GameEvents::StaminaChanged>(staminaState, previousValue));
}

}  // namespace StaminaSystem
