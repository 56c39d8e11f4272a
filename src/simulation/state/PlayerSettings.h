#pragma once

#include "simulation/math/ZRFloat.h"
#include "simulation/player/ActionSettings.h"

namespace TornelSettings {

using Orvex::Tornel::Physics::ZRFloat;

// The fixed body of a player, one object per player id in GameSettings, made
// the first time it is asked for (after the tuning values are loaded) and
// kept until GameSettings::Reset.
class PlayerSettings {
public:
    // Scale from the tuning value CharacterScale; the two amplitudes from the
    // GameplaySettings rows of JumpShotAmplitude and JumpSmashAmplitude, or,
    // without a row, the parameters' current values.
    PlayerSettings();
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // The hit circles before the player's Scale, built from the current
    // tuning values at every call: regular (clears, drops, serves and the
    // overhead window), clear smash, drop smash and jump smash (also the
    // jump shot's).
    [[nodiscard]] static Corvalis::Simulation::ActionSettings RegularSettings();
    [[nodiscard]] static Corvalis::Simulation::ActionSettings ClearSmashSettings();
    [[nodiscard]] static Corvalis::Simulation::ActionSettings DropSmashSettings();
    [[nodiscard]] static Corvalis::Simulation::ActionSettings JumpSmashSettings();

    ZRFloat Scale;
    ZRFloat Mass = ZRFloat::One;
    // Half the player's width before Scale.
    ZRFloat BaseHalfPlayerWidth = ZRFloat::FromNumber(0.18f);  // raw 2949
    // Full widths in degrees of the jump-shot and jump-smash windows.
    float JumpShotAmplitude = 0;
    float JumpSmashAmplitude = 0;
};

}  // namespace TornelSettings
