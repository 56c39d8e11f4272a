/*
 * Carries out what a fired ability does to its player: Apply adds attribute modifiers, Update
 * drains the bar, HasEndEffectConditions tells when to stop and Remove takes the modifiers off.
 * The effects hold no data of their own; everything they change lives in the PlayerState and its
 * AbilityState. An effect's address marks its modifiers, so the object that applied them must also
 * remove them.
 */
#include "simulation/abilities/AbilityEffects.h"

#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/PlayerState.h"
#include "simulation/stats/ZRFloatBarController.h"
#include "simulation/tuning/ParameterSets.h"

namespace AbilitySystem {

using Orvex::Corvalis::Debug::AbilityParameters;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierType;

namespace {

// The source pointer is what RemoveAllModifiersFromSource later matches on; the fraction itself is
// not needed again.
AttributeModifier PercentageOf(float fraction, const AbilityEffect* source) {
    return AttributeModifier(ZRFloat::FromNumber(fraction), AttributeModifierType::PercentageIncrease,
                             source);
}

// The bar loses DepletionPerSecond × the fixed step length.
void Drain(PlayerState& playerState) {
    // Needs a player that has an ability state, since the pointer is not tested. At a rate of 20
    // per second and a step of 0.02 s, one call takes 0.4 off the bar.
    AbilityState& ability = *playerState.AbilityState();
    BarSystem::ZRFloatBarController::Remove(
        ability.BarState, ability.DepletionPerSecond * Corvalis::Simulation::GameSettings::FixedDeltaTime());
}

bool BarIsEmpty(const PlayerState& playerState) { return playerState.AbilityState()->BarState.IsMinimum(); }

}  // namespace

void IncreaseMovementAbilityEffect::Apply(PlayerState& playerState) {
    const float multiplier = AbilityParameters::SuperSpeedMultiplier().Value();
    playerState.Speed.AddModifier(PercentageOf(multiplier, this));
    playerState.BackwardsSpeed.AddModifier(PercentageOf(multiplier, this));
}

void IncreaseMovementAbilityEffect::Update(PlayerState& playerState) { Drain(playerState); }

void IncreaseMovementAbilityEffect::Remove(PlayerState& playerState) {
    // Removal goes by source, so it still works if the tuning multiplier has changed since Apply.
    playerState.Speed.RemoveAllModifiersFromSource(this);
    playerState.BackwardsSpeed.RemoveAllModifiersFromSource(this);
}

bool IncreaseMovementAbilityEffect::HasEndEffectConditions(const PlayerState& playerState) const {
    return BarIsEmpty(playerState);
}

void EasyJumpSmashAbilityEffect::Apply(PlayerState& playerState) {
    playerState.JumpSmashAmplitude.AddModifier(
        PercentageOf(AbilityParameters::JumpSmashPrecisionMultiplier().Value(), this));
}

void EasyJumpSmashAbilityEffect::Remove(PlayerState& playerState) {
    playerState.JumpSmashAmplitude.RemoveAllModifiersFromSource(this);
}

bool EasyJumpSmashAbilityEffect::HasEndEffectConditions(const PlayerState& playerState) const {
    // The smash ability's own jump smash is a kind of jump smash.
    return dynamic_cast<const Corvalis::Simulation::JumpSmashAction*>(
               playerState.LastTriggeredAction.get()) != nullptr;
}

void DurationAbilityEffect::Update(PlayerState& playerState) { Drain(playerState); }

bool DurationAbilityEffect::HasEndEffectConditions(const PlayerState& playerState) const {
    return BarIsEmpty(playerState);
}

std::unique_ptr<AbilityEffect> AbilityEffectFactory::CreateAbilityEffect(std::int32_t abilityId) {
    if (abilityId == 0) return std::make_unique<IncreaseMovementAbilityEffect>();
    if (abilityId == 1) return std::make_unique<EasyJumpSmashAbilityEffect>();
    // The fallback catches negative ids too, so the result is never null.
    return std::make_unique<DurationAbilityEffect>();
}

}  // namespace AbilitySystem
