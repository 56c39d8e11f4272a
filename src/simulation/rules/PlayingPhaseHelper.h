#pragma once

#include <optional>

#include "simulation/rules/ScoreInfo.h"
#include "simulation/state/Fwd.h"

namespace Gameplay::Phases::Helpers {

// The point rule, asked every step of the rally.
class PlayingPhaseHelper {
public:
    PlayingPhaseHelper() = delete;

    // Nothing until the shuttle has touched the floor. Then, with `side` the
    // half it lies on (the net's x counts as player 1's): a shot that came
    // down on the hitter's own half is the other player's point; a shot
    // beyond the court's back limit is a foul, the receiver's point; any
    // other landing is the hitter's point.
    [[nodiscard]] static std::optional<Gameplay::Controllers::ScoreInfo> TryGetValidScore(
        const GameState& gameState);
};

}  // namespace Gameplay::Phases::Helpers
