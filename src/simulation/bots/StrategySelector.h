#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "simulation/bots/IBotStrategy.h"

namespace Corvalis::Simulation {

// Hands out the one shared object of each strategy type, pointed at this
// selector's StrategyInfo. The objects live for the application and are
// shared by every selector; each GetStrategy re-points the shared object at
// the asking selector's info. Main thread only.
class StrategySelector {
public:
    // strategyInfo: the reach calculator of player playerId
    // (ReachCalculator::PlayersReachCalculator, which must exist by now).
    explicit StrategySelector(std::int32_t playerId);
    explicit StrategySelector(StrategyInfo info) : strategyInfo(info) {}

    [[nodiscard]] const StrategyInfo& Info() const noexcept { return strategyInfo; }

    // The shared strategy of type T, refreshed with this selector's info.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetStrategy() const {
        std::shared_ptr<T> strategy = GetCachedOrNewStrategy<T>(strategyInfo);
        static_cast<IStrategyInfoReconstruct&>(*strategy).ReconstructValues(strategyInfo);
        return strategy;
    }

    // The cached strategy of type T, or a new one given ReconstructValues(info)
    // and cached.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> GetCachedOrNewStrategy(const StrategyInfo& info) {
        auto& cache = StrategyTypeToPredictionStrategy();
        const auto found = cache.find(std::type_index(typeid(T)));
        if (found != cache.end()) return std::static_pointer_cast<T>(found->second);
        auto strategy = std::make_shared<T>();
        static_cast<IStrategyInfoReconstruct&>(*strategy).ReconstructValues(info);
        cache.emplace(std::type_index(typeid(T)), strategy);
        return strategy;
    }

    // The application's strategy objects by type.
    [[nodiscard]] static std::unordered_map<std::type_index, std::shared_ptr<IBotStrategy>>&
    StrategyTypeToPredictionStrategy();
    // Drops every cached strategy and the look-ahead's shared state copy (the
    // process-wide reset between runs).
    static void ClearCache();

private:
    StrategyInfo strategyInfo;
};

}  // namespace Corvalis::Simulation
