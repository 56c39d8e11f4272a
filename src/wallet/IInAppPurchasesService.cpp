/*
 * Keeps one process-wide pointer to the purchase service, read and replaced through static
 * accessors without a lock; it is never deleted here, and engine teardown sets it back to null.
 */
#include "wallet/IInAppPurchasesService.h"

#include "platform/engine/Engine.h"

namespace Orvex::InAppPurchasing {

namespace {

IInAppPurchasesService* implementation = nullptr;

const bool inAppPurchasesServiceResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { implementation = nullptr; });
    return true;
}();

}  // namespace

IInAppPurchasesService* InAppPurchasesService::Implementation() noexcept { return implementation; }

void InAppPurchasesService::SetImplementation(IInAppPurchasesService* service) noexcept {
    (void)inAppPurchasesServiceResetRegistered;
    implementation = service;
}

}  // namespace Orvex::InAppPurchasing
