/*
 * Plays the phone's side from scripted state: each request is counted and its user id recorded,
 * then it is answered at once or queued as a closure. An answer is worked out when it is given, so
 * a held one reflects the account, failures and signed-in user at release, not at the request.
 * Signing in sets the user that later status queries are compared with.
 */
#include "platform/social/FakeAppleSignInPlatform.h"

#include <algorithm>
#include <utility>

namespace Platform::Social {

void FakeAppleSignInPlatform::GetSignInStatus(const std::string& userId,
                                              AppleSignInBindingsListener& listener) {
    ++statusQueryCount_;
    statusUserIds_.push_back(userId);
    if (hold_) {
        // The id is captured by copy because the caller's string may be gone by release. With no
        // listener set by then, the answer is dropped and a scripted failure stays pending.
        held_.push_back([this, userId] {
            if (AppleSignInBindingsListener* current = AppleSignInBindings::Listener())
                AnswerStatus(userId, *current);
        });
        return;
    }
    AnswerStatus(userId, listener);
}

void FakeAppleSignInPlatform::SignIn(const std::string& userId, AppleSignInBindingsListener& listener) {
    ++signInCount_;
    signInUserIds_.push_back(userId);
    if (hold_) {
        held_.push_back([this] {
            if (AppleSignInBindingsListener* current = AppleSignInBindings::Listener())
                AnswerSignIn(*current);
        });
        return;
    }
    AnswerSignIn(listener);
}

void FakeAppleSignInPlatform::FailNextSignIn(std::int32_t errorCode, std::string errorMessage) {
    // Holds one failure, not a queue: a second call before the next answer replaces the first.
    nextSignInFailure_ = Failure{errorCode, std::move(errorMessage)};
}

void FakeAppleSignInPlatform::FailNextStatusQuery(std::int32_t errorCode, std::string errorMessage) {
    nextStatusFailure_ = Failure{errorCode, std::move(errorMessage)};
}

void FakeAppleSignInPlatform::RevokeCredential() {
    // Cleared before the call, so a status query made inside OnSignInRevoked already finds nobody
    // signed in. sharedOnce_ is kept, so signing in again does not count as a first time.
    signedInUser_.reset();
    if (AppleSignInBindingsListener* listener = AppleSignInBindings::Listener()) listener->OnSignInRevoked();
}

void FakeAppleSignInPlatform::ReleaseHeld() {
    // Answers may queue new requests while held; those wait for the next release.
    std::vector<std::function<void()>> answers = std::exchange(held_, {});
    // Looping over the local vector keeps the iteration valid when an answer appends to held_.
    for (auto& answer : answers) answer();
}

void FakeAppleSignInPlatform::AnswerSignIn(AppleSignInBindingsListener& listener) {
    // Taking the failure clears it before the listener runs, so a retry from inside OnSignIn does
    // not fail again. It comes before the account check and leaves the signed-in user unchanged.
    if (auto failure = std::exchange(nextSignInFailure_, std::nullopt)) {
        listener.OnSignIn(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, {}, false, failure->code, failure->message);
        return;
    }
    if (!account_) {
        listener.OnSignIn(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, {}, false, 1, std::string("The user canceled the authorization."));
        return;
    }
    // A copy, because the listener gets references into it and may call SetAccount while handling
    // the answer.
    const FakeAppleAccount account = *account_;
    const bool firstTime =
        std::find(sharedOnce_.begin(), sharedOnce_.end(), account.userId) == sharedOnce_.end();
    const bool share = firstTime || shareEverySignIn_;
    // With sharing off, a user id's first success passes the e-mail and names, its second passes
    // nullopt for them but still the id and tokens.
    if (firstTime) sharedOnce_.push_back(account.userId);
    signedInUser_ = account.userId;
    listener.OnSignIn(share ? account.email : std::nullopt, share ? account.firstName : std::nullopt,
                      share ? account.familyName : std::nullopt, account.userId, account.userData,
                      account.identityToken, account.authorizationCode, account.authorizationScopes,
                      account.isRealUser, 0, std::nullopt);
}

void FakeAppleSignInPlatform::AnswerStatus(const std::string& userId, AppleSignInBindingsListener& listener) {
    if (auto failure = std::exchange(nextStatusFailure_, std::nullopt)) {
        listener.OnGetSignInState(std::nullopt, false, failure->code, failure->message);
        return;
    }
    // If "a" is signed in, asking about "b" gives false with code 0: a valid answer, not a
    // failure.
    const bool signedIn = signedInUser_.has_value() && *signedInUser_ == userId;
    listener.OnGetSignInState(userId, signedIn, 0, std::nullopt);
}

}  // namespace Platform::Social
