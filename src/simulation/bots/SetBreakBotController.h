#pragma once

#include <memory>
#include <string>

#include "platform/util/EventSource.h"
#include "simulation/math/ScheduledAction.h"
#include "simulation/phases/ISetBreakContext.h"

namespace Consumables {
class IConsumableService;
}
namespace Corvalis::Configuration {
class SetBreakBotSetting;
}
namespace Events::Global::GlobalEvents {
struct SetReadyPressed;
}

namespace Corvalis::Simulation {

// The bot's side of one set break: it may use the stamina drink and the
// energy snack, each possibly several times, and presses its ready button
// after a random wait, hurrying up once the person has pressed theirs. The
// times come from row 0 of SetBreakBotSettings (seconds of the set-break
// clock), the chances from the bot's bots-settings row; every draw is the
// engine's random numbers. Consumables are applied to the bot (player 1) at
// once and cost nothing.
//
// Created by the set-break phase when a break starts, stepped with the
// phase's clock while it runs, and told to stop listening when the phase is
// left. Without its timing row the bot uses nothing and is ready at its first
// step. Main thread only.
class SetBreakBotController final : public ::Gameplay::Phases::ISetBreakBot {
public:
    static constexpr const char* StaminaDrink = "RareStaminaDrink";
    static constexpr const char* EnergySnack = "CommonEnergySnack";
    // The product id of a consumable product name: the ConsumablesInfo row of
    // that name, else the row of its effect ("stamina_boost" for the stamina
    // drink, "energy_boost" for the energy snack); empty when neither exists.
    [[nodiscard]] static std::string ProductIdOf(const std::string& productName);
    using Action = std::shared_ptr<Utility::ScheduledAction>;

    // Reads row 0 of the configuration service's SetBreakBotSettings.
    explicit SetBreakBotController(Consumables::IConsumableService& consumableService);
    SetBreakBotController(Consumables::IConsumableService& consumableService,
                          std::shared_ptr<const Configuration::SetBreakBotSetting> settings);
    ~SetBreakBotController() override;

    // elapsedTime becomes the phase's clock; then the snack, the drink and
    // the ready moment, each when scheduled, may fire.
    void Update(Orvex::Tornel::Physics::ZRFloat phaseTime) override;
    void StopListening() override { DisableListeners(); }
    void DisableListeners() { readySubscription.Reset(); }
    // The person's ready press (player 0) brings every timer forward.
    void OnSetReadyPressed(const Events::Global::GlobalEvents::SetReadyPressed& obj);

    void UseStaminaDrink();
    void UseEnergySnack();
    void SetBotReady();
    // 1 − the bot's stamina fraction + the row's consumeDrinkChanceOffset.
    [[nodiscard]] float GetConsumeDrinkChance() const;
    // Uses the consumable now and schedules reapplyFunction a random step
    // later, or nothing when the consumable can no longer apply.
    Action ApplyAndRescheduleConsumable(const std::string& consumable,
                                        void (SetBreakBotController::*reapplyFunction)(),
                                        float& remainingTime);
    // Brings the action forward to elapsedTime + newTime; never later.
    void UpdateTimer(const Action& scheduledAction, float newTime) const;

    [[nodiscard]] const Action& ConsumeDrink() const noexcept { return consumeDrink; }
    [[nodiscard]] const Action& ConsumeSnack() const noexcept { return consumeSnack; }
    [[nodiscard]] const Action& SetReady() const noexcept { return setReady; }

private:
    [[nodiscard]] Action Schedule(float time, void (SetBreakBotController::*function)());
    // The service's answers for a product name; a product it does not know
    // cannot be applied (with a warning).
    [[nodiscard]] bool CanApply(const std::string& consumable);
    void Apply(const std::string& consumable);
    static void Fire(const Action& action, float elapsedTime);

    Consumables::IConsumableService& consumableService;
    Action consumeSnack;
    Action consumeDrink;
    Action setReady;
    float staminaTimeRange = 0;
    float energyTimeRange = 0;
    float elapsedTime = 0;
    std::shared_ptr<const Configuration::SetBreakBotSetting> settings;
    Platform::Subscription readySubscription;
    std::string drinkId;
    std::string snackId;
};

}  // namespace Corvalis::Simulation
