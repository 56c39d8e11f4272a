/*
 * Forwards sign-in requests to the installed platform and hands it the registered listener, which
 * the platform then calls directly with the answer. Platform and listener are non-owning pointers
 * in one shared record without a lock. A built-in platform that answers with a refusal inside the
 * request's own call stands in while none is installed.
 */
#include "platform/social/AppleSignInBindings.h"

#include "platform/engine/Engine.h"

namespace Platform::Social {

namespace {

struct Installed {
    IAppleSignInPlatform* platform = nullptr;
    AppleSignInBindingsListener* listener = nullptr;
};

// Built on first use, so it also works when called during static initialisation, whatever order
// that runs in.
Installed& State() {
    static Installed installed;
    return installed;
}

// The initialiser runs for its side effect, registering a hook that replaces the whole record, so
// neither pointer outlasts the teardown.
const bool appleSignInBindingsResetRegistered = [] {
    Engine::RegisterTeardownHook([] { State() = Installed{}; });
    return true;
}();

}  // namespace

void UnavailableAppleSignInPlatform::GetSignInStatus(const std::string&,
                                                     AppleSignInBindingsListener& listener) {
    // -1 is below 1, so by the listener's rule this is no error despite the message; SignIn's code
    // 1 is a failure.
    listener.OnGetSignInState(std::nullopt, false, NotAvailableStatusCode, std::string(NotAvailableMessage));
}

void UnavailableAppleSignInPlatform::SignIn(const std::string&, AppleSignInBindingsListener& listener) {
    listener.OnSignIn(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, {}, false, NotAvailableSignInCode, std::string(NotAvailableMessage));
}

void AppleSignInBindings::SetListener(AppleSignInBindingsListener* listener) noexcept {
    (void)appleSignInBindingsResetRegistered;
    State().listener = listener;
}

AppleSignInBindingsListener* AppleSignInBindings::Listener() noexcept { return State().listener; }

bool AppleSignInBindings::IsSupported() { return CurrentPlatform().IsSupported(); }

void AppleSignInBindings::GetSignInStatus(const std::string& userId) {
    if (AppleSignInBindingsListener* listener = State().listener)
        CurrentPlatform().GetSignInStatus(userId, *listener);
}

void AppleSignInBindings::SignIn(const std::string& userId) {
    if (AppleSignInBindingsListener* listener = State().listener) CurrentPlatform().SignIn(userId, *listener);
}

IAppleSignInPlatform& AppleSignInBindings::CurrentPlatform() {
    (void)appleSignInBindingsResetRegistered;
    // Static, so the returned reference stays valid; it is never stored in the record, where null
    // keeps meaning none installed.
    static UnavailableAppleSignInPlatform unavailable;
    IAppleSignInPlatform* installed = State().platform;
    return installed != nullptr ? *installed : unavailable;
}

void AppleSignInBindings::SetPlatform(IAppleSignInPlatform* platform) noexcept {
    (void)appleSignInBindingsResetRegistered;
    State().platform = platform;
}

}  // namespace Platform::Social
