#pragma once

#include "accounts/IAppleSignInService.h"

namespace Orvex::AppleSignIn {

// The static holder of the sign-in service in use. The connecting state
// installs the container's DefaultAppleSignInService before the social
// services manager starts. Main thread only.
class AppleSignInService {
public:
    AppleSignInService() = delete;

    // The installed implementation, null before one is installed.
    [[nodiscard]] static IAppleSignInService* Implementation() noexcept;
    // Borrowed: the implementation stays alive while installed (a
    // DefaultAppleSignInService uninstalls itself when it goes).
    static void SetImplementation(IAppleSignInService* implementation) noexcept;
    // Uninstalls the implementation; tests call it between cases, and it
    // also runs when an engine is destroyed.
    static void Reset() noexcept;
};

}  // namespace Orvex::AppleSignIn
