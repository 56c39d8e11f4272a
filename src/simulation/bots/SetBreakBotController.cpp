/*
 * Runs the bot's set break as three timers, for the drink, the snack and the ready press, each
 * held in a slot where null means there is nothing left to do. Update stores the phase clock and
 * fires the slots; a consumable that fires either refills its own slot with a later timer or
 * empties it. The ready press waits until both consumable slots are empty, then goes out as a
 * global SetReadyPressed event. The same event from the other player shortens the waits that are
 * still pending.
 */
#include "simulation/bots/SetBreakBotController.h"

#include <algorithm>

#include "core/config/ConfigurationService.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "simulation/bots/BotState.h"
#include "simulation/consumables/IConsumableService.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Events::Global::GlobalEvents::SetReadyPressed;

namespace {

constexpr std::int32_t BotPlayerId = 1;

// Null when either the table or its row 0 is absent; the constructor handles both alike.
std::shared_ptr<const Configuration::SetBreakBotSetting> ReadSettings() {
    const auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::SetBreakBotSettings>();
    return table != nullptr ? table->Find(0) : nullptr;
}

// Looked up afresh at each use and not kept, since the row belongs to the match driver's bot
// state. Null without a driver or a bot state.
const Configuration::BotsSetting* BotRow() {
    IMatchDriver* driver = IMatchDriver::Current();
    const BotState* botState = driver != nullptr ? driver->CurrentBotState() : nullptr;
    return botState != nullptr ? &botState->Settings() : nullptr;
}

}  // namespace

SetBreakBotController::SetBreakBotController(Consumables::IConsumableService& service)
    : SetBreakBotController(service, ReadSettings()) {}

SetBreakBotController::SetBreakBotController(Consumables::IConsumableService& service,
                                             std::shared_ptr<const Configuration::SetBreakBotSetting> row)
    : consumableService(service), settings(std::move(row)) {
    readySubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<SetReadyPressed>(
        [this](const SetReadyPressed& event) { OnSetReadyPressed(event); });
    if (settings == nullptr) {
        Platform::Log::Warning("[SetBreakBot] No set-break bot settings row 0; the bot is ready at once.");
        // A time far before any phase clock value makes the action due at the first Update. The
        // consumable slots stay null, so SetBotReady does not wait.
        setReady = Schedule(-1e9f, &SetBreakBotController::SetBotReady);
        return;
    }
    // The ids must be set before CanApply, which reads them and treats an empty one as an unknown
    // product.
    drinkId = ProductIdOf(StaminaDrink);
    snackId = ProductIdOf(EnergySnack);
    const bool canDrink = CanApply(StaminaDrink);
    const bool canSnack = CanApply(EnergySnack);
    // The width of each time window becomes the budget from which ApplyAndRescheduleConsumable
    // takes the gaps between repeated uses.
    staminaTimeRange = settings->ConsumeStaminaMaxTime() - settings->ConsumeStaminaMinTime();
    energyTimeRange = settings->ConsumeEnergyMaxTime() - settings->ConsumeEnergyMinTime();
    if (canDrink) {
        consumeDrink = Schedule(
            Platform::Random::Range(settings->ConsumeStaminaMinTime(), settings->ConsumeStaminaMaxTime()),
            &SetBreakBotController::UseStaminaDrink);
    }
    if (canSnack) {
        consumeSnack = Schedule(
            Platform::Random::Range(settings->ConsumeEnergyMinTime(), settings->ConsumeEnergyMaxTime()),
            &SetBreakBotController::UseEnergySnack);
    }
    setReady = Schedule(Platform::Random::Range(settings->SetReadyMinTime(), settings->SetReadyMaxTime()),
                        &SetBreakBotController::SetBotReady);
}

SetBreakBotController::~SetBreakBotController() = default;

// A row with the product's own name wins over a match by effect. Among rows with the same effect,
// the first in the table's order is taken.
std::string SetBreakBotController::ProductIdOf(const std::string& productName) {
    const auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::ConsumablesInfo>();
    if (table == nullptr) return {};
    if (table->ContainsKey(productName)) return productName;
    const std::string effect = productName == StaminaDrink  ? "stamina_boost"
                               : productName == EnergySnack ? "energy_boost"
                                                            : "";
    for (const auto& entry : *table) {
        if (!effect.empty() && entry.Row->EffectType() == effect) return entry.Key;
    }
    return {};
}

bool SetBreakBotController::CanApply(const std::string& consumable) {
    const std::string& id = consumable == StaminaDrink ? drinkId : snackId;
    if (id.empty()) {
        Platform::Log::Warning("[SetBreakBot] No consumable product for " + consumable +
                               "; the bot does without.");
        return false;
    }
    return consumableService.CanApplyConsumable(id, BotPlayerId);
}

// An empty id is skipped silently, as CanApply gives the warning.
void SetBreakBotController::Apply(const std::string& consumable) {
    const std::string& id = consumable == StaminaDrink ? drinkId : snackId;
    if (!id.empty()) consumableService.ApplyConsumableEffect(id, BotPlayerId);
}

// The action calls back through a plain this pointer, so it must not be fired after the controller
// is gone.
SetBreakBotController::Action SetBreakBotController::Schedule(float time,
                                                              void (SetBreakBotController::*function)()) {
    return std::make_shared<Utility::ScheduledAction>(time, [this, function] { (this->*function)(); });
}

void SetBreakBotController::Fire(const Action& action, float elapsed) {
    // A firing action may replace itself: the local copy keeps it alive
    // until its Update has returned.
    const Action keep = action;
    if (keep != nullptr) keep->Update(elapsed);
}

