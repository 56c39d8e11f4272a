#include "simulation/bots/StrategySelector.h"

namespace Corvalis::Simulation {

std::unordered_map<std::type_index, std::shared_ptr<IBotStrategy>>&
StrategySelector::StrategyTypeToPredictionStrategy() {
    static std::unordered_map<std::type_index, std::shared_ptr<IBotStrategy>> strategies;
    return strategies;
}

}  // namespace Corvalis::Simulation
