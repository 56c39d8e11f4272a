/*
 * Ties the lifetime of the bot's planner and ability scheduler to the component and to match
 * starts. OnEnable only subscribes; the planning objects appear in OnMatchStarted, once the driver
 * has a bot state to build them from. Until then OnFixedUpdateStarting finds null pointers and
 * does nothing. OnDisable ends the subscriptions and drops the controller and scheduler.
 */
#include "simulation/bots/BotConfigurator.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "simulation/bots/BotAbilityScheduler.h"
#include "simulation/bots/BotState.h"
#include "simulation/bots/BotStrategies.h"
#include "simulation/bots/PredictionBotController.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/state/IMatchDriver.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Events::Match::FixedUpdateStarting;
using Orvex::Corvalis::Events::Match::Started;

BotConfigurator::BotConfigurator() = default;
BotConfigurator::~BotConfigurator() = default;

void BotConfigurator::OnEnable() {
    startedSubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Started>([this](const Started&) { OnMatchStarted(); });
    fixedUpdateSubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<FixedUpdateStarting>(
        [this](const FixedUpdateStarting& event) { OnFixedUpdateStarting(event); });
}

// The subscriptions end before the objects their callbacks use are destroyed. Destroying the
// scheduler also runs its Dispose, which removes its handlers from the driver's queue.
void BotConfigurator::OnDisable() {
    startedSubscription.Reset();
    fixedUpdateSubscription.Reset();
    predictionController.reset();
    abilityScheduler.reset();
    APredictionStrategy::ReleaseSharedLookAhead();
}

// The order of the entries is their priority, so moving one changes which plan is preferred. Both
// conditional entries share the same clear and drop objects and get complementary chances: a
// ClearShotChance of 0.7 gives 0.7 to the first and 0.3 to the second.
std::vector<std::shared_ptr<IBotStrategy>> BotConfigurator::BuildStrategyList(
    const StrategySelector& selector, const Configuration::BotsSetting& row) {
    const auto clear = selector.GetStrategy<ClearShotStrategy>();
    const auto drop = selector.GetStrategy<DropShotStrategy>();
    return {
        std::make_shared<ServingStrategy>(ZRFloat::FromNumber(row.OffensiveLevel())),
        selector.GetStrategy<PostShotStrategy>(),
        selector.GetStrategy<IgnoreSmashAbilityStrategy>(),
        selector.GetStrategy<ClearSmashStrategy>(),
        selector.GetStrategy<DropSmashStrategy>(),
        selector.GetStrategy<JumpSmashStrategy>(),
        selector.GetStrategy<SmartShotStrategy>(),
        std::make_shared<ConditionalStrategy>(clear, drop, row.ClearShotChance()),
        std::make_shared<ConditionalStrategy>(clear, drop, 1 - row.ClearShotChance()),
        selector.GetStrategy<ChaseBallStrategy>(),
    };
}

// With no driver or no bot state, everything stays as it was.
void BotConfigurator::OnMatchStarted() {
    IMatchDriver* driver = IMatchDriver::Current();
    BotState* botState = driver != nullptr ? driver->CurrentBotState() : nullptr;
    if (botState == nullptr) return;
    strategySelector = std::make_unique<StrategySelector>(playerId);
    // Destroys the old controller before the new one is constructed; the assignment alone would
    // build the new one while the old still lived.
    predictionController.reset();
    predictionController = std::make_unique<PredictionBotController>(
        *botState, BuildStrategyList(*strategySelector, botState->Settings()));
    // An existing scheduler is kept for later matches. A driver is known to exist at this point,
    // so the scheduler's constructor can subscribe.
    if (abilityScheduler == nullptr) abilityScheduler = std::make_unique<BotAbilityScheduler>(playerId);
}

// The controller plans before the scheduler adds its key. Only the scheduler needs the event's
// state, so a null one skips it but not the planning.
void BotConfigurator::OnFixedUpdateStarting(const FixedUpdateStarting& event) {
    if (predictionController != nullptr) predictionController->OnFixedUpdate();
    if (abilityScheduler != nullptr && event.GameState != nullptr)
        abilityScheduler->OnFixedUpdate(*event.GameState);
}

}  // namespace Corvalis::Simulation
