#pragma once

#include "simulation/math/FixedVector2.h"
#include "simulation/state/Fwd.h"

namespace Gameplay::Phases::Helpers {

using Orvex::Tornel::Physics::FixedVector2;

class ServingPhaseHelper {
public:
    ServingPhaseHelper() = delete;

    // One unit towards the net and 1.35 up from the player: where the
    // shuttle waits for the serve.
    [[nodiscard]] static FixedVector2 GetHandPosition(const PlayerState& playerState);
    // (InnerSideLimit × 0.8 on the player's own half, the player's y): the spot
    // both players take before every serve.
    [[nodiscard]] static FixedVector2 GetServePosition(const PlayerState& playerState);
};

}  // namespace Gameplay::Phases::Helpers
