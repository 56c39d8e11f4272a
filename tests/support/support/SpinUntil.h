#pragma once

#include <chrono>
#include <thread>

namespace CorvaTest {

// The bound of every spin-wait on another thread: generous, so that a loaded
// machine never trips it, and finite, so that a wait that can never end fails
// its test with a message instead of hanging the run.
inline constexpr std::chrono::seconds SpinBound{30};

// Spins, yielding the thread, until `done` holds or SpinBound has passed.
// Returns whether `done` held.
template <typename Condition>
[[nodiscard]] bool SpinUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + SpinBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace CorvaTest
