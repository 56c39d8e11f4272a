#pragma once

#include <cstdint>
#include <memory>

#include "simulation/state/Fwd.h"

namespace AbilitySystem {

// What a fired ability does to its player. Inside the fixed step, main thread.
class AbilityEffect {
public:
    virtual ~AbilityEffect() = default;
    AbilityEffect(const AbilityEffect&) = delete;
    AbilityEffect& operator=(const AbilityEffect&) = delete;

    // When the ability fires.
    virtual void Apply(PlayerState& playerState) = 0;
    // Every fixed step while it is active.
    virtual void Update(PlayerState& playerState) = 0;
    // When it ends.
    virtual void Remove(PlayerState& playerState) = 0;
    // Whether it should end now.
    [[nodiscard]] virtual bool HasEndEffectConditions(const PlayerState& playerState) const = 0;

protected:
    AbilityEffect() = default;
};

// Ability 0: faster both ways (+SuperSpeedMultiplier on Speed and
// BackwardsSpeed) while the bar drains; ends when it is empty.
class IncreaseMovementAbilityEffect final : public AbilityEffect {
public:
    void Apply(PlayerState& playerState) override;
    void Update(PlayerState& playerState) override;
    void Remove(PlayerState& playerState) override;
    [[nodiscard]] bool HasEndEffectConditions(const PlayerState& playerState) const override;
};

// Ability 1: a wider jump-smash window (+JumpSmashPrecisionMultiplier on
// JumpSmashAmplitude); the bar stays full until the player's last triggered
// action is a jump smash.
class EasyJumpSmashAbilityEffect final : public AbilityEffect {
public:
    void Apply(PlayerState& playerState) override;
    void Update(PlayerState&) override {}
    void Remove(PlayerState& playerState) override;
    [[nodiscard]] bool HasEndEffectConditions(const PlayerState& playerState) const override;
};

// Any other ability: drains the bar like ability 0 and changes no attribute.
class DurationAbilityEffect final : public AbilityEffect {
public:
    void Apply(PlayerState&) override {}
    void Update(PlayerState& playerState) override;
    void Remove(PlayerState&) override {}
    [[nodiscard]] bool HasEndEffectConditions(const PlayerState& playerState) const override;
};

class AbilityEffectFactory {
public:
    AbilityEffectFactory() = delete;
    // 0: IncreaseMovementAbilityEffect, 1: EasyJumpSmashAbilityEffect, any other: DurationAbilityEffect.
    [[nodiscard]] static std::unique_ptr<AbilityEffect> CreateAbilityEffect(std::int32_t abilityId);
};

}  // namespace AbilitySystem
