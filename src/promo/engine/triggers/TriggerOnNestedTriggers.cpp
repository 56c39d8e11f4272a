/*
 * Runs composite triggers that own child triggers and fire when all, any one, or each in turn of
 * the children have fired. A child reports through its callback to ActivatedTrigger, which checks
 * the report, marks the child fired and switched off, and calls Activate once CanActivate holds.
 * Activate soft-resets the children, clears their flags and lets UpdateState choose who listens
 * next. The shared state is triggersStatus, whose positions match the config's child list.
 * Building takes two steps: the constructor creates the children, then BuildComposite runs
 * UpdateState on the finished object.
 */
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "promo/engine/triggers/TriggerUtils.h"

namespace Orvex::PromoSystem {

namespace {

std::string ConfigName(const std::shared_ptr<TriggerConfig>& config) {
    return config ? config->name : std::string();
}

// How many composites are being built, one inside the other (main thread only).
int buildDepth = 0;

}  // namespace

std::unique_ptr<Trigger> TriggerOnNestedTriggersConfig::InstantiateTrigger(TriggerCallback) {
    return nullptr;
}

TriggerOnNestedTriggersBase::TriggerOnNestedTriggersBase(
    std::shared_ptr<TriggerOnNestedTriggersConfig> config, TriggerCallback callback)
    : Trigger(config, std::move(callback)) {
    // Stands in for the child list of a null config, so children can bind by reference without a
    // copy in both cases.
    static const std::vector<std::shared_ptr<TriggerConfig>> none;
    const auto& children = config ? config->triggerConfigs : none;
    if (children.empty()) Platform::Log::Warning("NestedTrigger initialized without child triggers");
    GenerateTriggers(children);
}

// The callback holds a raw pointer to the composite and a position, not the child. The composite
// must therefore stay at its address while its children can call back, and children must keep
// their positions.
TriggerCallback TriggerOnNestedTriggersBase::ChildCallback(std::size_t index) {
    return [this, index] { ActivatedTrigger(index); };
}

void TriggerOnNestedTriggersBase::GenerateTriggers(
    const std::vector<std::shared_ptr<TriggerConfig>>& triggerConfigs) {
    triggersStatus.clear();
    triggersStatus.reserve(triggerConfigs.size());
    // The outermost composite sees depth 0. With a config that lists itself, the composites at
    // depths 0 to 31 build their children; the one at depth 32 gets only null slots, which ends
    // the recursion.
    const bool tooDeep = buildDepth >= MaxNestingDepth;
    if (tooDeep && !triggerConfigs.empty()) {
        Platform::Log::Error("NestedTrigger '" + ConfigName(Config) + "' nests deeper than " +
                             std::to_string(MaxNestingDepth) +
                             " composites; its child triggers are not built");
    }
    ++buildDepth;
    for (std::size_t i = 0; i < triggerConfigs.size(); ++i) {
        std::unique_ptr<Trigger> child =
            triggerConfigs[i] && !tooDeep ? triggerConfigs[i]->InstantiateTrigger(ChildCallback(i)) : nullptr;
        // A child that was not built still takes a slot. Skipping it would shift the later
        // children away from the index bound into their callbacks and from their place in the
        // config.
        triggersStatus.push_back(TriggerActivation{false, std::move(child)});
    }
    --buildDepth;
}

bool TriggerOnNestedTriggersBase::AcceptsReport(std::size_t triggerIndex, std::string_view typeName) {
    // The index is checked before the state, so a bad index is logged even when the composite is
    // disabled. Callers rely on this check, as MarkFired indexes without one.
    if (triggerIndex >= triggersStatus.size()) {
        Platform::Log::Error(
            std::string(typeName) + " : NestedTriggersOutOfBoundsAccess - Trigger with name '" +
            ConfigName(Config) +
            "' Trying to respond to a trigger activation that doesn't have a valid index ( " +
            std::to_string(triggerIndex) + " > " + std::to_string(triggersStatus.size()) + " )");
        return false;
    }
    return Enabled && !ReachedMaxActivations();
}

void TriggerOnNestedTriggersBase::MarkFired(std::size_t triggerIndex) {
    TriggerActivation& status = triggersStatus[triggerIndex];
    status.Activated = true;
    // A time or composite child supplies its own last activation time. For other kinds, such as an
    // event trigger, currentTimestamp is passed as the default and comes back unchanged.
    currentTimestamp = TriggerUtils::GetLastActivationTimestamp(status.Trigger.get(), currentTimestamp);
    TriggerUtils::SetEnabled(status.Trigger.get(), false);
}

// A null slot counts like the others: while its flag is false, the result is false.
bool TriggerOnNestedTriggersBase::AllChildrenFired() const {
    return std::all_of(triggersStatus.begin(), triggersStatus.end(),
                       [](const TriggerActivation& status) { return status.Activated; });
}

void TriggerOnNestedTriggersBase::Activate(std::int64_t timestamp) {
    Trigger::Activate(timestamp);
    for (TriggerActivation& status : triggersStatus) {
        if (status.Trigger) status.Trigger->SoftResetTrigger();
        status.Activated = false;
    }
    // Has to follow the loop: UpdateState picks the listening children by their Activated flags,
    // so run earlier it would leave the children that just fired switched off.
    UpdateState();
}

void TriggerOnNestedTriggersBase::ResetTrigger() {
    Trigger::ResetTrigger();
    ResetTrigger(false);
}

void TriggerOnNestedTriggersBase::SoftResetTrigger() {
    // With -1 the next clock value of 0 or more passes the greater-than test in
    // SetCurrentTimestamp. It is set before the children are reset because UpdateState hands it on
    // to those it switches on.
    currentTimestamp = -1;
    ResetTrigger(true);
}

void TriggerOnNestedTriggersBase::ResetTrigger(bool softReset) {
    for (TriggerActivation& status : triggersStatus) {
        if (status.Trigger) {
            if (softReset) {
                status.Trigger->SoftResetTrigger();
            } else {
                status.Trigger->ResetTrigger();
            }
        }
        status.Activated = false;
    }
    if (Enabled) UpdateState();
}

void TriggerOnNestedTriggersBase::SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                                                     TriggerCallback delegateMethod) {
    if (Config) {
        Platform::Log::Warning("Trying to set state to a trigger that already has a valid Config");
        return;
    }
    const auto* nested = dynamic_cast<const TriggerOnNestedTriggersConfig*>(triggerConfig.get());
    if (nested != nullptr && triggersStatus.size() > nested->triggerConfigs.size()) {
        Platform::Log::Warning("NestedTrigger '" + nested->name + "' was stored with " +
                               std::to_string(triggersStatus.size()) + " child triggers but its config has " +
                               std::to_string(nested->triggerConfigs.size()) +
                               "; the extra ones are dropped");
        // With 3 stored children and 2 in the config, the third is destroyed here. The loop below
        // needs this, since it reads the config's list at every stored position.
        triggersStatus.resize(nested->triggerConfigs.size());
    }
    for (std::size_t i = 0; i < triggersStatus.size(); ++i) {
        // A config that is not a composite config leaves nested null, and each child is then given
        // a null config.
        std::shared_ptr<TriggerConfig> childConfig = nested != nullptr ? nested->triggerConfigs[i] : nullptr;
        if (triggersStatus[i].Trigger)
            triggersStatus[i].Trigger->SetConfigAfterLoad(childConfig, ChildCallback(i));
    }
    // Comes after the loop because nested points into the object triggerConfig holds, which is
    // moved away here. A null delegateMethod leaves Callback as RestoreAfterLoad set it.
    RestoreAfterLoad(std::move(triggerConfig), nullptr);
    if (delegateMethod) Callback = std::move(delegateMethod);
}

