/*
 * Measures periods of deltaTime seconds from startTimestamp and fires when the clock reaches their
 * end. SetCurrentTimestamp opens the first period, works out how many have elapsed and runs
 * UpdateTimestampAndActivate for one or several of them. A negative currentTimestamp marks a
 * trigger that has not started, which is the state both resets return to.
 */
#include "promo/engine/triggers/TriggerOnDeltaTime.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

// config is copied into the base, not moved, because deltaTime still reads it afterwards.
TriggerOnDeltaTime::TriggerOnDeltaTime(std::shared_ptr<TriggerOnDeltaTimeConfig> config,
                                       TriggerCallback callback)
    : Trigger(config, std::move(callback)), deltaTime(config ? config->DeltaTime : 0) {}

bool TriggerOnDeltaTime::AllowTriggerMoreThanOnceOnUpdate() const {
    const auto* config = dynamic_cast<const TriggerOnDeltaTimeConfig*>(Config.get());
    return config != nullptr && config->allowTriggerMoreThanOnceOnUpdate;
}

std::int64_t TriggerOnDeltaTime::TimeOfNextActivation() const {
    if (currentTimestamp < 0) return -1;
    const std::int64_t next = startTimestamp + deltaTime;
    // With start 100 and deltaTime 60 the result is 160 up to clock 160, and -1 from 161 on.
    return next < currentTimestamp ? -1 : next;
}

std::int64_t TriggerOnDeltaTime::TimeOfNextActivation(std::int64_t timestamp,
                                                      std::int64_t initialTimestamp) const {
    if (timestamp < 0) return -1;
    const std::int64_t next = initialTimestamp + deltaTime;
    return next < timestamp ? -1 : next;
}

std::int64_t TriggerOnDeltaTime::TimeOfNextActivationFromTimestamp(std::int64_t timestamp,
                                                                   std::int64_t initialTimestamp) const {
    return TimeOfNextActivation(timestamp, initialTimestamp);
}

void TriggerOnDeltaTime::SetCurrentTimestamp(std::int64_t timestamp) {
    // An equal timestamp passes, so periods still due can fire when the same clock value is fed
    // again.
    if (!Enabled || ReachedMaxActivations() || timestamp < currentTimestamp) return;
    // Must come before the clock is stored, since the negative value is what shows that no period
    // is open.
    if (currentTimestamp < 0) startTimestamp = timestamp;
    if (CanActivate() && timestamp > currentTimestamp) currentTimestamp = timestamp;
    // Also keeps the division below from dividing by zero.
    if (deltaTime < 1) return;
    if (currentTimestamp - startTimestamp < deltaTime) return;
    if (!AllowTriggerMoreThanOnceOnUpdate()) {
        UpdateTimestampAndActivate();
        return;
    }
    // With start 100, deltaTime 60 and clock 290, 190 / 60 gives 3 rounds, recorded as 160, 220
    // and 280; the remaining 10 seconds belong to the next period.
    const std::int64_t due = std::max<std::int64_t>(1, (currentTimestamp - startTimestamp) / deltaTime);
    const std::int64_t rounds = std::min(due, MaxActivationsPerUpdate);
    for (std::int64_t i = 0; i < rounds; ++i) {
        if (ReachedMaxActivations()) break;
        UpdateTimestampAndActivate();
        // After a soft reset startTimestamp is -1, so another round would fire with a time counted
        // from -1.
        if (!Enabled || currentTimestamp < 0) break;
    }
}

void TriggerOnDeltaTime::UpdateTimestampAndActivate() {
    // Advanced before the firing, because Activate may reset startTimestamp to -1 and adding to it
    // afterwards would spoil that mark.
    startTimestamp += deltaTime;
    Activate(startTimestamp);
}

void TriggerOnDeltaTime::ResetTrigger() {
    Trigger::ResetTrigger();
    startTimestamp = -1;
}

void TriggerOnDeltaTime::SoftResetTrigger() {
    currentTimestamp = -1;
    startTimestamp = -1;
}

void TriggerOnDeltaTime::SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                            TriggerCallback delegateMethod) {
    static_cast<void>(RestoreAfterLoadThenCallback(std::move(triggerConfig), std::move(delegateMethod)));
}

std::unique_ptr<Trigger> TriggerOnDeltaTimeConfig::InstantiateTrigger(TriggerCallback callback) {
    return std::make_unique<TriggerOnDeltaTime>(
        std::static_pointer_cast<TriggerOnDeltaTimeConfig>(shared_from_this()), std::move(callback));
}

void TriggerOnDeltaTimeConfig::OnValidate() {
    if (DeltaTime < 1) Platform::Log::Error(name + " must define a deltaTime.");
}

}  // namespace Orvex::PromoSystem
