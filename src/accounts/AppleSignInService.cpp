/*
 * Keeps the process-wide pointer to the sign-in service in a function-local static, which the
 * setter replaces and which both Reset and an engine teardown hook clear.
 */
#include "accounts/AppleSignInService.h"

#include "platform/engine/Engine.h"

namespace Orvex::AppleSignIn {

namespace {

IAppleSignInService*& Installed() {
    static IAppleSignInService* installed = nullptr;
    return installed;
}

// Runs during static initialisation, so the hook is registered once however often implementations
// change.
const bool appleSignInServiceResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { Installed() = nullptr; });
    return true;
}();

}  // namespace

IAppleSignInService* AppleSignInService::Implementation() noexcept { return Installed(); }

void AppleSignInService::SetImplementation(IAppleSignInService* implementation) noexcept {
    (void)appleSignInServiceResetRegistered;
    Installed() = implementation;
}

void AppleSignInService::Reset() noexcept { Installed() = nullptr; }

}  // namespace Orvex::AppleSignIn
