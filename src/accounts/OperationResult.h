#pragma once

#include <optional>
#include <string>

#include "accounts/Credential.h"

namespace Orvex::AppleSignIn {

// The outcome of a sign-in operation: it succeeded when there is no error text.
struct OperationResult {
    std::optional<std::string> Error;

    [[nodiscard]] bool Success() const noexcept { return !Error.has_value(); }
};

// A sign-in's outcome and the credential it gave (none when it failed).
struct SignInOperationResult : OperationResult {
    CredentialHandle Credential;
};

// A status query's outcome: signed in when it holds a credential.
struct SignInStatusOperationResult : OperationResult {
    CredentialHandle Credential;

    [[nodiscard]] bool IsSignedIn() const noexcept { return Credential != nullptr; }
};

}  // namespace Orvex::AppleSignIn
