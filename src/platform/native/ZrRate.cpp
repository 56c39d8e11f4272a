/*
 * Registers handlers for the rate prompt that keep no state: queries return 0 and commands do
 * nothing, so enabling it or completing an experience never changes what a later query returns.
 * The device still records the calls.
 */
#include "platform/native/ZrRate.h"

#include <functional>

#include "platform/native/ScriptedNativeDevice.h"

namespace Platform::Native {

void DefineZrRateWithoutServices(ScriptedNativeDevice& device) {
    using namespace ZrRate;
    device.Define<LoadHelper>(ZrPrime, std::function<LoadHelperFn>([] {}));
    // The callbacks are dropped, so no step is reported and a client-drawn prompt is never asked
    // for.
    device.Define<StartWithDelegate>(
        ZrServices,
        std::function<StartWithDelegateFn>([](std::int32_t, double, std::int32_t, double, std::int32_t,
                                              const char*, const char*, const char*, const char*, Action,
                                              Action, Action, Action, ShowPromptCallback, std::int32_t) {}));
    device.Define<CanShowRatePopup>(ZrServices, std::function<QueryFn>([] { return 0; }));
    device.Define<ShowRatePopup>(ZrServices, std::function<QueryFn>([] { return 0; }));
    // The handler ignores the identifier; a null one is recorded as "(null)".
    device.Define<ShowRatePopupWithId>(ZrServices,
                                       std::function<ShowWithIdFn>([](const char*) { return 0; }));
    device.Define<Disable>(ZrServices, std::function<CommandFn>([] {}));
    device.Define<Enable>(ZrServices, std::function<CommandFn>([] {}));
    device.Define<ExperienceCompleted>(ZrServices, std::function<CommandFn>([] {}));
    device.Define<RequestIgnoreAppOnBackgroundOnce>(ZrServices, std::function<QueryFn>([] { return 0; }));
    device.Define<SetLogsEnabled>(ZrServices, std::function<SetLogsEnabledFn>([](std::int32_t) {}));
}

}  // namespace Platform::Native
