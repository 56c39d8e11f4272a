#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/bots/IBotStrategy.h"
#include "simulation/bots/MissChanceModifiers.h"

namespace Events::Game::GameEvents {
class ActionTriggered;
}

namespace Corvalis::Simulation {

// The bot's shot planner for player 1. It plans when its last plan has run
// out (at the start of a fixed step) and at once when the opponent hits or
// serves: the first strategy of its priority list that succeeds makes the
// plan, which may be spoilt into a planned miss, and its keys replace the
// bot's stored keys in the match's input mixer. It changes no match state
// itself.
//
// One per match start; it subscribes to the match's ActionTriggered events
// while it lives. The bot state is borrowed from the match driver, which
// keeps it for longer than the controller. Main thread only.
class PredictionBotController {
public:
    using StrategyList = std::vector<std::shared_ptr<IBotStrategy>>;

    PredictionBotController(BotState& botState, StrategyList botStrategies);
    ~PredictionBotController();
    PredictionBotController(const PredictionBotController&) = delete;
    PredictionBotController& operator=(const PredictionBotController&) = delete;

    // Plans when the match's LastKeyFrame has passed the last plan's end.
    void OnFixedUpdate();
    // Plans when the event is the opponent's (player 0's).
    void ActionTriggeredHandler(const Events::Game::GameEvents::ActionTriggered& eventArgs);
    // One planning step.
    void PredictActions();
    // The first strategy whose Evaluate(1, row) is Success, or null.
    [[nodiscard]] std::shared_ptr<IBotStrategy> GetFirstSuccessStrategy();
    // Spoils a plan: each modifier, in sorted order, applies when a drawn
    // number is at most its chance; when none did, the last one applies.
    void ApplyMissChance(BotInputList& predictionInput) const;
    void ChangeStrategies(StrategyList strategies) { predictionStrategies = std::move(strategies); }
    // Unsubscribes from the match driver's queue, when there is a driver.
    void Dispose();

    [[nodiscard]] std::int32_t LastPredictionEndFrame() const noexcept { return lastPredictionEndFrame; }
    [[nodiscard]] const std::array<std::unique_ptr<IMissChanceModifier>, 3>& MissChanceModifiers()
        const noexcept {
        return missChanceModifiers;
    }

private:
    BotState& botState;
    StrategyList predictionStrategies;
    std::array<std::unique_ptr<IMissChanceModifier>, 3> missChanceModifiers;
    std::int32_t lastPredictionEndFrame = -1;
    std::int32_t playerId = 1;
    bool subscribed = false;
};

}  // namespace Corvalis::Simulation
