#pragma once

#include "simulation/math/ZRFloat.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::ZRFloat;

// The shuttle's physical settings: the one object in GameSettings::BallSettings.
// The developer tools write BaseRadius and NetCollisionDampeningEffect when
// their tuning values change; each shuttle's Scale, Mass, PushForce and
// PushDuration attributes start from the values here.
class BallSettings {
public:
    explicit constexpr BallSettings(ZRFloat radius) noexcept : BaseRadius(radius) {}

    // NetCollisionDampeningEffect = dampeningEffect of the GameplayPhysics row
    // with key 0. Called once while the game manager initialises, before any
    // match. A missing row throws Platform::InvalidOperationException
    // "GameplayPhysics has no row with id 0." and changes nothing.
    void LoadFromConfig();
    // ZRFloat::FromNumber of the tuning value BallBounciness, read on every call.
    [[nodiscard]] static ZRFloat Bounciness();

    // Factor on the vertical speed at a net-wall bounce; 0 stops the vertical motion.
    ZRFloat Damping = ZRFloat::Zero;
    // Squared speed from which touching the net's top slows the shuttle.
    ZRFloat NetCollisionMaxSquaredMagnitude = 30;
    // Factor on the velocity when the net's top slows the shuttle; from configuration.
    ZRFloat NetCollisionDampeningEffect = ZRFloat::Zero;
    // The shuttle's radius before its Scale attribute, court units.
    ZRFloat BaseRadius;
    ZRFloat Scale = 1;
    ZRFloat Mass = 1;
    ZRFloat PushForce = ZRFloat::Zero;
    ZRFloat PushDuration = ZRFloat::Zero;
};

}  // namespace Corvalis::Simulation