void TriggerOnNestedOrAndTriggersBase::SetCurrentTimestamp(std::int64_t timestamp) {
    if (!Enabled || ReachedMaxActivations()) return;
    // A child may fire inside this call and, through ActivatedTrigger, start a new cycle that
    // clears the flags. The flag is therefore read afresh for each position.
    for (std::size_t i = 0; i < triggersStatus.size(); ++i) {
        if (!triggersStatus[i].Activated)
            TriggerUtils::SetTimestamp(triggersStatus[i].Trigger.get(), timestamp);
    }
    // The clock only moves forward here: after 100, a value of 90 still reaches the children but
    // leaves currentTimestamp at 100.
    if (timestamp > currentTimestamp) currentTimestamp = timestamp;
}

void TriggerOnNestedOrAndTriggersBase::UpdateState() {
    for (std::size_t i = 0; i < triggersStatus.size(); ++i) {
        Trigger* child = triggersStatus[i].Trigger.get();
        if (Enabled && !triggersStatus[i].Activated) {
            // Enabling comes before the clock value because a disabled composite child returns
            // early from SetCurrentTimestamp and would miss it.
            TriggerUtils::SetEnabled(child, true);
            TriggerUtils::SetTimestamp(child, currentTimestamp);
        } else {
            TriggerUtils::SetEnabled(child, false);
        }
    }
    Trigger::UpdateState();
}

