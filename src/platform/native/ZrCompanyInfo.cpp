/*
 * Registers do-nothing handlers for the company pages and a stub web view. Calls still pass
 * through the device's trampolines, so they are recorded with their arguments. No handler here
 * uses Answer, so answer modes have no effect on them.
 */
#include "platform/native/ZrCompanyInfo.h"

#include <functional>

#include "platform/native/ScriptedNativeDevice.h"

namespace Platform::Native {

void DefineZrCompanyInfoWithoutServices(ScriptedNativeDevice& device) {
    using namespace ZrCompanyInfo;
    // Define deduces its result and argument types from a std::function, which a bare lambda would
    // not allow.
    const std::function<DisplayFn> nothing = [] {};
    const std::function<DisplayForGameFn> nothingForGame = [](const char*) {};
    device.Define<DisplayCustomerSupportPage>(ZrServices, nothing);
    device.Define<DisplayMoreGamesPage>(ZrServices, nothing);
    device.Define<DisplayCorporateInfo>(ZrServices, nothing);
    device.Define<DisplayPrivacyPolicy>(ZrServices, nothing);
    device.Define<DisplayTermsAndConditions>(ZrServices, nothing);
    device.Define<DisplayAccountDeletionInfo>(ZrServices, nothing);
    device.Define<DisplayToprailCustomerSupportPage>(ZrServices, nothingForGame);
    device.Define<DisplayToprailPrivacyPolicy>(ZrServices, nothing);
    device.Define<DisplayToprailTermsAndConditions>(ZrServices, nothing);
    device.Define<DisplayMarnetCustomerSupportPage>(ZrServices, nothingForGame);
    device.Define<DisplayMarnetPrivacyPolicy>(ZrServices, nothing);
    device.Define<DisplayMarnetTermsAndConditions>(ZrServices, nothing);
    // Static, because the handler returns this address after the function has ended. Every create
    // call gives the same non-null handle, and deleting it frees nothing.
    static int webView = 0;
    device.Define<WebpageCreateInstance>(
        ZrPrime, std::function<CreateInstanceFn>([] { return WebpageHandle{&webView}; }));
    device.Define<WebpageShow>(ZrPrime, std::function<ShowFn>([](WebpageHandle, const char*, std::int32_t,
                                                                 const char* const*, std::int32_t) {}));
    device.Define<WebpageDeleteInstance>(ZrPrime, std::function<DeleteInstanceFn>([](WebpageHandle) {}));
}

}  // namespace Platform::Native
