#pragma once

#include <cstdint>

#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"

namespace Events::Game::GameEvents {
class AbilityCharged;
class AbilityEnabled;
}  // namespace Events::Game::GameEvents

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::ZRFloat;

// Fires the bot's ability a random delay after its ability bar has filled:
// from then on, at the start of every fixed step, it adds an ability key for
// the bot to the input mixer, until the ability has fired. The delay is drawn
// (the engine's random numbers) between the bot row's minAbilityDelay and
// maxAbilityDelay seconds of match time.
//
// Made once per bot configurator; subscribed to the match's AbilityCharged
// and AbilityEnabled events while it lives. Main thread only.
class BotAbilityScheduler {
public:
    explicit BotAbilityScheduler(std::int32_t playerId);
    ~BotAbilityScheduler();
    BotAbilityScheduler(const BotAbilityScheduler&) = delete;
    BotAbilityScheduler& operator=(const BotAbilityScheduler&) = delete;

    // The bot's bar is full: schedules a use (a later charge replaces the time).
    void AbilityChargedHandler(const Events::Game::GameEvents::AbilityCharged& eventArgs);
    // The bot's ability fired: nothing is pending any more.
    void AbilityEnabledHandler(const Events::Game::GameEvents::AbilityEnabled& eventArgs);
    // Requests the ability when a use is due at the given state's match time.
    void OnFixedUpdate(const GameState& gameState);
    // Unsubscribes from the match driver's queue, when there is a driver.
    void Dispose();

    // The charge handler's work for the bar of playerId full at chargeTime
    // (the match time of the frame in which it filled).
    void OnAbilityCharged(std::int32_t chargedPlayerId, ZRFloat chargeTime);
    void OnAbilityEnabled(std::int32_t enabledPlayerId) noexcept;

    [[nodiscard]] bool HasPendingAbilityUse() const noexcept { return hasPendingAbilityUse; }
    [[nodiscard]] ZRFloat TimeToUseAbility() const noexcept { return timeToUseAbility; }

private:
    std::int32_t playerId;
    bool hasPendingAbilityUse = false;
    ZRFloat timeToUseAbility;
    bool subscribed = false;
};

}  // namespace Corvalis::Simulation