// With two children in an and composite, the first report gives the flags true, false and nothing
// more happens; the second completes them and fires. An or composite fires on the first report.
void TriggerOnNestedOrAndTriggersBase::ActivatedTrigger(std::size_t triggerIndex) {
    if (!AcceptsReport(triggerIndex, FullTypeName())) return;
    MarkFired(triggerIndex);
    if (CanActivate()) Activate(currentTimestamp);
}

bool TriggerOnNestedAndTriggers::CanActivate() const { return AllChildrenFired(); }

// One flag is enough. Activate then soft-resets the other children too, so they also start the new
// cycle afresh.
bool TriggerOnNestedOrTriggers::CanActivate() const {
    return std::any_of(triggersStatus.begin(), triggersStatus.end(),
                       [](const TriggerActivation& status) { return status.Activated; });
}

std::int64_t TriggerOnNestedSequencedTriggers::TimeOfNextActivation() const {
    const std::size_t count = triggersStatus.size();
    if (count == 0) return -1;
    // Steps fire in order, so the flag of the last step but one stands for all earlier ones. With
    // three children, flags true, true, false ask the last child, while true, false, false give
    // -1. Testing for one child first keeps count - 2 from wrapping below zero.
    if (count == 1 || triggersStatus[count - 2].Activated) {
        const Trigger* last = triggersStatus[count - 1].Trigger.get();
        return last != nullptr ? last->TimeOfNextActivation() : -1;
    }
    return -1;
}

void TriggerOnNestedSequencedTriggers::SetCurrentTimestamp(std::int64_t timestamp) {
    if (!Enabled || ReachedMaxActivations()) return;
    // Fired and waiting steps get the value too; a composite step ignores it while disabled. If a
    // step fires inside the loop, its successor is switched on and receives this same value later
    // in the same pass.
    for (std::size_t i = 0; i < triggersStatus.size(); ++i)
        TriggerUtils::SetTimestamp(triggersStatus[i].Trigger.get(), timestamp);
    if (timestamp > currentTimestamp) currentTimestamp = timestamp;
}

void TriggerOnNestedSequencedTriggers::UpdateState() {
    bool stepFound = false;
    for (std::size_t i = 0; i < triggersStatus.size(); ++i) {
        Trigger* child = triggersStatus[i].Trigger.get();
        // Only the first unfired child passes this test. With flags true, false, false, child 1 is
        // switched on and children 0 and 2 are switched off.
        if (Enabled && !stepFound && !triggersStatus[i].Activated) {
            stepFound = true;
            TriggerUtils::SetEnabled(child, true);
            TriggerUtils::SetTimestamp(child, currentTimestamp);
        } else {
            TriggerUtils::SetEnabled(child, false);
        }
    }
    Trigger::UpdateState();
}

bool TriggerOnNestedSequencedTriggers::CanActivate() const { return AllChildrenFired(); }

void TriggerOnNestedSequencedTriggers::ActivatedTrigger(std::size_t triggerIndex) {
    if (!AcceptsReport(triggerIndex, "TriggerOnNestedSequencedTriggers")) return;
    MarkFired(triggerIndex);
    // An earlier step only hands over to its successor. The composite itself can fire on a report
    // from the last step alone, and only if every flag is set.
    if (triggerIndex + 1 < triggersStatus.size()) {
        TriggerUtils::SetEnabled(triggersStatus[triggerIndex + 1].Trigger.get(), true);
        return;
    }
    if (CanActivate()) Activate(currentTimestamp);
}

namespace {

// UpdateState runs here because a virtual call made in the base constructor would not reach the
// override of Kind. The config must already be owned by a shared_ptr, or shared_from_this throws.
// The cast holds because the callers are configs derived from TriggerOnNestedTriggersConfig.
template <class Kind>
std::unique_ptr<Trigger> BuildComposite(TriggerConfig& config, TriggerCallback callback) {
    auto trigger = std::make_unique<Kind>(
        std::static_pointer_cast<TriggerOnNestedTriggersConfig>(config.shared_from_this()),
        std::move(callback));
    trigger->UpdateState();
    return trigger;
}

}  // namespace

std::unique_ptr<Trigger> TriggerOnNestedAndTriggersConfig::InstantiateTrigger(TriggerCallback callback) {
    return BuildComposite<TriggerOnNestedAndTriggers>(*this, std::move(callback));
}

std::unique_ptr<Trigger> TriggerOnNestedOrTriggersConfig::InstantiateTrigger(TriggerCallback callback) {
    return BuildComposite<TriggerOnNestedOrTriggers>(*this, std::move(callback));
}

std::unique_ptr<Trigger> TriggerOnNestedSequencedTriggersConfig::InstantiateTrigger(
    TriggerCallback callback) {
    return BuildComposite<TriggerOnNestedSequencedTriggers>(*this, std::move(callback));
}

}  // namespace Orvex::PromoSystem
