#pragma once

#include "accounts/Credential.h"
#include "accounts/OperationResult.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::AppleSignIn {

// The phone maker's sign-in as the login service uses it. Main thread only;
// the awaitables complete on the main thread when the platform answers.
class IAppleSignInService {
public:
    IAppleSignInService() = default;
    IAppleSignInService(const IAppleSignInService&) = delete;
    IAppleSignInService& operator=(const IAppleSignInService&) = delete;
    virtual ~IAppleSignInService() = default;

    // Raised when the platform revoked the signed-in player's credential.
    [[nodiscard]] virtual Platform::EventSource<>& OnCredentialRevoked() = 0;
    [[nodiscard]] virtual bool IsSupported() = 0;
    // Signs the player in (sharing a sign-in in progress).
    [[nodiscard]] virtual Platform::Task<SignInOperationResult> SignIn() = 0;
    // Whether the player of the current credential is still signed in
    // (sharing a query in progress).
    [[nodiscard]] virtual Platform::Task<SignInStatusOperationResult> GetSignInStatus() = 0;
    // Merges a valid credential (a new refresh token) into the store.
    virtual void UpdateCredential(const CredentialHandle& credential) = 0;
};

}  // namespace Orvex::AppleSignIn
