#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/state/Fwd.h"

namespace Corvalis::Configuration {
class BotsSetting;
}

namespace Corvalis::Simulation {

class ReachCalculator;

// What one strategy makes of the shuttle at one examined frame. Success is 4,
// not 1: the values are part of the planner's vocabulary as they stand.
enum class PredictionResult : std::int32_t {
    Break = -1,        // the strategy cannot apply; stop looking
    Inconclusive = 0,  // not at this frame
    Success = 4,       // a plan exists
};

// The keys of one plan, in generation order.
using BotInputList = std::vector<std::shared_ptr<InputKey>>;

// One decision rule of the bot planner. The debug presenter shows a selected
// strategy by its type name. Main thread only.
class IBotStrategy {
public:
    virtual ~IBotStrategy() = default;

    // The random number of the last evaluation that decides whether its plan
    // becomes a planned miss.
    [[nodiscard]] virtual float GetCalculatedMissChance() = 0;
    // Whether the strategy has a plan now for player playerId with that row.
    [[nodiscard]] virtual PredictionResult Evaluate(std::int32_t playerId,
                                                    const Configuration::BotsSetting& botSettings) = 0;
    // The keys of the plan found by the last successful Evaluate.
    [[nodiscard]] virtual BotInputList GenerateInput(std::int32_t playerId, StatesManager& statesManager) = 0;
};

// What the bot's strategies are pointed at when a match starts: the bot
// player's reach calculator (borrowed; the calculators live until the next
// match start replaces them).
struct StrategyInfo {
    const ::Corvalis::Simulation::ReachCalculator* ReachCalculator = nullptr;
};

// A strategy that takes the match's StrategyInfo at every match start.
class IStrategyInfoReconstruct {
public:
    virtual ~IStrategyInfoReconstruct() = default;
    virtual void ReconstructValues(const StrategyInfo& strategyInfo) = 0;
};

}  // namespace Corvalis::Simulation
