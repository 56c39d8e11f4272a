#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "promo/engine/triggers/MultiTriggerEvent.h"
#include "promo/engine/triggers/TriggerConfig.h"

namespace Orvex::PromoSystem {

// The promotion engine's unit of timing: watches the promotion clock (whole
// seconds, -1 for none) and, by kind, named promotion events; when its
// condition holds it fires (Activate): records the activation, calls its
// owner back once and publishes its config's follow-up events.
//
// Every trigger also owns three watchers: reset, enable and disable events.
// A new trigger is disabled with its watchers off; the first UpdateState (the
// owner enabling it) subscribes them. A disabled trigger listens for its
// enable events and, unless ResetOnDisable, its reset events.
//
// Main thread only. Firings happen inside SetCurrentTimestamp or inside the
// synchronous delivery of a promotion event; the callback and the follow-up
// events may enable, disable, reset or fire other triggers. The owner must
// not destroy a trigger from inside its callback or a delivery it causes.
class Trigger {
public:
    virtual ~Trigger() = default;
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;

    // The time of the next firing known in advance, or -1.
    [[nodiscard]] virtual std::int64_t TimeOfNextActivation() const = 0;
    // Feeds the clock; the clock never moves a trigger back.
    virtual void SetCurrentTimestamp(std::int64_t timestamp);
    // Aligns the watchers' subscriptions with Enabled.
    virtual void UpdateState();
    virtual void EnableTrigger();
    virtual void DisableTrigger();
    // Full reset: received flags, count and times; Enabled stays.
    virtual void ResetTrigger();
    // Forgets the clock (and the kind's transient progress), keeps counts.
    virtual void SoftResetTrigger();
    [[nodiscard]] virtual bool CanActivate() const;
    virtual void Activate(std::int64_t timestamp);
    // After a load: attaches the config and callback again and subscribes the
    // watchers whose stored Enabled is true. A trigger that has a config
    // already logs "Trying to set state to a trigger that already has a valid
    // Config" and changes nothing.
    virtual void SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                    TriggerCallback delegateMethod);

    void SetEnableAndUpdate(bool value);
    [[nodiscard]] bool ReachedMaxActivations() const;
    // Same Enabled, currentTimestamp, NumActivations, lastActivationTimestamp,
    // TimeOfNextActivation() and the same config (by identity).
    [[nodiscard]] bool Equals(const Trigger* other) const;

    [[nodiscard]] const std::shared_ptr<TriggerConfig>& GetConfig() const noexcept { return Config; }
    [[nodiscard]] const TriggerCallback& GetCallback() const noexcept { return Callback; }
    [[nodiscard]] std::int64_t LastActivationTimestamp() const noexcept { return lastActivationTimestamp; }
    void SetLastActivationTimestamp(std::int64_t value) noexcept { lastActivationTimestamp = value; }
    [[nodiscard]] std::int32_t MaxActivations() const noexcept;

    // Stored state (the promotion records write and read these members; the
    // watchers' callbacks, Config and Callback are never stored).
    bool Enabled = false;
    std::int32_t NumActivations = 0;
    std::int64_t currentTimestamp = -1;
    std::int64_t lastActivationTimestamp = -1;
    // A second count that nothing sets or reads: 0 for triggers built here,
    // kept as loaded otherwise.
    std::int32_t numActivations = 0;
    MultiTriggerEvent resetTriggerEvent;
    MultiTriggerEvent enableTriggerEvent;
    MultiTriggerEvent disableTriggerEvent;

protected:
    // Without config and callback, with three empty watchers (a stored
    // trigger before SetConfigAfterLoad, or a trigger that builds its own config).
    Trigger();
    Trigger(std::shared_ptr<TriggerConfig> config, TriggerCallback callback);

    // The base part of SetConfigAfterLoad, after the already-configured
    // check: config, callback (when given) and the three watchers.
    void RestoreAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig, TriggerCallback delegateMethod);
    // SetConfigAfterLoad of the kinds that take the callback only once the
    // watchers are subscribed: the already-configured check (false, logged,
    // nothing changed), then RestoreAfterLoad without the callback, then the
    // callback when given (true).
    bool RestoreAfterLoadThenCallback(std::shared_ptr<TriggerConfig> triggerConfig,
                                      TriggerCallback delegateMethod);
    [[nodiscard]] bool ResetOnDisable() const noexcept;

    void ResetEvent(const std::string& evt);
    void EnabledEvent(const std::string& evt);
    void DisabledEvent(const std::string& evt);

    TriggerCallback Callback;
    std::shared_ptr<TriggerConfig> Config;
};

}  // namespace Orvex::PromoSystem
