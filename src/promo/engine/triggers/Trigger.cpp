/*
 * Holds the state that all trigger kinds share (Enabled, activation count, clock) and the firing
 * sequence. EnableTrigger, DisableTrigger and SetEnableAndUpdate change Enabled and then go
 * through UpdateState, which sets the subscriptions of the three watchers; a watcher that
 * completes calls back into ResetTrigger, EnableTrigger or DisableTrigger. SetCurrentTimestamp
 * only stores the clock here, so a derived kind decides when its condition holds and calls
 * Activate.
 */
#include "promo/engine/triggers/Trigger.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "promo/engine/PromoEventDispatcher.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<std::string_view, 1> WillActivateKey{"WillActivate"};
constexpr std::array<std::string_view, 1> OnActivateEventsKey{"OnActivateEvents"};

}  // namespace

Trigger::Trigger() = default;

// Members initialise in declaration order, so the three watchers read config before Config takes
// it by move. The lambdas capture this, which holds because a trigger can be neither copied nor
// moved. A null config gives three empty watchers.
Trigger::Trigger(std::shared_ptr<TriggerConfig> config, TriggerCallback callback)
    : resetTriggerEvent(config ? config->ResetEventInfo : MultiTriggerEventInfo{},
                        [this](const std::string& evt) { ResetEvent(evt); }),
      enableTriggerEvent(config ? config->EnableEventInfo : MultiTriggerEventInfo{},
                         [this](const std::string& evt) { EnabledEvent(evt); }),
      disableTriggerEvent(config ? config->DisableEventInfo : MultiTriggerEventInfo{},
                          [this](const std::string& evt) { DisabledEvent(evt); }),
      Callback(std::move(callback)),
      Config(std::move(config)) {}

std::int32_t Trigger::MaxActivations() const noexcept { return Config ? Config->MaxActivations : 0; }
bool Trigger::ResetOnDisable() const noexcept { return Config && Config->ResetOnDisable; }

void Trigger::SetCurrentTimestamp(std::int64_t timestamp) {
    // A disabled or used-up trigger keeps its old clock value, and an equal or earlier time is
    // ignored.
    if (CanActivate() && timestamp > currentTimestamp) currentTimestamp = timestamp;
}

void Trigger::UpdateState() {
    if (Enabled) {
        resetTriggerEvent.SetEnabled(true);
        enableTriggerEvent.SetEnabled(true);
        disableTriggerEvent.SetEnabled(true);
        return;
    }
    // With ResetOnDisable the state is cleared once, below, so reset events are not needed while
    // disabled. The enable watcher stays subscribed, as it is the only watcher that can wake the
    // trigger.
    resetTriggerEvent.SetEnabled(!ResetOnDisable());
    enableTriggerEvent.SetEnabled(true);
    disableTriggerEvent.SetEnabled(false);
    if (ResetOnDisable()) ResetTrigger();
}

void Trigger::EnableTrigger() {
    if (Enabled) return;
    Enabled = true;
    UpdateState();
}

void Trigger::DisableTrigger() {
    // Without this check a second disable would run UpdateState again and, with ResetOnDisable,
    // reset the trigger again.
    if (!Enabled) return;
    Enabled = false;
    UpdateState();
}

void Trigger::SetEnableAndUpdate(bool value) {
    if (Enabled == value) return;
    Enabled = value;
    UpdateState();
}

bool Trigger::CanActivate() const {
    // With a maximum of 3, counts 0 to 2 pass and 3 does not; a maximum of 0 or less sets no
    // limit.
    return Enabled && (MaxActivations() <= 0 || NumActivations < MaxActivations());
}

// Looks at the count alone, so unlike CanActivate it does not depend on Enabled.
bool Trigger::ReachedMaxActivations() const {
    return MaxActivations() >= 1 && NumActivations >= MaxActivations();
}

void Trigger::Activate(std::int64_t timestamp) {
    // Runs before the check because it may rewrite willActivate. A swallowed firing counts
    // nothing, calls nobody and publishes nothing; it only soft-resets the trigger.
    if (Config) Config->ProcessDataAccesses(WillActivateKey);
    if (Config && !Config->willActivate) {
        SoftResetTrigger();
        return;
    }
    lastActivationTimestamp = timestamp;
    // Counted before the callback, so code running inside it already sees this firing. Without a
    // limit the count is left as it is.
    if (MaxActivations() > 0) ++NumActivations;
    if (Callback) {
        // The local copy keeps the callable alive until it returns, even if Callback is replaced
        // meanwhile.
        TriggerCallback callback = Callback;
        callback();
    }
    if (!Config) return;
    // Done after the callback and right before publishing, so the events published are the ones
    // the data accesses leave in place.
    Config->ProcessDataAccesses(OnActivateEventsKey);
    PromoEventDispatcher::PublishPromoEvents(Config->onActivateEvents);
}

void Trigger::ResetTrigger() {
    resetTriggerEvent.ResetTriggerEvents();
    enableTriggerEvent.ResetTriggerEvents();
    disableTriggerEvent.ResetTriggerEvents();
    NumActivations = 0;
    currentTimestamp = -1;
    lastActivationTimestamp = -1;
}

void Trigger::SoftResetTrigger() { currentTimestamp = -1; }

void Trigger::SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                 TriggerCallback delegateMethod) {
    if (Config) {
        Platform::Log::Warning("Trying to set state to a trigger that already has a valid Config");
        return;
    }
    RestoreAfterLoad(std::move(triggerConfig), std::move(delegateMethod));
}

// A null delegateMethod leaves the present Callback in place. Config is set before the watchers
// subscribe, so a handler they call finds it.
void Trigger::RestoreAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig, TriggerCallback delegateMethod) {
    Config = std::move(triggerConfig);
    if (delegateMethod) Callback = std::move(delegateMethod);
    resetTriggerEvent.SetConfigAfterLoad([this](const std::string& evt) { ResetEvent(evt); });
    enableTriggerEvent.SetConfigAfterLoad([this](const std::string& evt) { EnabledEvent(evt); });
    disableTriggerEvent.SetConfigAfterLoad([this](const std::string& evt) { DisabledEvent(evt); });
}

bool Trigger::RestoreAfterLoadThenCallback(std::shared_ptr<TriggerConfig> triggerConfig,
                                           TriggerCallback delegateMethod) {
    if (Config) {
        Platform::Log::Warning("Trying to set state to a trigger that already has a valid Config");
        return false;
    }
    RestoreAfterLoad(std::move(triggerConfig), nullptr);
    if (delegateMethod) Callback = std::move(delegateMethod);
    return true;
}

bool Trigger::Equals(const Trigger* other) const {
    return other != nullptr && other->Enabled == Enabled && other->currentTimestamp == currentTimestamp &&
           other->NumActivations == NumActivations &&
           other->lastActivationTimestamp == lastActivationTimestamp &&
           other->TimeOfNextActivation() == TimeOfNextActivation() && other->Config == Config;
}

// The three handlers ignore which event completed the watcher. They call virtual methods, so a
// derived kind's own reset also runs.
void Trigger::ResetEvent(const std::string&) { ResetTrigger(); }
void Trigger::EnabledEvent(const std::string&) { EnableTrigger(); }
void Trigger::DisabledEvent(const std::string&) { DisableTrigger(); }

}  // namespace Orvex::PromoSystem
