#include "analytics/IOstrel.h"

#include <atomic>

namespace Orvex::Ostrel {

namespace {

std::atomic<IOstrel*> installed{nullptr};

}  // namespace

IOstrel* IOstrel::Instance() noexcept {
    return installed.load(std::memory_order_acquire);
}

void IOstrel::SetInstance(IOstrel* instance) noexcept {
    installed.store(instance, std::memory_order_release);
}

}  // namespace Orvex::Ostrel
