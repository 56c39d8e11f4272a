/*
 * Turns a full ability bar into repeated ability key presses after a drawn delay. The two event
 * handlers and the per-step poll share one pending flag and one due time: a charge for this player
 * sets both, and an enabled event for the same player clears the flag. In between, OnFixedUpdate
 * compares the due time with the match's own clock, MatchDuration, not with engine time.
 */
#include "simulation/bots/BotAbilityScheduler.h"

#include <memory>

#include "platform/engine/Random.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/InputKey.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Events::Game::GameEvents::AbilityCharged;
using Events::Game::GameEvents::AbilityEnabled;

// Without a driver nothing is subscribed and subscribed stays false, so Dispose has nothing to
// undo. The lambdas capture this, and the same pointer is the key by which Dispose removes them.
BotAbilityScheduler::BotAbilityScheduler(std::int32_t id) : playerId(id) {
    IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr) return;
    driver->GameEvents().AddSubscriber<AbilityCharged>(
        [this](const AbilityCharged& event) { AbilityChargedHandler(event); }, this);
    driver->GameEvents().AddSubscriber<AbilityEnabled>(
        [this](const AbilityEnabled& event) { AbilityEnabledHandler(event); }, this);
    subscribed = true;
}

BotAbilityScheduler::~BotAbilityScheduler() { Dispose(); }

// Clearing the flag first makes a second call do nothing, so the destructor can follow an explicit
// Dispose.
void BotAbilityScheduler::Dispose() {
    if (!subscribed) return;
    subscribed = false;
    IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr) return;
    driver->GameEvents().RemoveSubscriber<AbilityCharged>(this);
    driver->GameEvents().RemoveSubscriber<AbilityEnabled>(this);
}

// The charge time comes from the state carried by the event, so the delay counts from that state's
// match time.
void BotAbilityScheduler::AbilityChargedHandler(const AbilityCharged& eventArgs) {
    if (eventArgs.State == nullptr) return;
    const GameState* chargedState = eventArgs.GameState();
    if (chargedState == nullptr) return;
    OnAbilityCharged(eventArgs.State->PlayerId, chargedState->MatchDuration);
}

void BotAbilityScheduler::AbilityEnabledHandler(const AbilityEnabled& eventArgs) {
    if (eventArgs.AbilityState != nullptr) OnAbilityEnabled(eventArgs.AbilityState->PlayerId);
}

// A charge at 40 s with a drawn delay of 1.5 s gives a due time of 41.5 s. Without a bot state
// there is no row to draw from, and an earlier pending use stays as it was.
void BotAbilityScheduler::OnAbilityCharged(std::int32_t chargedPlayerId, ZRFloat chargeTime) {
    if (chargedPlayerId != playerId) return;
    IMatchDriver* driver = IMatchDriver::Current();
    const BotState* botState = driver != nullptr ? driver->CurrentBotState() : nullptr;
    if (botState == nullptr) return;
    const auto& row = botState->Settings();
    const float delay = Platform::Random::Range(row.MinAbilityDelay(), row.MaxAbilityDelay());
    timeToUseAbility = chargeTime + ZRFloat::FromNumber(delay);
    hasPendingAbilityUse = true;
}

void BotAbilityScheduler::OnAbilityEnabled(std::int32_t enabledPlayerId) noexcept {
    if (enabledPlayerId == playerId) hasPendingAbilityUse = false;
}

void BotAbilityScheduler::OnFixedUpdate(const GameState& gameState) {
    // A step exactly at the due time passes: with 41.5 due, 41.4 returns and 41.5 goes on.
    if (!hasPendingAbilityUse || timeToUseAbility > gameState.MatchDuration) return;
    IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    // The pending flag stays set here, so the next step adds another new key; only
    // OnAbilityEnabled ends the repetition.
    auto key = std::make_shared<InputKey>(playerId, driver->LastKeyFrame());
    key->Ability = true;
    driver->AddInput(key);
}

}  // namespace Corvalis::Simulation
