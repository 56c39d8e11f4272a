/*
 * Fires after its activation watcher has completed a set number of times. Each completion reaches
 * OnActivationEvent, which raises Count and activates once CanActivate finds both the count and
 * the activation limit satisfied. The clock never causes a firing here; it only supplies the
 * activation time. UpdateState switches the activation watcher together with the three watchers of
 * the base.
 */
#include "promo/engine/triggers/TriggerOnEvent.h"

#include <array>
#include <utility>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

TriggerOnEvent::TriggerOnEvent() : activationEvent(std::make_unique<MultiTriggerEvent>()) {}

TriggerOnEvent::TriggerOnEvent(std::shared_ptr<TriggerOnEventConfig> config, TriggerCallback callback)
    : Trigger(config, std::move(callback)),
      activationEvent(std::make_unique<MultiTriggerEvent>(
          config ? config->activationEventConfig : MultiTriggerEventInfo{},
          [this](const std::string& evt) { OnActivationEvent(evt); })) {}

// Delegates to the default constructor first, then builds a config of its own, so no shared asset
// is involved. No callback is set.
TriggerOnEvent::TriggerOnEvent(const std::string& triggerName, std::int32_t maxActivations,
                               const MultiTriggerEventInfo& activationEventInfo,
                               const std::vector<std::string>& onActivationEvents)
    : TriggerOnEvent() {
    GenerateConfig(triggerName, maxActivations, activationEventInfo, onActivationEvents);
}

void TriggerOnEvent::GenerateConfig(const std::string& triggerName, std::int32_t maxActivations,
                                    const MultiTriggerEventInfo& activationEventInfo,
                                    const std::vector<std::string>& onActivationEvents) {
    auto config = std::make_shared<TriggerOnEventConfig>();
    config->name = triggerName;
    config->MaxActivations = maxActivations;
    config->onActivateEvents = onActivationEvents;
    config->activationEventConfig = activationEventInfo;
    // MaxCount reads 0 as 1, so a single completion of the watcher is enough to fire.
    config->maxCount = 0;
    // Replacing the watcher destroys the previous one, which ends its subscriptions. The reset,
    // enable and disable watchers are not changed here.
    activationEvent = std::make_unique<MultiTriggerEvent>(
        activationEventInfo, [this](const std::string& evt) { OnActivationEvent(evt); });
    Config = std::move(config);
}

// The effective count is at least 1: a stored 0 or 1 gives 1 and 3 gives 3. A missing config also
// gives 1.
std::int32_t TriggerOnEvent::MaxCount() const {
    const auto* config = dynamic_cast<const TriggerOnEventConfig*>(Config.get());
    return config != nullptr && config->maxCount > 1 ? config->maxCount : 1;
}

bool TriggerOnEvent::ReachedMaxCount() const { return Count >= MaxCount(); }

void TriggerOnEvent::SetCurrentTimestamp(std::int64_t timestamp) {
    // Does not use CanActivate, which here also demands the full count; the clock has to advance
    // while completions are still being gathered.
    if (Enabled && !ReachedMaxActivations() && timestamp > currentTimestamp) currentTimestamp = timestamp;
}

void TriggerOnEvent::UpdateState() {
    // Set before the base call, which may end in ResetTrigger; that reset then clears Count and
    // the watcher's flags with the subscriptions already removed.
    if (activationEvent) activationEvent->SetEnabled(Enabled);
    Trigger::UpdateState();
}

void TriggerOnEvent::OnActivationEvent(const std::string&) {
    // Counts completions of the watcher, not single events: with two awaited names that must both
    // arrive and a maxCount of 3, each name has to arrive in three cycles.
    ++Count;
    if (CanActivate()) Activate(currentTimestamp);
}

bool TriggerOnEvent::CanActivate() const {
    return ReachedMaxCount() && Enabled && (MaxActivations() <= 0 || NumActivations < MaxActivations());
}

void TriggerOnEvent::Activate(std::int64_t timestamp) {
    // Cleared before the firing, so a completion caused by the callback starts a new count. With
    // maxCount 3, a leftover 3 would become 4 and fire again at once.
    Count = 0;
    Trigger::Activate(timestamp);
}

void TriggerOnEvent::ResetTrigger() {
    Trigger::ResetTrigger();
    if (activationEvent) activationEvent->ResetTriggerEvents();
    Count = 0;
}

// Drops the completions counted so far but keeps the watcher's arrival flags, which only the full
// reset clears.
void TriggerOnEvent::SoftResetTrigger() {
    currentTimestamp = -1;
    Count = 0;
}

void TriggerOnEvent::SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                        TriggerCallback delegateMethod) {
    // False means the trigger already had a config; the activation watcher must then stay as it
    // is.
    if (!RestoreAfterLoadThenCallback(std::move(triggerConfig), std::move(delegateMethod))) return;
    if (!activationEvent) activationEvent = std::make_unique<MultiTriggerEvent>();
    // Comes last, so the config and callback are in place before this watcher can deliver an
    // event.
    activationEvent->SetConfigAfterLoad([this](const std::string& evt) { OnActivationEvent(evt); });
}

namespace {

DataAccessWriteResult SetMaxCount(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = dynamic_cast<TriggerOnEventConfig*>(&target);
    return config != nullptr ? SetInt32(config->maxCount, value) : DataAccessWriteResult::WrongKind;
}

constexpr std::array<DataAccessProperty, 1> EventProperties{{{"MaxCount", SetMaxCount}}};

}  // namespace

std::unique_ptr<Trigger> TriggerOnEventConfig::InstantiateTrigger(TriggerCallback callback) {
    return std::make_unique<TriggerOnEvent>(
        std::static_pointer_cast<TriggerOnEventConfig>(shared_from_this()), std::move(callback));
}

void TriggerOnEventConfig::OnValidate() {
    // Validation also changes the config: any value below 2 is stored as 1.
    if (maxCount < 2) maxCount = 1;
    if (activationEventConfig.EventsNames.empty()) {
        Platform::Log::Error(name + " must define at least 1 activation event");
        return;
    }
    for (std::size_t i = 0; i < activationEventConfig.EventsNames.size(); ++i) {
        if (activationEventConfig.EventsNames[i].empty())
            Platform::Log::Error(name + " - element " + std::to_string(i) +
                                 " in activation events is empty.");
    }
}

const DataAccessProperty* TriggerOnEventConfig::FindDataAccessProperty(std::string_view propertyName) const {
    // The kind's own property is tried first; other names fall through to the base, which keeps
    // WillActivate and OnActivateEvents writable.
    if (const DataAccessProperty* own = FindIn(EventProperties, propertyName)) return own;
    return TriggerConfig::FindDataAccessProperty(propertyName);
}

}  // namespace Orvex::PromoSystem
