#pragma once

#include <memory>

#include "simulation/math/ZRFloat.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/Fwd.h"

namespace StaminaSystem {

// The operations on a player's stamina. Spending and refilling come from the
// player controller (movement, action starts, hits, points) and the set
// break's drink. Main thread.
class StaminaController {
public:
    StaminaController() = delete;

    // A full bar of the player's Stamina attribute (0 .. m at m) whose changes
    // queue StaminaChanged on the queue, a new high effect (not entered) and
    // the rules low (<= StaminaLowThreshold), medium (<= StaminaMediumThreshold
    // and above low), high (above medium), thresholds read at each test. The
    // queue must outlive the bar's handler (the match's queue does).
    static void Initialize(PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents);
    // ZRFloatBarController::Add of ZRFloat::FromNumber(amount).
    static void AddValue(StaminaState& staminaState, float amount);
    // AddValue of the bar's maximum × percentage.
    static void AddPercentage(StaminaState& staminaState, float percentage);
    // AddValue of -amount.
    static void Decrease(StaminaState& staminaState, float amount);
    // Moves to the effect of the first rule that holds; nothing when none does.
    static void EvaluateTransitions(PlayerState& playerState,
                                    Events::Game::KRNGameEventDispatcher& gameEvents);
    // Nothing when effect is the one in force (by identity); otherwise the
    // old effect's Exit, the new one's Enter, and StaminaEffectChanged queued.
    static void TransitionToEffect(PlayerState& playerState, const std::shared_ptr<StaminaEffect>& effect,
                                   Events::Game::KRNGameEventDispatcher& gameEvents);
    // Queues StaminaChanged with the state and the bar's previous value.
    static void ChangedHandler(const std::shared_ptr<StaminaState>& staminaState,
                               Orvex::Tornel::Physics::ZRFloat previousValue,
                               Events::Game::KRNGameEventDispatcher& gameEvents);
};

}  // namespace StaminaSystem
