/*
 * Ties each selector to one player's reach calculator and holds the single strategy map that all
 * selectors share.
 */
#include "simulation/bots/StrategySelector.h"

#include "simulation/bots/APredictionStrategy.h"
#include "simulation/player/ReachCalculator.h"

namespace Corvalis::Simulation {

StrategySelector::StrategySelector(std::int32_t playerId) {
    const auto& calculator = ReachCalculator::PlayersReachCalculator[playerId == 0 ? 0 : 1];
    // The pointer aims into the shared array, so it is usable only while that element keeps its
    // value; no calculator gives null.
    strategyInfo.ReachCalculator = calculator.has_value() ? &*calculator : nullptr;
}

std::unordered_map<std::type_index, std::shared_ptr<IBotStrategy>>&
StrategySelector::StrategyTypeToPredictionStrategy() {
    static std::unordered_map<std::type_index, std::shared_ptr<IBotStrategy>> strategies;
    return strategies;
}

void StrategySelector::ClearCache() {
    StrategyTypeToPredictionStrategy().clear();
    APredictionStrategy::ReleaseSharedLookAhead();
}

}  // namespace Corvalis::Simulation
