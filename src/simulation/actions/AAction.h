#pragma once

#include <string>

#include "simulation/math/FixedVector2.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// One way of hitting the shuttle (or, for the ability action, of firing the
// player's ability). Each action input owns its own instances; an action
// keeps no state, so one object serves every activation and both the live
// state and any copy of it.
//
// Called inside the fixed step on the main thread, except the presentation's
// reads (TryGetAnimationHitTrigger, HasBallHitFeedback) and the charges read
// by the player controller when the match's events are delivered.
class AAction {
public:
    virtual ~AAction() = default;
    AAction(const AAction&) = delete;
    AAction& operator=(const AAction&) = delete;

    // The amount this hit adds to the player's ability bar.
    [[nodiscard]] virtual float GetAbilityCharge(const PlayerState& playerState) const = 0;
    // The stamina this hit costs, read when its ActionTriggered is delivered.
    [[nodiscard]] virtual float StaminaCost() const = 0;
    // Whether the shuttle is where this action can reach it now.
    [[nodiscard]] virtual bool HasTriggerCondition(const GameState& gameState,
                                                   const PlayerState& playerState) const = 0;
    // Applies the hit: the shuttle's velocity and last toucher (or the ability).
    virtual void Trigger(GameState& gameState, PlayerState& playerState,
                         Events::Game::KRNGameEventDispatcher& gameEvents) const = 0;
    // The animator trigger the presentation fires when this action hits.
    [[nodiscard]] virtual bool TryGetAnimationHitTrigger(std::string& stateName) const {
        stateName.clear();
        return false;
    }
    [[nodiscard]] virtual bool HasBallHitFeedback() const { return true; }

    // The shuttle's direction from the centre of the player's regular hit
    // circle lies inside the overhead window (StartOverheadAngle ..
    // EndOverheadAngle, world degrees, both ends included).
    [[nodiscard]] static bool IsBallOverheadPosition(const GameState& gameState,
                                                     const PlayerState& playerState);

protected:
    AAction() = default;
};

// An action that sends the shuttle off with a velocity.
class IShotAction {
public:
    virtual ~IShotAction() = default;
    // The velocity the hit gives the shuttle, before any stamina scaling.
    [[nodiscard]] virtual Orvex::Tornel::Physics::FixedVector2 GetShotVelocity(
        const GameState& gameState, const PlayerState& playerState) const = 0;
};

// Marks the smashes (clear, drop and jump smash).
class ISmashAction : public IShotAction {};

// Marks the two serves.
class IServeAction : public IShotAction {};

}  // namespace Corvalis::Simulation
