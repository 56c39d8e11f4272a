#pragma once

#include <array>
#include <string>

#include "simulation/actions/AAction.h"
#include "simulation/math/ZRFloat.h"

// The shot actions and the ability action. Forces and angles are tuning
// values (ActionParameters, JumpShotParameters) converted to fixed point on
// every read; the charges taken from attributes are handed on as floats.
// Every shot but the serves is scaled by the player's ForceVariation when it
// is applied (the attribute the stamina effects lower).
namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The regular shots: force and angle by the shuttle's distance from the net,
// plus the hit point's modifiers within the regular circle.
class ARegularShotAction : public AAction, public IShotAction {
public:
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;

protected:
    struct ShotParameters {
        std::array<float, 3> forces;  // net, mid, far
        std::array<float, 3> angles;
        float forceDelta;
        float angleDelta;
    };
    [[nodiscard]] virtual ShotParameters Parameters() const = 0;
};

// Regular circle and overhead.
class ClearOverheadAction final : public ARegularShotAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // AbilityGainClearShot
    [[nodiscard]] float StaminaCost() const override;    // ClearShotHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;

protected:
    [[nodiscard]] ShotParameters Parameters() const override;  // OverheadClearShot…
};

// Regular circle and not overhead.
class ClearUnderarmAction final : public ARegularShotAction {
public:
    [[nodiscard]] float GetAbilityCharge(const PlayerState& playerState) const override;
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;

protected:
    [[nodiscard]] ShotParameters Parameters() const override;  // UnderarmClearShot…
};

// Regular circle and overhead.
class DropOverheadAction final : public ARegularShotAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // AbilityGainDropShot
    [[nodiscard]] float StaminaCost() const override;    // DropShotHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;

protected:
    [[nodiscard]] ShotParameters Parameters() const override;  // OverheadDropShot…
};

// Regular circle and not overhead.
class DropUnderarmAction final : public ARegularShotAction {
public:
    [[nodiscard]] float GetAbilityCharge(const PlayerState& playerState) const override;
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;

protected:
    [[nodiscard]] ShotParameters Parameters() const override;  // UnderarmDropShot…
};

// The clear-smash circle; the player's ClearSmashForce at all three points,
// angles ClearSmashNet/Mid/FarAngle.
class ClearSmashAction final : public AAction, public ISmashAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // ClearSmashAbilityCharge
    [[nodiscard]] float StaminaCost() const override;    // ClearSmashHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
    [[nodiscard]] static std::array<ZRFloat, 3> GetForces(const PlayerState& playerState);
    [[nodiscard]] static std::array<ZRFloat, 3> GetAngles(ZRFloat modifier);
};

// The player near the net and the shuttle in the drop-smash circle; the
// player's DropSmashForce at all three points, DropSmashAngle at all three.
class DropSmashAction final : public AAction, public ISmashAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // DropSmashAbilityCharge
    [[nodiscard]] float StaminaCost() const override;    // DropSmashHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
    [[nodiscard]] static std::array<ZRFloat, 3> GetForces(const PlayerState& playerState);
    [[nodiscard]] static std::array<ZRFloat, 3> GetAngles(ZRFloat modifier);
};

// The jump-smash circle and JumpSmashBaseAngle ± half the player's
// JumpSmashAmplitude; JumpSmashForce at all three points, angles
// JumpSmashNet/Mid/FarAngle.
class JumpSmashAction : public AAction, public ISmashAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // JumpSmashAbilityCharge
    [[nodiscard]] float StaminaCost() const override;    // JumpSmashHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
    [[nodiscard]] bool TryGetAnimationHitTrigger(std::string& stateName) const override;  // "Jump_Hit"

protected:
    [[nodiscard]] bool HasJumpSmashCondition(const GameState& gameState,
                                             const PlayerState& playerState) const;
};

// The jump smash while the smash ability is active.
class JumpSmashAbilityAction final : public JumpSmashAction {
public:
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    // The ability id of the smash ability.
    static constexpr std::int32_t SmashAbilityId = 1;
};

// The jump-smash circle and JumpShotBaseAngle ± half the player's
// JumpShotAmplitude; JumpShotForce at JumpShotAngle.
class JumpShotAction final : public AAction, public IShotAction {
public:
    [[nodiscard]] float GetAbilityCharge(
        const PlayerState& playerState) const override;  // AbilityGainJumpShot
    [[nodiscard]] float StaminaCost() const override;    // JumpShotHitStaminaCost
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
    [[nodiscard]] bool TryGetAnimationHitTrigger(std::string& stateName) const override;  // "Jump_Hit"
};

// The regular circle; ClearServeForce at ClearServeAngle, not scaled by
// stamina. Costs nothing and charges nothing.
class ClearServeAction final : public AAction, public IServeAction {
public:
    [[nodiscard]] float GetAbilityCharge(const PlayerState&) const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
};

// The regular circle; DropServeForce at DropServeAngle, as for the clear serve.
class DropServeAction final : public AAction, public IServeAction {
public:
    [[nodiscard]] float GetAbilityCharge(const PlayerState&) const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] bool HasTriggerCondition(const GameState& gameState,
                                           const PlayerState& playerState) const override;
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] FixedVector2 GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const override;
};

// Fires the player's ability (always triggers); no cost, no charge, no hit
// feedback.
class AbilityAction final : public AAction {
public:
    [[nodiscard]] float GetAbilityCharge(const PlayerState&) const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] bool HasTriggerCondition(const GameState&, const PlayerState&) const override {
        return true;
    }
    void Trigger(GameState& gameState, PlayerState& playerState,
                 Events::Game::KRNGameEventDispatcher& gameEvents) const override;
    [[nodiscard]] bool HasBallHitFeedback() const override { return false; }
};

}  // namespace Corvalis::Simulation
