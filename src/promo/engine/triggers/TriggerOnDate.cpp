/*
 * Fires date triggers from the clock. SetCurrentTimestamp caches the next due time, compares it
 * with the clock, activates and looks up the following one through GetClosestActivationTimestamp,
 * which each date kind supplies. Both resets drop the cached time together with the clock.
 */
#include "promo/engine/triggers/TriggerOnDate.h"

#include <utility>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

void TriggerOnDateBase::SetCurrentTimestamp(std::int64_t timestamp) {
    if (!Enabled || ReachedMaxActivations()) return;
    if (CanActivate() && timestamp > currentTimestamp) currentTimestamp = timestamp;
    // Looked up from the clock just stored, so dates already past at the first update are not
    // considered.
    if (timeOfNextActivation == -1) timeOfNextActivation = GetClosestActivationTimestamp(currentTimestamp);
    if (timeOfNextActivation > currentTimestamp) return;
    Activate(timeOfNextActivation);
    // With dates 100, 200 and 300, a due time of 100 and a clock jumping to 210, one firing
    // records 100 and the next due time is 300. If the firing reset the trigger, the clock is -1
    // and the lookup waits for the next update.
    if (currentTimestamp != -1) timeOfNextActivation = GetClosestActivationTimestamp(currentTimestamp);
}

void TriggerOnDateBase::ResetTrigger() {
    Trigger::ResetTrigger();
    timeOfNextActivation = -1;
}

void TriggerOnDateBase::SoftResetTrigger() {
    currentTimestamp = -1;
    timeOfNextActivation = -1;
}

void TriggerOnDateBase::SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                           TriggerCallback delegateMethod) {
    if (Config) {
        Platform::Log::Warning("Trying to set state to a trigger that already has a valid Config : ");
        return;
    }
    RestoreAfterLoad(std::move(triggerConfig), nullptr);
    if (delegateMethod) Callback = std::move(delegateMethod);
}

TriggerOnDate::TriggerOnDate(std::shared_ptr<TriggerOnDateConfig> config, TriggerCallback callback)
    : TriggerOnDateBase(std::move(config), std::move(callback)) {}

std::int64_t TriggerOnDate::GetClosestActivationTimestamp(std::int64_t timestamp) const {
    const auto* config = dynamic_cast<const TriggerOnDateConfig*>(Config.get());
    if (config == nullptr) return -1;
    bool found = false;
    std::int64_t closest = -1;
    // The list need not be sorted: for 300, 100, 200 and timestamp 100 the scan takes 300, skips
    // 100 and ends with 200.
    for (const std::int64_t date : config->ActivationDates) {
        if (date > timestamp && (!found || date < closest)) {
            closest = date;
            found = true;
        }
    }
    return closest;
}

std::unique_ptr<Trigger> TriggerOnDateConfig::InstantiateTrigger(TriggerCallback callback) {
    return std::make_unique<TriggerOnDate>(std::static_pointer_cast<TriggerOnDateConfig>(shared_from_this()),
                                           std::move(callback));
}

void TriggerOnDateConfig::OnValidate() {
    if (ActivationDates.empty()) Platform::Log::Error(name + " must define activation dates.");
}

}  // namespace Orvex::PromoSystem
