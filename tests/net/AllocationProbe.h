#pragma once

#include <cstddef>

namespace CorvaTest {

// Records the largest single allocation through operator new made on any
// thread while a probe is alive (the test executable replaces operator new).
// Proves that a decoder refused a length before allocating for it. Under
// ThreadSanitizer, whose runtime owns operator new, nothing is replaced and
// the probe sees no allocation.
class LargestAllocationProbe {
public:
    LargestAllocationProbe();
    ~LargestAllocationProbe();
    LargestAllocationProbe(const LargestAllocationProbe&) = delete;
    LargestAllocationProbe& operator=(const LargestAllocationProbe&) = delete;

    [[nodiscard]] std::size_t LargestBytes() const noexcept;
};

}  // namespace CorvaTest
