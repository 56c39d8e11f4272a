#pragma once

#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"

namespace Corvalis::Simulation {

// One hit circle of a player: its centre relative to the player's position,
// written for player 0 (mirrored for player 1), and its radius. A value.
struct ActionSettings {
    using FixedVector2 = Orvex::Tornel::Physics::FixedVector2;
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

    ActionSettings() = default;
    // The floats become fixed point.
    ActionSettings(const FixedVector2& centerOffset, float radius, float duration);

    // centerOffset with x times Player::Direction(playerId).
    [[nodiscard]] FixedVector2 GetPlayerCenterOffset(std::int32_t playerId) const noexcept;

    // Centre offset and radius scaled; Duration unchanged.
    friend ActionSettings operator*(const ActionSettings& settings, ZRFloat value) noexcept;

    // Seconds; carried with the circle, no rule reads it.
    ZRFloat Duration;
    ZRFloat Radius;
    FixedVector2 centerOffset;
};

}  // namespace Corvalis::Simulation
