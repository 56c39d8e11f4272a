#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/AppleSignInBindings.h"

namespace Platform::Social {

// The phone maker's account as the fake platform hands it out.
struct FakeAppleAccount {
    OptionalText email;
    OptionalText firstName;
    OptionalText familyName;
    std::string userId;
    OptionalText userData;
    OptionalBytes identityToken;
    OptionalBytes authorizationCode;
    std::vector<std::int32_t> authorizationScopes;
    bool isRealUser = true;
};

// A scriptable platform that offers the sign-in, playing the phone's side in
// tests. A sign-in signs the scripted account in and answers with it (as the
// real platform does, name and e-mail only on the first sign-in of that
// account unless SetShareNameAndEmailEverySignIn); a status query answers
// whether the asked user is the signed-in one. Answers go out at once to the
// listener given with the request or, while held, when ReleaseHeld is called
// (in request order), to the bindings' listener of that moment. Main thread only.
class FakeAppleSignInPlatform final : public IAppleSignInPlatform {
public:
    [[nodiscard]] bool IsSupported() override { return supported_; }
    void GetSignInStatus(const std::string& userId, AppleSignInBindingsListener& listener) override;
    void SignIn(const std::string& userId, AppleSignInBindingsListener& listener) override;

    void SetSupported(bool supported) noexcept { supported_ = supported; }
    // The account a later sign-in gives; none: the player cancels (error 1).
    void SetAccount(std::optional<FakeAppleAccount> account) { account_ = std::move(account); }
    void SetShareNameAndEmailEverySignIn(bool share) noexcept { shareEverySignIn_ = share; }
    // The next sign-in (status query) fails with this code and text.
    void FailNextSignIn(std::int32_t errorCode, std::string errorMessage);
    void FailNextStatusQuery(std::int32_t errorCode, std::string errorMessage);
    // Signs the account in or out on the phone's side, as a previous run did.
    void SetSignedInUser(std::optional<std::string> userId) { signedInUser_ = std::move(userId); }
    [[nodiscard]] const std::optional<std::string>& SignedInUser() const noexcept { return signedInUser_; }
    // Signs the player out on the phone's side and tells the bindings' listener.
    void RevokeCredential();

    void Hold(bool hold) noexcept { hold_ = hold; }
    void ReleaseHeld();

    [[nodiscard]] int SignInCount() const noexcept { return signInCount_; }
    [[nodiscard]] int StatusQueryCount() const noexcept { return statusQueryCount_; }
    // The user ids the requests passed, in order.
    [[nodiscard]] const std::vector<std::string>& StatusQueryUserIds() const noexcept {
        return statusUserIds_;
    }
    [[nodiscard]] const std::vector<std::string>& SignInUserIds() const noexcept { return signInUserIds_; }
    [[nodiscard]] std::size_t HeldCount() const noexcept { return held_.size(); }

private:
    struct Failure {
        std::int32_t code;
        std::string message;
    };
    void AnswerSignIn(AppleSignInBindingsListener& listener);
    void AnswerStatus(const std::string& userId, AppleSignInBindingsListener& listener);

    bool supported_ = true;
    bool shareEverySignIn_ = false;
    bool hold_ = false;
    std::optional<FakeAppleAccount> account_;
    std::optional<std::string> signedInUser_;
    std::vector<std::string> sharedOnce_;  // accounts whose name and e-mail were handed out
    std::optional<Failure> nextSignInFailure_;
    std::optional<Failure> nextStatusFailure_;
    std::vector<std::function<void()>> held_;
    int signInCount_ = 0;
    int statusQueryCount_ = 0;
    std::vector<std::string> statusUserIds_;
    std::vector<std::string> signInUserIds_;
};

}  // namespace Platform::Social
