#pragma once

#include <map>
#include <optional>
#include <string>

#include "accounts/Credential.h"
#include "accounts/IAppleSignInService.h"
#include "core/persistence/PersistenceValue.h"
#include "platform/social/AppleSignInBindings.h"

namespace Orvex::Persistence {
class IPersistenceService;
}

namespace Orvex::AppleSignIn {

// The sign-in service over the platform's bindings. Keeps the credentials it
// has seen by user id, in memory and on the device (domain PersistenceDomain,
// device scope: each credential as a CredentialData under its user id, the
// current user id under CurrentUserIdPersistenceKey), so that a later sign-in
// whose answer lacks the name or e-mail keeps the stored ones and the
// backend's refresh token survives restarts. Invalid credentials are never
// cached, stored or made current.
//
// At most one sign-in and one status query are pending; further calls share
// them. The platform answers through the listener callbacks; an answer with
// nothing pending is ignored. Main thread only, no lock.
class DefaultAppleSignInService final : public IAppleSignInService,
                                        public Platform::Social::AppleSignInBindingsListener {
public:
    static constexpr const char* CurrentUserIdPersistenceKey = "currentUserId";
    static constexpr const char* PersistenceDomain = "ZQAppleSignIn";
    static constexpr Persistence::PersistenceScope Scope = Persistence::PersistenceScope::Device;
    // The error of a sign-in whose platform answer gave no valid credential.
    static constexpr const char* InvalidCredentialError = "Apple Sign In returned no valid credential";

    // Registers itself as the bindings' listener (replacing any earlier one).
    // `persistenceService` may be null: the credential store then does
    // nothing; otherwise it outlives this service.
    explicit DefaultAppleSignInService(Persistence::IPersistenceService* persistenceService);
    // Unsets itself as the bindings' listener and as the installed
    // implementation when it is either. Pending operations are dropped.
    ~DefaultAppleSignInService() override;

    [[nodiscard]] Platform::EventSource<>& OnCredentialRevoked() override { return onCredentialRevoked_; }
    // The bindings' IsSupported().
    [[nodiscard]] bool IsSupported() override;
    [[nodiscard]] Platform::Task<SignInOperationResult> SignIn() override;
    [[nodiscard]] Platform::Task<SignInStatusOperationResult> GetSignInStatus() override;
    void UpdateCredential(const CredentialHandle& credential) override;

    // Forgets the current user (or, with ClearCredentialsWhenNotSignedIn,
    // every credential); the other stored credentials stay.
    void SignOut();
    // Forgets every credential and deletes the stored domain.
    void ClearCredentials();
    // The platform revoked the current credential: raises OnCredentialRevoked
    // when it was valid (clearing everything first with the flag).
    void OnSignInCredentialRevoked();

    // When set, a status check that finds no sign-in and a sign-out clear
    // every credential. Off unless set.
    bool ClearCredentialsWhenNotSignedIn = false;

    // Platform answers.
    void OnGetSignInState(const Platform::Social::OptionalText& userId, bool signedIn, std::int32_t errorCode,
                          const Platform::Social::OptionalText& errorMessage) override;
    void OnSignIn(const Platform::Social::OptionalText& email,
                  const Platform::Social::OptionalText& firstName,
                  const Platform::Social::OptionalText& familyName,
                  const Platform::Social::OptionalText& userId,
                  const Platform::Social::OptionalText& userData,
                  const Platform::Social::OptionalBytes& identityToken,
                  const Platform::Social::OptionalBytes& authorizationCode,
                  const std::vector<std::int32_t>& authorizationScopes, bool isRealUser,
                  std::int32_t errorCode, const Platform::Social::OptionalText& errorMessage) override;
    void OnSignInRevoked() override { OnSignInCredentialRevoked(); }

private:
    Platform::Task<SignInOperationResult> PerformSignIn();
    // The kept current credential when valid, else the stored current user's.
    CredentialHandle CurrentCredential();
    // The cached credential when valid, else the stored one (then cached).
    CredentialHandle FindCredential(const std::string& userId);
    // Merges a new sign-in answer into its cached entry; the entry when valid.
    CredentialHandle MakeCurrent(const CredentialHandle& credential);
    void StoreCredential(const Credential& credential);
    void ClearEverything();

    Persistence::IPersistenceService* persistenceService_;
    std::optional<Platform::TaskCompletionSource<SignInStatusOperationResult>> signInStatusPromise_;
    std::optional<Platform::TaskCompletionSource<SignInOperationResult>> signInPromise_;
    CredentialHandle currentCredential_;
    std::map<std::string, CredentialHandle> credentialCache_;
    Platform::EventSource<> onCredentialRevoked_;
};

}  // namespace Orvex::AppleSignIn
