/*
 * Applies and removes the stamina reductions on a player's attributes. Enter adds three modifiers
 * marked with the effect object as their source, and Exit removes by that mark, so the object that
 * entered must also be the one that exits. The medium and low effects differ here only in the
 * tuning values they supply.
 */
#include "simulation/stamina/StaminaEffects.h"

#include "platform/animation/Animator.h"
#include "simulation/state/PlayerState.h"
#include "simulation/stats/Attribute.h"
#include "simulation/tuning/ParameterSets.h"

namespace StaminaSystem {

using Orvex::Corvalis::Debug::StaminaParameters;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierSource;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Tornel::Physics::ZRFloat;

int StaminaEffect::DecreaseAnimationStateHash() const {
    return Platform::Animator::StringToHash(DecreaseAnimationStateName());
}

void AReducedStaminaEffect::Enter(PlayerState& playerState) {
    // Read once per Enter: a tuning value changed while the effect is in force counts only from
    // the next Enter.
    const Reductions reductions = GetReductions();
    const AttributeModifierSource source(this);
    // The sign is turned here: a reduction of 0.2 goes in as -0.2.
    playerState.Speed.AddModifier(AttributeModifier(ZRFloat::FromNumber(-reductions.speed),
                                                    AttributeModifierType::PercentageIncrease, source));
    playerState.BackwardsSpeed.AddModifier(AttributeModifier(
        ZRFloat::FromNumber(-reductions.backSpeed), AttributeModifierType::PercentageIncrease, source));
    playerState.ForceVariation.AddModifier(AttributeModifier(
        ZRFloat::FromNumber(-reductions.force), AttributeModifierType::PercentageIncrease, source));
}

void AReducedStaminaEffect::Exit(PlayerState& playerState) {
    // Removal needs no amounts, so it works even if the tuning values have changed since Enter.
    playerState.RemoveAllModifiersFromSource(AttributeModifierSource(this));
}

AReducedStaminaEffect::Reductions MediumStaminaEffect::GetReductions() const {
    return {StaminaParameters::MediumStaminaSpeedReduction().Value(),
            StaminaParameters::MediumStaminaBackSpeedReduction().Value(),
            StaminaParameters::MediumStaminaForceReduction().Value()};
}

AReducedStaminaEffect::Reductions LowStaminaEffect::GetReductions() const {
    return {StaminaParameters::LowStaminaSpeedReduction().Value(),
            StaminaParameters::LowStaminaBackSpeedReduction().Value(),
            StaminaParameters::LowStaminaForceReduction().Value()};
}

}  // namespace StaminaSystem
