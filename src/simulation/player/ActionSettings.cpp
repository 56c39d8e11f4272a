/*
 * Converts a hit circle's floats to fixed point, mirrors its offset for a player and scales it.
 */
#include "simulation/player/ActionSettings.h"

#include "simulation/state/PlayerState.h"

namespace Corvalis::Simulation {

ActionSettings::ActionSettings(const FixedVector2& offset, float radius, float duration)
    : Duration(ZRFloat::FromNumber(duration)), Radius(ZRFloat::FromNumber(radius)), centerOffset(offset) {}

ActionSettings::FixedVector2 ActionSettings::GetPlayerCenterOffset(std::int32_t playerId) const noexcept {
    // Only x is mirrored: a direction of -1 turns (0.5, 1) into (-0.5, 1).
    return FixedVector2(centerOffset.X() * ZRFloat(Player::Direction(playerId)), centerOffset.Y());
}

ActionSettings operator*(const ActionSettings& settings, ActionSettings::ZRFloat value) noexcept {
    // Copying first is what carries Duration over.
    ActionSettings scaled = settings;
    scaled.centerOffset = settings.centerOffset * value;
    scaled.Radius = settings.Radius * value;
    return scaled;
}

}  // namespace Corvalis::Simulation
