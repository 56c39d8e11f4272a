#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "promo/engine/triggers/Trigger.h"

namespace Orvex::PromoSystem {

// Common base of the date kinds: fires when the clock reaches the cached due
// time (timeOfNextActivation), at most once per clock update, recording the
// due time as the activation time, then looks for the first due time after
// the present (missed ones are not replayed). When no configured time lies
// ahead the due time is -1, so the trigger fires at every clock update with
// activation time -1 for as long as it is enabled and below MaxActivations;
// owners disable a date trigger after it fired.
class TriggerOnDateBase : public Trigger {
public:
    [[nodiscard]] std::int64_t TimeOfNextActivation() const override { return timeOfNextActivation; }
    void SetCurrentTimestamp(std::int64_t timestamp) override;
    void ResetTrigger() override;
    void SoftResetTrigger() override;
    // Logs "Trying to set state to a trigger that already has a valid Config : "
    // for a trigger that has a config.
    void SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                            TriggerCallback delegateMethod) override;

    // The earliest firing time strictly after the given time, or -1.
    [[nodiscard]] virtual std::int64_t GetClosestActivationTimestamp(std::int64_t timestamp) const = 0;

    // Stored state.
    std::int64_t timeOfNextActivation = -1;

protected:
    TriggerOnDateBase() = default;
    TriggerOnDateBase(std::shared_ptr<TriggerConfig> config, TriggerCallback callback)
        : Trigger(std::move(config), std::move(callback)) {}
};

class TriggerOnDateConfig;

// Fires at listed absolute dates.
class TriggerOnDate final : public TriggerOnDateBase {
public:
    TriggerOnDate() = default;
    TriggerOnDate(std::shared_ptr<TriggerOnDateConfig> config, TriggerCallback callback);

    // The smallest configured date strictly greater than `timestamp`, or -1.
    [[nodiscard]] std::int64_t GetClosestActivationTimestamp(std::int64_t timestamp) const override;
};

class TriggerOnDateConfig final : public TriggerConfig {
public:
    // The firing dates in promotion-clock seconds, any order.
    std::vector<std::int64_t> ActivationDates;

    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
    // An empty ActivationDates logs name + " must define activation dates.".
    void OnValidate() override;
};

}  // namespace Orvex::PromoSystem
