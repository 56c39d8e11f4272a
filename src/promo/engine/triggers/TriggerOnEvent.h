#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "promo/engine/triggers/Trigger.h"

namespace Orvex::PromoSystem {

class TriggerOnEventConfig;

// Fires when its activation watcher completed maxCount times (0 or less
// counts as 1). The clock only dates the firings: the activation time is the
// latest clock value the trigger took, -1 when it took none since it was
// built or (soft-)reset.
class TriggerOnEvent final : public Trigger {
public:
    TriggerOnEvent();
    TriggerOnEvent(std::shared_ptr<TriggerOnEventConfig> config, TriggerCallback callback);
    // A trigger without an authored config (GenerateConfig).
    TriggerOnEvent(const std::string& triggerName, std::int32_t maxActivations,
                   const MultiTriggerEventInfo& activationEventInfo,
                   const std::vector<std::string>& onActivationEvents);

    // Builds a config at run time (its maxCount stays 0) and a new activation
    // watcher for it; the reset, enable and disable watchers stay as they are.
    void GenerateConfig(const std::string& triggerName, std::int32_t maxActivations,
                        const MultiTriggerEventInfo& activationEventInfo,
                        const std::vector<std::string>& onActivationEvents);

    [[nodiscard]] std::int64_t TimeOfNextActivation() const override { return -1; }
    void SetCurrentTimestamp(std::int64_t timestamp) override;
    void UpdateState() override;
    void ResetTrigger() override;
    void SoftResetTrigger() override;
    [[nodiscard]] bool CanActivate() const override;
    void Activate(std::int64_t timestamp) override;
    void SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                            TriggerCallback delegateMethod) override;

    [[nodiscard]] bool ReachedMaxCount() const;
    [[nodiscard]] std::int32_t GetCount() const noexcept { return Count; }

    // Stored state.
    std::unique_ptr<MultiTriggerEvent> activationEvent;
    std::int32_t Count = 0;

private:
    void OnActivationEvent(const std::string& evt);
    [[nodiscard]] std::int32_t MaxCount() const;
};

class TriggerOnEventConfig final : public TriggerConfig {
public:
    // Completions of the activation watcher needed per firing.
    std::int32_t maxCount = 1;
    MultiTriggerEventInfo activationEventConfig;

    [[nodiscard]] std::int32_t MaxCount() const noexcept { return maxCount; }
    void SetMaxCount(std::int32_t value) noexcept { maxCount = value; }
    [[nodiscard]] const MultiTriggerEventInfo& ActivationEventInfo() const noexcept {
        return activationEventConfig;
    }

    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
    // Raises maxCount below 2 to 1; an empty name list logs name + " must
    // define at least 1 activation event"; each empty name logs name +
    // " - element " + index + " in activation events is empty.".
    void OnValidate() override;
    // Adds "MaxCount" (32-bit integer) to the base's writable properties.
    [[nodiscard]] const DataAccessProperty* FindDataAccessProperty(
        std::string_view propertyName) const override;
};

}  // namespace Orvex::PromoSystem
