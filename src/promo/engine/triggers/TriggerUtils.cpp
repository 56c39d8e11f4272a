/*
 * Forwards calls to triggers that may be null and tells trigger kinds apart at run time with
 * dynamic_cast, which gives null for a null trigger.
 */
#include "promo/engine/triggers/TriggerUtils.h"

#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"

namespace Orvex::PromoSystem {

void TriggerUtils::SetTimestamp(Trigger* trigger, std::int64_t timestamp) {
    if (trigger != nullptr) trigger->SetCurrentTimestamp(timestamp);
}

void TriggerUtils::SetEnabled(Trigger* trigger, bool enable) {
    if (trigger != nullptr) trigger->SetEnableAndUpdate(enable);
}

void TriggerUtils::Reset(Trigger* trigger) {
    if (trigger != nullptr) trigger->ResetTrigger();
}

// Recurring-date triggers derive from TriggerOnDateBase, so the first cast covers them.
bool TriggerUtils::IsTimeTrigger(const Trigger* trigger) {
    return dynamic_cast<const TriggerOnDateBase*>(trigger) != nullptr ||
           dynamic_cast<const TriggerOnDeltaTime*>(trigger) != nullptr;
}

bool TriggerUtils::IsNestedTrigger(const Trigger* trigger) {
    return dynamic_cast<const TriggerOnNestedTriggersBase*>(trigger) != nullptr;
}

std::int64_t TriggerUtils::GetLastActivationTimestamp(const Trigger* trigger, std::int64_t defaultTimestamp) {
    // A match on either test also proves the pointer is not null, so the call needs no check of
    // its own.
    if (IsTimeTrigger(trigger) || IsNestedTrigger(trigger)) return trigger->LastActivationTimestamp();
    return defaultTimestamp;
}

}  // namespace Orvex::PromoSystem
