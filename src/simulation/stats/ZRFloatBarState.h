#pragma once

#include "platform/util/EventSource.h"
#include "simulation/math/ZRFloat.h"

namespace BarSystem {

using Orvex::Tornel::Physics::ZRFloat;

// A fixed-point value between a minimum and a maximum, with listeners for its
// changes and for reaching either end. Events arise only through
// ZRFloatBarController::ChangeTo; creating the bar or writing Current directly
// stores the value as given (no clamp, no event).
//
// The bar has identity (the stamina and ability states share one bar across
// all frames of a match), so it cannot be copied. Handlers are called on the
// thread that changes the bar, the main thread; a subscription token may
// outlive the bar and then does nothing. Handlers that capture objects must
// be unsubscribed (their token dropped) before those objects go.
class ZRFloatBarState {
public:
    ZRFloatBarState(ZRFloat minimum, ZRFloat maximum, ZRFloat initialValue) noexcept
        : Current(initialValue), maximum_(maximum), minimum_(minimum) {}
    ZRFloatBarState(const ZRFloatBarState&) = delete;
    ZRFloatBarState& operator=(const ZRFloatBarState&) = delete;

    [[nodiscard]] ZRFloat Maximum() const noexcept { return maximum_; }
    [[nodiscard]] ZRFloat Minimum() const noexcept { return minimum_; }
    [[nodiscard]] bool IsMaximum() const noexcept { return Current == maximum_; }
    [[nodiscard]] bool IsMinimum() const noexcept { return Current == minimum_; }
    // Current ÷ Maximum (ZRFloat division): measured from zero, not from the
    // minimum, so a bar of 20 .. 100 at 60 reports 0.6.
    [[nodiscard]] ZRFloat NormalizedProgress() const noexcept { return Current / maximum_; }

    // (the bar, the value before the change).
    Platform::EventSource<ZRFloatBarState&, ZRFloat> OnChanged;
    Platform::EventSource<ZRFloatBarState&> OnMaximumReached;
    Platform::EventSource<ZRFloatBarState&> OnMinimumReached;

    ZRFloat Current;

private:
    ZRFloat maximum_;
    ZRFloat minimum_;
};

}  // namespace BarSystem
