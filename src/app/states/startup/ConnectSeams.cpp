#include "app/states/startup/ConnectSeams.h"

namespace Corvalis::States {

namespace {
IAppleSignInService* appleSignIn = nullptr;
}

IAppleSignInService* AppleSignInService::Implementation() noexcept { return appleSignIn; }

void AppleSignInService::SetImplementation(IAppleSignInService* implementation) noexcept {
    appleSignIn = implementation;
}

Platform::EventSource<bool>& LoginWindow::OnSocialLoginCompleted() {
    static Platform::EventSource<bool> event;
    return event;
}

}  // namespace Corvalis::States
