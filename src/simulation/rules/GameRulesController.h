#pragma once

#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Gameplay::Rules {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The rules step of the frame and where the shuttle waits for a serve.
class GameRulesController {
public:
    GameRulesController() = delete;

    // The last step of every simulated frame: the phase in force, if any, is updated.
    static void StepFrame(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);

    // GetBallPositionForPlayer of that player with the shuttle's radius.
    [[nodiscard]] static FixedVector2 GetBallServeSpawnPosition(const GameState& gameState,
                                                                std::int32_t playerId);
    // (x + ballRadius × PositionXServePercentage × direction, y + PositionYServeHeight).
    [[nodiscard]] static FixedVector2 GetBallPositionForPlayer(const PlayerState& playerState,
                                                               ZRFloat ballRadius);

    static inline ZRFloat PositionXServePercentage = ZRFloat::FromNumber(0.3f);
    static inline ZRFloat PositionYServeHeight = ZRFloat(3);
};

}  // namespace Corvalis::Gameplay::Rules
