/*
 * Keeps the process-wide clock in an atomic pointer, where null selects the system clock. The
 * release store pairs with the acquire load, so a thread that sees a new clock also sees it fully
 * built.
 */
#include "platform/util/WallClock.h"

#include <atomic>
#include <ctime>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

const SystemWallClock systemClock;
std::atomic<const IWallClock*> installed{nullptr};

// The bool exists so that its initialiser registers the hook once.
const bool wallClockResetRegistered = [] {
    Engine::RegisterTeardownHook([] { installed.store(nullptr, std::memory_order_release); });
    return true;
}();

}  // namespace

std::chrono::seconds SystemWallClock::LocalUtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::chrono::seconds{0};
    // tm_gmtoff counts seconds east of UTC: two hours ahead gives 7200.
    return std::chrono::seconds{local.tm_gmtoff};
}

const IWallClock& WallClock::Current() noexcept {
    (void)wallClockResetRegistered;
    const IWallClock* clock = installed.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : systemClock;
}

void WallClock::SetCurrent(const IWallClock* clock) noexcept {
    (void)wallClockResetRegistered;
    installed.store(clock, std::memory_order_release);
}

}  // namespace Platform