void SetBreakBotController::Update(Orvex::Tornel::Physics::ZRFloat phaseTime) {
    // Set before anything fires, because the callbacks compute their next times from elapsedTime.
    elapsedTime = phaseTime.ToFloat();
    Fire(consumeSnack, elapsedTime);
    Fire(consumeDrink, elapsedTime);
    // Fired last, so that a consumable finishing in this step no longer holds up the ready press.
    Fire(setReady, elapsedTime);
}

void SetBreakBotController::UseStaminaDrink() {
    // A failed draw ends drinking for the whole break, since only this method and the constructor
    // fill the slot. With stamina at 0.3 and an offset of 0.1 the chance is 0.8, so a draw of 0.85
    // stops it.
    if (Platform::Random::Value() > GetConsumeDrinkChance()) {
        consumeDrink = nullptr;
        return;
    }
    consumeDrink =
        ApplyAndRescheduleConsumable(StaminaDrink, &SetBreakBotController::UseStaminaDrink, staminaTimeRange);
}

float SetBreakBotController::GetConsumeDrinkChance() const {
    // Without a readable stamina state the bar counts as full, which leaves only the row's offset
    // as the chance.
    float progress = 1;
    IMatchDriver* driver = IMatchDriver::Current();
    if (driver != nullptr && driver->StateManager() != nullptr) {
        const auto& stamina = driver->GetCurrentGameStateReadonly().PlayerTwo.StaminaState();
        if (stamina != nullptr) progress = stamina->BarState.NormalizedProgress().ToFloat();
    }
    const Configuration::BotsSetting* row = BotRow();
    return (1 - progress) + (row != nullptr ? row->ConsumeDrinkChanceOffset() : 0.0f);
}

void SetBreakBotController::UseEnergySnack() {
    const Configuration::BotsSetting* row = BotRow();
    // Unlike the drink, the chance does not depend on the player's state. A failed draw empties
    // the slot for the rest of the break.
    if (Platform::Random::Value() > (row != nullptr ? row->ConsumeSnackChance() : 0.0f)) {
        consumeSnack = nullptr;
        return;
    }
    consumeSnack =
        ApplyAndRescheduleConsumable(EnergySnack, &SetBreakBotController::UseEnergySnack, energyTimeRange);
}

SetBreakBotController::Action SetBreakBotController::ApplyAndRescheduleConsumable(
    const std::string& consumable, void (SetBreakBotController::*reapplyFunction)(), float& remainingTime) {
    // The gap is up to half of the remaining budget, but at least 0.6 seconds. A budget of 8 with
    // a draw of 0.5 gives a gap of 2 and leaves 6. A spent budget does not end the chain: gaps
    // then stay at 0.6 until a chance draw fails or the consumable no longer applies.
    const float step = std::max(remainingTime * Platform::Random::Value() * 0.5f, 0.6f);
    remainingTime -= step;
    Apply(consumable);
    // Asked after the use, so the answer takes its effect into account. The null goes into the
    // caller's slot and releases the ready press.
    if (!CanApply(consumable)) return nullptr;
    return Schedule(elapsedTime + step, reapplyFunction);
}

void SetBreakBotController::OnSetReadyPressed(const SetReadyPressed& obj) {
    // This also filters out the bot's own press, which SetBotReady publishes as the same event
    // type.
    if (obj.PlayerId != 0 || settings == nullptr) return;
    // The budgets are replaced, not reduced, so later gaps follow the shorter or longer window of
    // the after-ready times whatever was spent before.
    staminaTimeRange =
        settings->ConsumeStaminaAfterPlayerReadyMaxTime() - settings->ConsumeStaminaAfterPlayerReadyMinTime();
    energyTimeRange =
        settings->ConsumeEnergyAfterPlayerReadyMaxTime() - settings->ConsumeEnergyAfterPlayerReadyMinTime();
    UpdateTimer(setReady, Platform::Random::Range(settings->SetReadyAfterPlayerReadyMinTime(),
                                                  settings->SetReadyAfterPlayerReadyMaxTime()));
    UpdateTimer(consumeDrink, Platform::Random::Range(settings->ConsumeStaminaAfterPlayerReadyMinTime(),
                                                      settings->ConsumeStaminaAfterPlayerReadyMaxTime()));
    UpdateTimer(consumeSnack, Platform::Random::Range(settings->ConsumeEnergyAfterPlayerReadyMinTime(),
                                                      settings->ConsumeEnergyAfterPlayerReadyMaxTime()));
}

void SetBreakBotController::UpdateTimer(const Action& scheduledAction, float newTime) const {
    if (scheduledAction == nullptr || scheduledAction->Completed) return;
    // At clock 10, a timer due at 25 has 15 seconds left, so a new time of 4 moves it to 14. One
    // due at 13 has only 3 left and stays.
    if (scheduledAction->GetRemainingTime(elapsedTime) < newTime) return;
    scheduledAction->SetTimeToExecute(elapsedTime + newTime);
}

void SetBreakBotController::SetBotReady() {
    // While a consumable is pending the check repeats every half second: a press due at 12.0 is
    // tried again at 12.5. UpdateTimer can move the ready timer but cannot get past this wait.
    if (consumeDrink != nullptr || consumeSnack != nullptr) {
        setReady = Schedule(elapsedTime + 0.5f, &SetBreakBotController::SetBotReady);
        return;
    }
    // The slot is already empty when the event goes out, and no new timer is made, so the bot
    // presses once per break.
    setReady = nullptr;
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{BotPlayerId});
}

}  // namespace Corvalis::Simulation
