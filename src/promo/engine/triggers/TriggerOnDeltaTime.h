#pragma once

#include <cstdint>
#include <memory>

#include "promo/engine/triggers/Trigger.h"

namespace Orvex::PromoSystem {

class TriggerOnDeltaTimeConfig;

// Fires deltaTime seconds after the period started: the period starts at the
// first clock value the trigger sees after it was built, enabled after a
// reset, or soft-reset, and the next one starts where the last ended. The
// activation time recorded is the end of the period. Without
// allowTriggerMoreThanOnceOnUpdate, missed periods are caught up one per
// clock update; with it, one update fires every elapsed period, at most
// MaxActivationsPerUpdate of them: the rest stay due for the next updates,
// so a clock jump cannot stall a frame and no firing is lost. A firing loop
// stops early when the trigger was disabled or soft-reset by its own firing.
class TriggerOnDeltaTime final : public Trigger {
public:
    static constexpr std::int64_t MaxActivationsPerUpdate = 1000;

    TriggerOnDeltaTime() = default;
    TriggerOnDeltaTime(std::shared_ptr<TriggerOnDeltaTimeConfig> config, TriggerCallback callback);

    // -1 while not started; otherwise startTimestamp + deltaTime, or -1 when
    // that lies before currentTimestamp.
    [[nodiscard]] std::int64_t TimeOfNextActivation() const override;
    // -1 for a negative `timestamp`; otherwise initialTimestamp + deltaTime,
    // or -1 when that lies before `timestamp`.
    [[nodiscard]] std::int64_t TimeOfNextActivation(std::int64_t timestamp,
                                                    std::int64_t initialTimestamp) const;
    [[nodiscard]] std::int64_t TimeOfNextActivationFromTimestamp(std::int64_t timestamp,
                                                                 std::int64_t initialTimestamp) const;
    void SetCurrentTimestamp(std::int64_t timestamp) override;
    void ResetTrigger() override;
    void SoftResetTrigger() override;
    void SetConfigAfterLoad(std::shared_ptr<TriggerConfig> triggerConfig,
                            TriggerCallback delegateMethod) override;

    // Ends the current period and fires with its end as activation time.
    void UpdateTimestampAndActivate();

    // Stored state.
    std::int64_t startTimestamp = -1;
    // Copied from the config when built; a stored trigger keeps its own copy.
    std::int32_t deltaTime = 0;

private:
    [[nodiscard]] bool AllowTriggerMoreThanOnceOnUpdate() const;
};

class TriggerOnDeltaTimeConfig final : public TriggerConfig {
public:
    // Seconds between the start and the firing; less than 1 never fires.
    std::int32_t DeltaTime = 0;
    bool allowTriggerMoreThanOnceOnUpdate = false;

    [[nodiscard]] bool AllowTriggerMoreThanOnceOnUpdate() const noexcept {
        return allowTriggerMoreThanOnceOnUpdate;
    }

    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
    // DeltaTime below 1 logs name + " must define a deltaTime.".
    void OnValidate() override;
};

}  // namespace Orvex::PromoSystem
