#include "windows/states/ConnectSeams.h"

#include "windows/menus/LoginWindow.h"

namespace Corvalis::States {

namespace {
IAppleSignInService* appleSignIn = nullptr;
}

IAppleSignInService* AppleSignInService::Implementation() noexcept { return appleSignIn; }

void AppleSignInService::SetImplementation(IAppleSignInService* implementation) noexcept {
    appleSignIn = implementation;
}

// The login window's own event: what the window raises reaches the
// connecting state.
Platform::EventSource<bool>& LoginWindow::OnSocialLoginCompleted() {
    return UI::LoginWindow::OnSocialLoginCompleted();
}

}  // namespace Corvalis::States
