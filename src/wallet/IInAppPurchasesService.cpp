#include "wallet/IInAppPurchasesService.h"

#include "platform/engine/Engine.h"

namespace Orvex::InAppPurchasing {

namespace {

IInAppPurchasesService* implementation = nullptr;

const bool resetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { implementation = nullptr; });
    return true;
}();

}  // namespace

IInAppPurchasesService* InAppPurchasesService::Implementation() noexcept { return implementation; }

void InAppPurchasesService::SetImplementation(IInAppPurchasesService* service) noexcept {
    (void)resetRegistered;
    implementation = service;
}

}  // namespace Orvex::InAppPurchasing
