#include "simulation/state/PlayerSettings.h"

#include "simulation/tuning/ParameterSets.h"

namespace TornelSettings {

namespace {

// The configured value of an amplitude parameter; its current value when the
// configuration has no row for it.
float ConfiguredAmplitude(const Orvex::Corvalis::Debug::DebugFloatParameter& parameter) {
    const auto configured = parameter.GetValueFromConfig();
    if (configured) {
        if (const float* value = std::get_if<float>(&*configured)) return *value;
    }
    return parameter.Value();
}

}  // namespace

PlayerSettings::PlayerSettings()
    : Scale(ZRFloat::FromNumber(Orvex::Corvalis::Debug::GeneralParameters::CharacterScale().Value())),
      JumpShotAmplitude(ConfiguredAmplitude(Orvex::Corvalis::Debug::JumpShotParameters::JumpShotAmplitude())),
      JumpSmashAmplitude(
          ConfiguredAmplitude(Orvex::Corvalis::Debug::ActionParameters::JumpSmashAmplitude())) {}

}  // namespace TornelSettings
