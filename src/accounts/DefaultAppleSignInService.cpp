#include "accounts/DefaultAppleSignInService.h"

#include <utility>

#include "accounts/AppleSignInService.h"
#include "core/persistence/IPersistenceService.h"

namespace Orvex::AppleSignIn {

namespace {

using Platform::Social::AppleSignInBindings;

// The text a platform answer failed with, never empty.
std::string ErrorText(const Platform::Social::OptionalText& errorMessage) {
    if (errorMessage && !errorMessage->empty()) return *errorMessage;
    return "Apple Sign In failed";
}

}  // namespace

DefaultAppleSignInService::DefaultAppleSignInService(Persistence::IPersistenceService* persistenceService)
    : persistenceService_(persistenceService) {
    AppleSignInBindings::SetListener(this);
}

DefaultAppleSignInService::~DefaultAppleSignInService() {
    if (AppleSignInBindings::Listener() == this) AppleSignInBindings::SetListener(nullptr);
    if (AppleSignInService::Implementation() == this) AppleSignInService::SetImplementation(nullptr);
}

bool DefaultAppleSignInService::IsSupported() { return AppleSignInBindings::IsSupported(); }

Platform::Task<SignInOperationResult> DefaultAppleSignInService::SignIn() {
    if (signInPromise_) return signInPromise_->GetTask();
    return PerformSignIn();
}

Platform::Task<SignInOperationResult> DefaultAppleSignInService::PerformSignIn() {
    Platform::Task<SignInStatusOperationResult> statusQuery = GetSignInStatus();
    SignInStatusOperationResult status = co_await statusQuery;
    if (status.Credential && status.Credential->RefreshToken && !status.Credential->RefreshToken->empty()) {
        SignInOperationResult result;
        result.Credential = status.Credential;
        co_return result;
    }
    // Another caller may have started the platform's sign-in meanwhile.
    if (!signInPromise_) {
        signInPromise_.emplace();
        Platform::Task<SignInOperationResult> pending = signInPromise_->GetTask();
        const CredentialHandle current = CurrentCredential();
        AppleSignInBindings::SignIn(current && current->UserId ? *current->UserId : std::string());
        SignInOperationResult result = co_await pending;
        co_return result;
    }
    Platform::Task<SignInOperationResult> shared = signInPromise_->GetTask();
    SignInOperationResult result = co_await shared;
    co_return result;
}

Platform::Task<SignInStatusOperationResult> DefaultAppleSignInService::GetSignInStatus() {
    if (signInStatusPromise_) return signInStatusPromise_->GetTask();
    const CredentialHandle current = CurrentCredential();
    if (current && current->IsValid()) {
        signInStatusPromise_.emplace();
        Platform::Task<SignInStatusOperationResult> pending = signInStatusPromise_->GetTask();
        AppleSignInBindings::GetSignInStatus(*current->UserId);
        return pending;
    }
    if (ClearCredentialsWhenNotSignedIn) ClearEverything();
    return Platform::Task<SignInStatusOperationResult>::FromResult(SignInStatusOperationResult{});
}

void DefaultAppleSignInService::UpdateCredential(const CredentialHandle& credential) {
    if (!credential || !credential->IsValid()) return;
    CredentialHandle& entry = credentialCache_[*credential->UserId];
    if (!entry) entry = std::make_shared<Credential>();
    entry->UpdateFrom(credential.get());
    StoreCredential(*entry);
}

void DefaultAppleSignInService::SignOut() {
    if (ClearCredentialsWhenNotSignedIn) {
        ClearEverything();
        return;
    }
    if (persistenceService_ != nullptr) {
        persistenceService_->Delete(CurrentUserIdPersistenceKey, PersistenceDomain, Scope);
    }
    currentCredential_.reset();
}

void DefaultAppleSignInService::ClearCredentials() { ClearEverything(); }

void DefaultAppleSignInService::OnSignInCredentialRevoked() {
    const CredentialHandle revoked = CurrentCredential();
    if (ClearCredentialsWhenNotSignedIn) ClearEverything();
    if (revoked && revoked->IsValid()) onCredentialRevoked_.Raise();
}

void DefaultAppleSignInService::OnGetSignInState(const Platform::Social::OptionalText& userId, bool signedIn,
                                                 std::int32_t errorCode,
                                                 const Platform::Social::OptionalText& errorMessage) {
    if (!signInStatusPromise_) return;
    const Platform::TaskCompletionSource<SignInStatusOperationResult> promise =
        std::move(*signInStatusPromise_);
    signInStatusPromise_.reset();
    SignInStatusOperationResult result;
    if (errorCode < 1) {
        if (signedIn && userId) {
            result.Credential = FindCredential(*userId);
        } else if (ClearCredentialsWhenNotSignedIn) {
            ClearEverything();
        }
    } else {
        result.Error = ErrorText(errorMessage);
    }
    promise.TrySetResult(std::move(result));
}

void DefaultAppleSignInService::OnSignIn(
    const Platform::Social::OptionalText& email, const Platform::Social::OptionalText& firstName,
    const Platform::Social::OptionalText& familyName, const Platform::Social::OptionalText& userId,
    const Platform::Social::OptionalText& userData, const Platform::Social::OptionalBytes& identityToken,
    const Platform::Social::OptionalBytes& authorizationCode,
    const std::vector<std::int32_t>& authorizationScopes, bool isRealUser, std::int32_t errorCode,
    const Platform::Social::OptionalText& errorMessage) {
    if (!signInPromise_) return;
    const Platform::TaskCompletionSource<SignInOperationResult> promise = std::move(*signInPromise_);
    signInPromise_.reset();
    SignInOperationResult result;
    if (errorCode < 1) {
        std::optional<AuthorizationScopeSet> scopes;
        if (!authorizationScopes.empty()) {
            scopes.emplace();
            for (std::int32_t scope : authorizationScopes)
                scopes->Add(static_cast<AuthorizationScope>(scope));
        }
        const auto answer =
            std::make_shared<Credential>(email, firstName, familyName, userId, userData, scopes,
                                         identityToken, authorizationCode, std::nullopt, isRealUser);
        result.Credential = MakeCurrent(answer);
        // An answer without a usable credential is no sign-in: report it as
        // a failure rather than a success without credential.
        if (!result.Credential) result.Error = InvalidCredentialError;
    } else {
        result.Error = ErrorText(errorMessage);
    }
    promise.TrySetResult(std::move(result));
}

CredentialHandle DefaultAppleSignInService::CurrentCredential() {
    if (currentCredential_ && currentCredential_->IsValid()) return currentCredential_;
    if (persistenceService_ == nullptr) return nullptr;
    const auto userId =
        persistenceService_->Get<std::string>(CurrentUserIdPersistenceKey, PersistenceDomain, Scope);
    if (userId.empty()) return nullptr;
    CredentialHandle found = FindCredential(userId);
    if (found) currentCredential_ = found;
    return found;
}

CredentialHandle DefaultAppleSignInService::FindCredential(const std::string& userId) {
    auto cached = credentialCache_.find(userId);
    if (cached != credentialCache_.end() && cached->second && cached->second->IsValid())
        return cached->second;
    if (persistenceService_ == nullptr) return nullptr;
    // A stored nil or a record that does not decode reads as none.
    auto stored = persistenceService_->TryGet<CredentialData>(userId, PersistenceDomain, Scope);
    if (stored.status != Persistence::PersistedReadStatus::Found) return nullptr;
    CredentialHandle credential = stored.value->GetCredential();
    if (!credential->IsValid()) return nullptr;
    credentialCache_[userId] = credential;
    return credential;
}

CredentialHandle DefaultAppleSignInService::MakeCurrent(const CredentialHandle& credential) {
    // Without a user id the answer can never merge into a valid entry.
    if (!credential->UserId || credential->UserId->empty()) return nullptr;
    const std::string userId = *credential->UserId;
    (void)FindCredential(userId);
    CredentialHandle& entry = credentialCache_[userId];
    if (!entry) entry = std::make_shared<Credential>();
    entry->UpdateFrom(credential.get());
    if (!entry->IsValid()) return nullptr;
    currentCredential_ = entry;
    StoreCredential(*entry);
    if (persistenceService_ != nullptr) {
        persistenceService_->Set(CurrentUserIdPersistenceKey, userId, PersistenceDomain, Scope);
    }
    return entry;
}

void DefaultAppleSignInService::StoreCredential(const Credential& credential) {
    if (persistenceService_ == nullptr || !credential.UserId) return;
    persistenceService_->Set(*credential.UserId, CredentialData(credential), PersistenceDomain, Scope);
}

void DefaultAppleSignInService::ClearEverything() {
    currentCredential_.reset();
    credentialCache_.clear();
    if (persistenceService_ != nullptr) persistenceService_->DeleteDomain(PersistenceDomain, Scope);
}

}  // namespace Orvex::AppleSignIn
