/*
 * Steps through index tuples like an odometer whose first digit turns fastest.
 */
#include "promo/engine/simulation/ArrayExtensions.h"

namespace Orvex::PromoSystem {

ArrayTraverse::ArrayTraverse(const std::vector<std::size_t>& lengths) : Position(lengths.size(), 0) {
    maxLengths.reserve(lengths.size());
    for (std::size_t length : lengths) maxLengths.push_back(static_cast<std::int64_t>(length) - 1);
}

bool ArrayTraverse::Step() {
    for (std::size_t i = 0; i < Position.size(); ++i) {
        if (Position[i] < maxLengths[i]) {
            ++Position[i];
            // Earlier indices are all at their bounds here, so they wrap: lengths 2 and 3 go
            // (0,0), (1,0), (0,1).
            for (std::size_t j = 0; j < i; ++j) Position[j] = 0;
            return true;
        }
    }
    return false;
}

}  // namespace Orvex::PromoSystem
