#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/EventSource.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stats/ZRFloatBarState.h"

namespace StaminaSystem {

// One effect rule: the effect to move to when the predicate holds.
struct StaminaEffectTransitions {
    std::shared_ptr<StaminaEffect> Effect;
    std::function<bool()> validation;
    [[nodiscard]] bool IsValid() const { return validation && validation(); }
};

// A player's stamina: the bar, the effect in force and the effect rules. One
// per player for the whole match, shared by every per-frame copy of the state
// (a rollback does not rewind it). Made when the player state is initialised;
// StaminaController::Initialize builds the bar, the initial effect and the
// rules when the player's controller is created. Main thread.
class StaminaState {
public:
    explicit StaminaState(std::int32_t playerId) noexcept : PlayerId(playerId) {}
    StaminaState(const StaminaState&) = delete;
    StaminaState& operator=(const StaminaState&) = delete;

    // The bar; empty (0 .. 0) before Initialize.
    BarSystem::ZRFloatBarState BarState{Orvex::Tornel::Physics::ZRFloat::Zero,
                                        Orvex::Tornel::Physics::ZRFloat::Zero,
                                        Orvex::Tornel::Physics::ZRFloat::Zero};
    // The effect in force; null before Initialize.
    std::shared_ptr<StaminaEffect> Effect;
    // Tried in order: low, medium, high.
    std::vector<StaminaEffectTransitions> Transitions;
    const std::int32_t PlayerId;

private:
    friend class StaminaController;
    Platform::Subscription changedSubscription;
};

}  // namespace StaminaSystem
