#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvex::PromoSystem {

// Walks every index tuple of an array of any rank, the first dimension
// varying fastest.
class ArrayTraverse {
public:
    // `lengths`: the array's length per dimension; each must be at least 1.
    explicit ArrayTraverse(const std::vector<std::size_t>& lengths);

    // Raises the first index that is below its upper bound and sets every
    // index before it back to 0; false (nothing changed) once every index is
    // at its upper bound.
    bool Step();

    // The current indices, all 0 at first.
    std::vector<std::int64_t> Position;
    // The upper bound (length - 1) per dimension.
    std::vector<std::int64_t> maxLengths;
};

// An array of any rank as ArrayExtensions sees it: Rank() dimensions, each
// GetLength(d) long.
template <class A>
concept RankedArray = requires(const A& array, std::size_t dimension) {
    { array.Rank() } -> std::convertible_to<std::size_t>;
    { array.GetLength(dimension) } -> std::convertible_to<std::size_t>;
};

class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    // Calls action(array, indices) once per element, from all-zero indices in
    // ArrayTraverse's order. An array without elements calls nothing. The
    // same index vector is passed to every call and changes between calls.
    template <RankedArray A, class Action>
    static void ForEach(A& array, Action&& action) {
        std::vector<std::size_t> lengths;
        for (std::size_t d = 0; d < array.Rank(); ++d) {
            lengths.push_back(static_cast<std::size_t>(array.GetLength(d)));
            if (lengths.back() == 0) return;
        }
        if (lengths.empty()) return;
        ArrayTraverse walker(lengths);
        do {
            action(array, static_cast<const std::vector<std::int64_t>&>(walker.Position));
        } while (walker.Step());
    }
};

}  // namespace Orvex::PromoSystem
