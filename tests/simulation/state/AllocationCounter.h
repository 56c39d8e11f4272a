#pragma once

#include <cstddef>

namespace CorvaTest {

// Counts the allocations made on this thread while a scope is alive: the
// calls of the global operator new, which the test executable replaces to
// count, or in sanitizer builds every allocation the sanitizer's allocator
// makes (malloc included).
class AllocationScope {
public:
    AllocationScope() noexcept;
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    [[nodiscard]] std::size_t Count() const noexcept;

private:
    std::size_t start_;
};

}  // namespace CorvaTest
