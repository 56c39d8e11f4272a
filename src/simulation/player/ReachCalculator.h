#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"

namespace TornelSettings {
class PlayerSettings;
}

namespace Corvalis::Simulation {

// How many fixed steps a player needs to reach a position, for the bot.
class ReachCalculator {
public:
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

    explicit ReachCalculator(const TornelSettings::PlayerSettings& playerSettings) noexcept
        : playerSettings(&playerSettings) {}

    // One calculator per player id, made by Initialize at every match start.
    static std::array<std::optional<ReachCalculator>, 2> PlayersReachCalculator;
    static void Initialize();

    // Ceil((distance / speed) / the fixed step); 0 for a speed of 0.
    [[nodiscard]] std::int32_t GetFramesToReachDistanceWithSpeed(ZRFloat distance, ZRFloat speed) const;
    // Frames to cover |desiredPositionX - x| at the player's speed towards it.
    [[nodiscard]] std::int32_t GetNumFramesToReachPositionX(const PlayerState& playerState,
                                                            ZRFloat desiredPositionX) const;

    [[nodiscard]] const TornelSettings::PlayerSettings& PlayerSettings() const noexcept {
        return *playerSettings;
    }

private:
    const TornelSettings::PlayerSettings* playerSettings;
};

}  // namespace Corvalis::Simulation
