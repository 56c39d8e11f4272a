#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"
#include "simulation/bots/IBotStrategy.h"

namespace Orvex::Corvalis::Events::Match {
struct FixedUpdateStarting;
}

namespace Corvalis::Simulation {

class BotAbilityScheduler;
class PredictionBotController;
class StrategySelector;

// Wires the bot planner into each match of the match scene: at every match
// start a new strategy selector, strategy list and prediction controller for
// the match driver's bot state; at the start of every fixed step the
// controller's and the ability scheduler's per-step work. Subscribed to the
// global bus while enabled; disabling disposes the controller and the
// scheduler. Main thread only.
class BotConfigurator final : public Platform::Component {
public:
    BotConfigurator();
    ~BotConfigurator() override;

    void OnEnable() override;
    void OnDisable() override;

    void OnMatchStarted();
    void OnFixedUpdateStarting(const Orvex::Corvalis::Events::Match::FixedUpdateStarting& event);

    // The priority list for that row: the serve, the post-shot walk, letting
    // an ability smash go, the three smashes, the smart shot, two clear-or-drop
    // choices and the chase.
    [[nodiscard]] static std::vector<std::shared_ptr<IBotStrategy>> BuildStrategyList(
        const StrategySelector& selector, const Configuration::BotsSetting& row);

    [[nodiscard]] PredictionBotController* PredictionController() const noexcept {
        return predictionController.get();
    }
    [[nodiscard]] BotAbilityScheduler* AbilityScheduler() const noexcept { return abilityScheduler.get(); }

    // The bot's player id; the bot is player 1.
    std::int32_t playerId = 1;

private:
    std::unique_ptr<StrategySelector> strategySelector;
    std::unique_ptr<PredictionBotController> predictionController;
    std::unique_ptr<BotAbilityScheduler> abilityScheduler;
    Platform::Subscription startedSubscription;
    Platform::Subscription fixedUpdateSubscription;
};

}  // namespace Corvalis::Simulation
