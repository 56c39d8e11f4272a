/*
 * Registers consent handlers that report failure. Set-up and user answers return 0 directly, while
 * the requests with a callback go through the device's Answer, whose mode decides when and on
 * which thread the callback runs.
 */
#include "platform/native/ZrGdpr.h"

#include <functional>

#include "platform/native/ScriptedNativeDevice.h"

namespace Platform::Native {

void DefineZrGdprWithoutServices(ScriptedNativeDevice& device) {
    using namespace ZrGdpr;
    const auto library = ZrServices;
    device.Define<SetUserConsentApiVersion>(library,
                                            std::function<SetUserConsentApiVersionFn>([](std::int32_t) {}));
    device.Define<SetupWithCustomToken>(
        library, std::function<SetupWithCustomTokenFn>(
                     [](const char*, const char*, const char*, const char*) { return 0; }));
    // The handler is stored in the device it refers to, which cannot be copied, so the reference
    // stays with its owner. The callback is captured by value, as it may run after the call has
    // returned.
    device.Define<FetchCurrentConsents>(
        library, std::function<FetchCurrentConsentsFn>([&device](ConsentsCallback callback, std::int32_t) {
            device.Answer(FetchCurrentConsents,
                          [callback] { callback(FetchConsentUnknownError, nullptr, 0); });
        }));
    device.Define<SetUserAnswer>(
        library, std::function<SetUserAnswerFn>([](std::int32_t, std::int32_t) { return 0; }));
    device.Define<ForgetUser>(library, std::function<ForgetUserFn>([&device](ForgetUserCallback callback) {
                                  device.Answer(ForgetUser, [callback] { callback(ForgetUserUnknownError); });
                              }));
    device.Define<FetchForgetStatus>(
        library, std::function<FetchForgetStatusFn>([&device](ForgetStatusCallback callback) {
            // The time 0 is only a filler, since it counts only for a scheduled deletion.
            device.Answer(FetchForgetStatus, [callback] { callback(ForgetStatusUnknownError, 0); });
        }));
    device.Define<CancelForgetUser>(
        library, std::function<CancelForgetUserFn>([&device](CancelForgetUserCallback callback) {
            device.Answer(CancelForgetUser, [callback] { callback(CancelForgetUserUnknownError); });
        }));
}

}  // namespace Platform::Native
