/*
 * Supplies a player's body values and the unscaled hit circles. The constructor reads scale and
 * amplitudes once, while the static circle builders read the tuning parameters at every call. A
 * tuning change therefore shows in the next circle built, but in the body values only after a new
 * object is made.
 */
#include "simulation/state/PlayerSettings.h"

#include "simulation/state/GameSettings.h"
#include "simulation/tuning/ParameterSets.h"

namespace TornelSettings {

namespace {

// The configured value of an amplitude parameter; its current value when the
// configuration has no row for it.
float ConfiguredAmplitude(const Orvex::Corvalis::Debug::DebugFloatParameter& parameter) {
    const auto configured = parameter.GetValueFromConfig();
    if (configured) {
        // A configured value that is not a float is passed over without an exception, and the
        // parameter's current value is used as if there were no row.
        if (const float* value = std::get_if<float>(&*configured)) return *value;
    }
    return parameter.Value();
}

}  // namespace

// Scale takes the parameter's current value without asking for a configured one; Mass and
// BaseHalfPlayerWidth keep their in-class initialisers.
PlayerSettings::PlayerSettings()
    : Scale(ZRFloat::FromNumber(Orvex::Corvalis::Debug::GeneralParameters::CharacterScale().Value())),
      JumpShotAmplitude(ConfiguredAmplitude(Orvex::Corvalis::Debug::JumpShotParameters::JumpShotAmplitude())),
      JumpSmashAmplitude(
          ConfiguredAmplitude(Orvex::Corvalis::Debug::ActionParameters::JumpSmashAmplitude())) {}

namespace {

using Corvalis::Simulation::ActionSettings;
using Orvex::Corvalis::Debug::ActionParameters;
using Orvex::Tornel::Physics::FixedVector2;

// Only the offsets become fixed-point here; radius and duration are handed on as floats, the
// duration in seconds.
ActionSettings Circle(float offsetX, float offsetY, float radius, float duration) {
    return ActionSettings(FixedVector2(ZRFloat::FromNumber(offsetX), ZRFloat::FromNumber(offsetY)), radius,
                          duration);
}

}  // namespace

ActionSettings PlayerSettings::RegularSettings() {
    return Circle(ActionParameters::ActionCenterOffsetX().Value(),
                  ActionParameters::ActionCenterOffsetY().Value(), ActionParameters::ActionRadius().Value(),
                  0.2f);
}

ActionSettings PlayerSettings::ClearSmashSettings() {
    return Circle(ActionParameters::ClearSmashActionCenterOffsetX().Value(),
                  ActionParameters::ClearSmashActionCenterOffsetY().Value(),
                  ActionParameters::ClearSmashActionRadius().Value(), 0.2f);
}

ActionSettings PlayerSettings::DropSmashSettings() {
    return Circle(ActionParameters::DropSmashActionCenterOffsetX().Value(),
                  ActionParameters::DropSmashActionCenterOffsetY().Value(),
                  ActionParameters::DropSmashActionRadius().Value(), 0.2f);
}

ActionSettings PlayerSettings::JumpSmashSettings() {
    // The parameter counts fixed steps, so it is multiplied by the step length to give seconds
    // like the 0.2f of the other circles. With a step of 0.02 s, for example, 10 steps would give
    // 0.2 s.
    const float duration = ActionParameters::JumpSmashActionDuration().Value() *
                           Corvalis::Simulation::GameSettings::FixedDeltaTime().ToFloat();
    return Circle(ActionParameters::JumpSmashActionCenterOffsetX().Value(),
                  ActionParameters::JumpSmashActionCenterOffsetY().Value(),
                  ActionParameters::JumpSmashActionRadius().Value(), duration);
}

}  // namespace TornelSettings
