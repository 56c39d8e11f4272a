#include "simulation/stats/ZRFloatBarController.h"

namespace BarSystem {

void ZRFloatBarController::ChangeTo(ZRFloatBarState& bar, ZRFloat value) {
    value = ZRFloat::Clamp(value, bar.Minimum(), bar.Maximum());
    if (value == bar.Current) return;
    const ZRFloat previous = bar.Current;
    bar.Current = value;
    bar.OnChanged.Raise(bar, previous);
    if (bar.IsMaximum()) bar.OnMaximumReached.Raise(bar);
    if (bar.IsMinimum()) bar.OnMinimumReached.Raise(bar);
}

void ZRFloatBarController::Add(ZRFloatBarState& bar, ZRFloat delta) {
    ZRFloat result = delta + bar.Current;
    if (CheckAdditionOverflow(delta, bar.Current, result)) {
        // Maximum × Sign(delta), taken without the product: for a maximum of
        // 2^35 or more the fixed-point product itself would wrap and land
        // anywhere instead of at the end.
        result = delta > 0 ? bar.Maximum() : -bar.Maximum();
    }
    ChangeTo(bar, result);
}

void ZRFloatBarController::Remove(ZRFloatBarState& bar, ZRFloat delta) { Add(bar, -delta); }

bool ZRFloatBarController::CheckAdditionOverflow(ZRFloat delta, ZRFloat current, ZRFloat result) noexcept {
    const ZRFloat sign = ZRFloat::Sign(delta);
    return ZRFloat::Sign(current) == sign && ZRFloat::Sign(result) != sign;
}

}  // namespace BarSystem
