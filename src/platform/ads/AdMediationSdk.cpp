/*
 * Keeps the process-wide pointer to the installed SDK and answers with an inert one while it is
 * null. A teardown hook, registered during static initialisation, clears the pointer.
 */
#include "platform/ads/AdMediationSdk.h"

#include "platform/engine/Engine.h"

namespace Platform::Ads {

namespace {

// A function-local static is initialised before any use, even from another static initialiser.
IAdMediationSdk*& Installed() {
    static IAdMediationSdk* installed = nullptr;
    return installed;
}

const bool adMediationSdkResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Installed() = nullptr; });
    return true;
}();

}  // namespace

IAdMediationSdk& AdMediation::Current() {
    (void)adMediationSdkResetRegistered;
    static UnavailableAdMediationSdk unavailable;
    IAdMediationSdk* installed = Installed();
    return installed != nullptr ? *installed : unavailable;
}

void AdMediation::SetCurrent(IAdMediationSdk* sdk) noexcept {
    (void)adMediationSdkResetRegistered;
    Installed() = sdk;
}

}  // namespace Platform::Ads
