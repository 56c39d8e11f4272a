#pragma once

#include <cstddef>

namespace CorvaTest {

// Counts the calls of the global operator new made on this thread while a
// scope is alive (the test executable replaces operator new to count).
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
