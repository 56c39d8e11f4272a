/*
 * Keeps one process-wide atomic flag, which ShowATTPopup sets and an engine teardown hook clears.
 */
#include "accounts/privacy/IDFA.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace Orvex::UserPrivacy {

namespace {

std::atomic<bool> shown{false};

// Initialised for its side effect: registering the hook once.
const bool idfaResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { shown.store(false); });
    return true;
}();

}  // namespace

void IDFA::ShowATTPopup() noexcept {
    (void)idfaResetRegistered;
    shown.store(true);
}

bool IDFA::hasShownATTPopup() noexcept { return shown.load(); }

}  // namespace Orvex::UserPrivacy
