#pragma once

#include <cstdint>

namespace Orvex::PromoSystem {

class Trigger;

// Helpers over a trigger that may be absent (null): they then do nothing.
class TriggerUtils {
public:
    TriggerUtils() = delete;

    static void SetTimestamp(Trigger* trigger, std::int64_t timestamp);
    static void SetEnabled(Trigger* trigger, bool enable);
    static void Reset(Trigger* trigger);
    // Date, recurring-date and delta-time triggers.
    [[nodiscard]] static bool IsTimeTrigger(const Trigger* trigger);
    // The composites.
    [[nodiscard]] static bool IsNestedTrigger(const Trigger* trigger);
    // The last activation time of a time or composite trigger; the default for
    // every other kind and for none. Owners date state changes with it.
    [[nodiscard]] static std::int64_t GetLastActivationTimestamp(const Trigger* trigger,
                                                                 std::int64_t defaultTimestamp);
};

}  // namespace Orvex::PromoSystem
