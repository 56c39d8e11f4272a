/*
 * Holds the installed client in one atomic pointer, stored with release and loaded with acquire
 * order, and falls back to a static logger made on first use.
 */
#include "analytics/IOstrel.h"

#include <atomic>

#include "analytics/OstrelLogger.h"

namespace Orvex::Ostrel {

namespace {

std::atomic<IOstrel*> installed{nullptr};

}  // namespace

IOstrel* IOstrel::Instance() noexcept { return installed.load(std::memory_order_acquire); }

OstrelLogger& IOstrel::CurrentLogger() {
    if (IOstrel* client = Instance()) {
        return client->Logger();
    }
    static OstrelLogger library;
    return library;
}

void IOstrel::SetInstance(IOstrel* instance) noexcept {
    installed.store(instance, std::memory_order_release);
}

}  // namespace Orvex::Ostrel
