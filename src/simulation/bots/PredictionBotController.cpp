/*
 * Turns the first strategy that succeeds into keys in the match's input mixer and remembers the
 * last frame those keys cover. Planning is started either by OnFixedUpdate, once that frame has
 * passed, or by the opponent's ActionTriggered event, which cuts the current plan short. Both
 * paths end in PredictActions, which discards the old keys, searches the strategies, may spoil the
 * plan and then announces the choice. A strategy keeps the result of its evaluation, so Evaluate
 * must come before GenerateInput and GetCalculatedMissChance on the same object.
 */
#include "simulation/bots/PredictionBotController.h"

#include <algorithm>

#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Random.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Events::Game::GameEvents::ActionTriggered;

PredictionBotController::PredictionBotController(BotState& state, StrategyList botStrategies)
    : botState(state), predictionStrategies(std::move(botStrategies)) {
    missChanceModifiers = {std::make_unique<ActionDelayModifier>(), std::make_unique<StartDelayModifier>(),
                           std::make_unique<PositionOffsetModifier>()};
    // The order is fixed here from the current row. Chances of 0.5, 0.2 and 0.3 give start delay,
    // position offset, action delay, so the likeliest modifier ends up at the back, where
    // ApplyMissChance looks for its fallback.
    const Configuration::BotsSetting& row = botState.Settings();
    // A stable insertion sort, smallest chance first.
    for (std::size_t i = 1; i < missChanceModifiers.size(); ++i) {
        for (std::size_t j = i; j > 0 && missChanceModifiers[j]->GetProbability(row) <
                                             missChanceModifiers[j - 1]->GetProbability(row);
             --j) {
            std::swap(missChanceModifiers[j], missChanceModifiers[j - 1]);
        }
    }
    if (IMatchDriver* driver = IMatchDriver::Current()) {
        driver->GameEvents().AddSubscriber<ActionTriggered>(
            [this](const ActionTriggered& event) { ActionTriggeredHandler(event); }, this);
        subscribed = true;
    }
}

PredictionBotController::~PredictionBotController() { Dispose(); }

void PredictionBotController::Dispose() {
    // The flag makes a second call harmless, as when the destructor runs after an explicit
    // Dispose.
    if (!subscribed) return;
    subscribed = false;
    if (IMatchDriver* driver = IMatchDriver::Current())
        driver->GameEvents().RemoveSubscriber<ActionTriggered>(this);
}

void PredictionBotController::OnFixedUpdate() {
    const IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr) return;
    // The comparison is strict: a plan ending at frame 120 is left alone until LastKeyFrame is
    // 121.
    if (lastPredictionEndFrame < driver->LastKeyFrame()) PredictActions();
}

void PredictionBotController::ActionTriggeredHandler(const ActionTriggered& eventArgs) {
    if (eventArgs.PlayerState.Id == Player::Other(playerId)) PredictActions();
}

void PredictionBotController::PredictActions() {
    // Reset before the early returns, so that a search without success leaves -1 and the next
    // fixed step tries again.
    lastPredictionEndFrame = -1;
    IMatchDriver* driver = IMatchDriver::Current();
    StatesManager* statesManager = driver != nullptr ? driver->StateManager() : nullptr;
    if (statesManager == nullptr) return;
    // The old keys go even when no strategy succeeds below.
    statesManager->InputMixer.DiscardInput(playerId);
    std::shared_ptr<IBotStrategy> strategy;
    {
        // The scope covers the search only and has ended before GenerateInput runs.
        const APredictionStrategy::PlanningScope planning;
        strategy = GetFirstSuccessStrategy();
    }
    if (strategy == nullptr) return;
    BotInputList keys = strategy->GenerateInput(playerId, *statesManager);
    const float missValue = strategy->GetCalculatedMissChance();
    // With a miss chance of 0.2, a drawn 0.15 spoils the plan and 0.2 does not.
    const bool isMiss = missValue < botState.Settings().MissChance();
    if (isMiss) ApplyMissChance(keys);
    for (const auto& key : keys) {
        statesManager->InputMixer.AddInput(key);
        // Read after any spoiling, because delays move keyFrame. The maximum is needed since keys
        // may be delayed by different amounts and the last in the list need not be the latest.
        lastPredictionEndFrame = std::max(lastPredictionEndFrame, key->keyFrame);
    }
    Orvex::Core::GlobalEventDispatcher::Publish(
        Events::Global::GlobalEvents::BotStrategySelected{strategy, isMiss});
}

std::shared_ptr<IBotStrategy> PredictionBotController::GetFirstSuccessStrategy() {
    for (const auto& strategy : predictionStrategies) {
        if (strategy->Evaluate(playerId, botState.Settings()) == PredictionResult::Success) return strategy;
    }
    return nullptr;
}

void PredictionBotController::ApplyMissChance(BotInputList& predictionInput) const {
    const Configuration::BotsSetting& row = botState.Settings();
    bool applied = false;
    for (const auto& modifier : missChanceModifiers) {
        // Each modifier gets its own draw, so several can apply to one plan. With chances 0.2, 0.3
        // and 0.5, draws of 0.25, 0.1 and 0.9 apply only the second.
        if (Platform::Random::Value() <= modifier->GetProbability(row)) {
            modifier->ApplyModifiers(predictionInput, row);
            applied = true;
        }
    }
    if (!applied) missChanceModifiers.back()->ApplyModifiers(predictionInput, row);
}

}  // namespace Corvalis::Simulation
