#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "promo/engine/triggers/Trigger.h"

namespace Orvex::PromoSystem {

// A child of a composite and whether it fired since the composite last fired
// or was reset.
struct TriggerActivation {
    bool Activated = false;
    std::unique_ptr<::Orvex::PromoSystem::Trigger> Trigger;
};

// The children of a composite, in order.
class TriggerOnNestedTriggersConfig : public TriggerConfig {
public:
    std::vector<std::shared_ptr<TriggerConfig>> triggerConfigs;

    [[nodiscard]] const std::vector<std::shared_ptr<TriggerConfig>>& TriggerConfigs() const noexcept {
        return triggerConfigs;
    }
    // Builds nothing: only the concrete composite configs build triggers.
    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;

protected:
    TriggerOnNestedTriggersConfig() = default;
};

// Common base of the composites: owns one child per child config, each
// child's callback bound to the composite and the child's index. A firing of
// the composite soft-resets the children and starts a new cycle.
class TriggerOnNestedTriggersBase : public Trigger {
public:
    // Composites nest at most this deep; a deeper child (a config that lists
    // itself, directly or further down) is not built and is logged.
    static constexpr int MaxNestingDepth = 32;

    [[nodiscard]] std::int64_t TimeOfNextActivation() const override { return -1; }
    void ResetTrigger() override;
    void SoftResetTrigger() override;
    void Activate(std::int64_t timestamp) override;
    // Restores each stored child against the config's child at the same
    // position. Stored children beyond the config's count cannot be paired:
    // they are dropped with a warning.
    void SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                            TriggerCallback delegateMethod) override;

    // Called by child `triggerIndex` when it fires.
    virtual void ActivatedTrigger(std::size_t triggerIndex) = 0;

    // Every child soft- or fully reset and marked not fired; then, when
    // enabled, UpdateState.
    void ResetTrigger(bool softReset);

    // Stored state.
    std::vector<TriggerActivation> triggersStatus;

protected:
    TriggerOnNestedTriggersBase() = default;
    // Builds the children (logs "NestedTrigger initialized without child
    // triggers" for none). The config's InstantiateTrigger then runs the
    // kind's UpdateState, which needs the complete object.
    TriggerOnNestedTriggersBase(std::shared_ptr<TriggerOnNestedTriggersConfig> config,
                                TriggerCallback callback);

    void GenerateTriggers(const std::vector<std::shared_ptr<TriggerConfig>>& triggerConfigs);
    [[nodiscard]] TriggerCallback ChildCallback(std::size_t index);
    // Checks the index and the composite's state; false when the report is ignored.
    [[nodiscard]] bool AcceptsReport(std::size_t triggerIndex, std::string_view typeName);
    // Marks the child fired, dates the composite by it and switches it off.
    void MarkFired(std::size_t triggerIndex);
    [[nodiscard]] bool AllChildrenFired() const;
};

// Base of the and and or composites: every child that has not fired listens
// at the same time.
class TriggerOnNestedOrAndTriggersBase : public TriggerOnNestedTriggersBase {
public:
    void SetCurrentTimestamp(std::int64_t timestamp) override;
    void UpdateState() override;
    void ActivatedTrigger(std::size_t triggerIndex) override;

protected:
    using TriggerOnNestedTriggersBase::TriggerOnNestedTriggersBase;
    [[nodiscard]] virtual std::string_view FullTypeName() const = 0;
};

// Fires when every child fired (in any order).
class TriggerOnNestedAndTriggers final : public TriggerOnNestedOrAndTriggersBase {
public:
    TriggerOnNestedAndTriggers() = default;
    TriggerOnNestedAndTriggers(std::shared_ptr<TriggerOnNestedTriggersConfig> config,
                               TriggerCallback callback)
        : TriggerOnNestedOrAndTriggersBase(std::move(config), std::move(callback)) {}
    // Every child fired (true without children).
    [[nodiscard]] bool CanActivate() const override;

protected:
    [[nodiscard]] std::string_view FullTypeName() const override {
        return "Orvex.PromoSystem.TriggerOnNestedAndTriggers";
    }
};

// Fires when any child fired.
class TriggerOnNestedOrTriggers final : public TriggerOnNestedOrAndTriggersBase {
public:
    TriggerOnNestedOrTriggers() = default;
    TriggerOnNestedOrTriggers(std::shared_ptr<TriggerOnNestedTriggersConfig> config, TriggerCallback callback)
        : TriggerOnNestedOrAndTriggersBase(std::move(config), std::move(callback)) {}
    // At least one child fired (false without children).
    [[nodiscard]] bool CanActivate() const override;

protected:
    [[nodiscard]] std::string_view FullTypeName() const override {
        return "Orvex.PromoSystem.TriggerOnNestedOrTriggers";
    }
};

// Fires when the children fired one after another in their order: exactly
// one child, the current step, listens at a time; the next step is switched
// on when the previous one fired and takes the clock from the next update.
class TriggerOnNestedSequencedTriggers final : public TriggerOnNestedTriggersBase {
public:
    TriggerOnNestedSequencedTriggers() = default;
    TriggerOnNestedSequencedTriggers(std::shared_ptr<TriggerOnNestedTriggersConfig> config,
                                     TriggerCallback callback)
        : TriggerOnNestedTriggersBase(std::move(config), std::move(callback)) {}

    // The last step's next time once every earlier step fired (or with one
    // child), else -1.
    [[nodiscard]] std::int64_t TimeOfNextActivation() const override;
    void SetCurrentTimestamp(std::int64_t timestamp) override;
    void UpdateState() override;
    [[nodiscard]] bool CanActivate() const override;
    void ActivatedTrigger(std::size_t triggerIndex) override;
};

class TriggerOnNestedAndTriggersConfig final : public TriggerOnNestedTriggersConfig {
public:
    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
};

class TriggerOnNestedOrTriggersConfig final : public TriggerOnNestedTriggersConfig {
public:
    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
};

class TriggerOnNestedSequencedTriggersConfig final : public TriggerOnNestedTriggersConfig {
public:
    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
};

}  // namespace Orvex::PromoSystem
