#pragma once

#include <cstdint>

namespace Gameplay::Controllers {

enum class ScoreType : std::int32_t {
    Point = 0,
    Foul = 1,
};

// Who wins a rally and how: made by the point rule, immutable afterwards.
struct ScoreInfo {
    std::int32_t ScorePlayerId = 0;
    ::Gameplay::Controllers::ScoreType ScoreType = ::Gameplay::Controllers::ScoreType::Point;
};

}  // namespace Gameplay::Controllers
