#pragma once

#include "simulation/stats/ZRFloatBarState.h"

namespace BarSystem {

// The operations that change a bar. Stateless; main thread.
class ZRFloatBarController {
public:
    ZRFloatBarController() = delete;

    // Clamps value into the bar's bounds. When it differs from Current:
    // stores it, raises OnChanged(bar, previous), then OnMaximumReached when
    // the bar is at its maximum and OnMinimumReached when at its minimum, each
    // tested after the change handlers ran (a handler that changes the bar
    // again runs its own full sequence first). An unchanged value raises nothing.
    static void ChangeTo(ZRFloatBarState& bar, ZRFloat value);
    // delta + Current with wrapping raw addition; an overflowing sum is
    // replaced by Maximum (for a positive delta) or -Maximum (negative); then
    // ChangeTo.
    static void Add(ZRFloatBarState& bar, ZRFloat delta);
    // Add(bar, -delta).
    static void Remove(ZRFloatBarState& bar, ZRFloat delta);
    // True when current has the sign of delta and result does not (signs as
    // ZRFloat::Sign: -1, 0 or 1).
    [[nodiscard]] static bool CheckAdditionOverflow(ZRFloat delta, ZRFloat current, ZRFloat result) noexcept;
};

}  // namespace BarSystem
