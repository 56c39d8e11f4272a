#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

// A pair of values set on creation.
template <class A, class B>
struct Tuple {
    A First;
    B Second;
};

// Random helpers over the engine's shared random numbers (Platform::Random),
// so that a test or a seeded run controls them. Main thread only.
class Random {
public:
    Random() = delete;

    // Picks one item of (item, weight) pairs: r = total weight x a uniform
    // number in [0, 1]; walking the list, the first item whose weight exceeds
    // what is left of r wins. When rounding leaves no pick, an item chosen
    // uniformly at random. An empty list throws
    // Platform::ArgumentOutOfRangeException.
    template <class T>
    [[nodiscard]] static const T& GetWeightedRandom(const std::vector<Tuple<T, float>>& options) {
        if (options.empty()) {
            throw Platform::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        }
        float total = 0;
        for (const auto& option : options) total += option.Second;
        float r = total * Platform::Random::Value();
        for (const auto& option : options) {
            if (r < option.Second) return option.First;
            r -= option.Second;
        }
        const std::int32_t index = Platform::Random::Range(0, static_cast<std::int32_t>(options.size()));
        return options[static_cast<std::size_t>(index)].First;
    }
};

}  // namespace Orvex::Core
