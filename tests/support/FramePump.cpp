#include "support/FramePump.h"

#include <chrono>
#include <thread>

namespace CorvaTest {

bool PumpFramesUntil(Platform::Engine& engine, const std::function<bool()>& condition, double wallSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrame(0);
        std::this_thread::yield();
    }
    return true;
}

}  // namespace CorvaTest
