#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Social {

// What the platform's sign-in answers carry. Texts and byte arrays may be
// absent; the sign-in service decides what a usable answer is.
using OptionalText = std::optional<std::string>;
using OptionalBytes = std::optional<std::vector<std::uint8_t>>;

// The sign-in service's side of the phone maker's sign-in. The platform calls
// it on the main thread, once per request (possibly inside the request's own
// call), and whenever it learns that the signed-in credential was revoked.
// An `errorCode` below 1 means no error; 1 or more means failure, described
// by `errorMessage`.
class AppleSignInBindingsListener {
public:
    virtual ~AppleSignInBindingsListener() = default;

    // The answer to GetSignInStatus: the user id the platform reports and
    // whether that user is still signed in.
    virtual void OnGetSignInState(const OptionalText& userId, bool signedIn, std::int32_t errorCode,
                                  const OptionalText& errorMessage) = 0;
    // The answer to SignIn. `authorizationScopes` holds the granted scopes'
    // values (0 full name, 1 e-mail); name and e-mail are usually only given
    // on the first sign-in of a user.
    virtual void OnSignIn(const OptionalText& email, const OptionalText& firstName,
                          const OptionalText& familyName, const OptionalText& userId,
                          const OptionalText& userData, const OptionalBytes& identityToken,
                          const OptionalBytes& authorizationCode,
                          const std::vector<std::int32_t>& authorizationScopes, bool isRealUser,
                          std::int32_t errorCode, const OptionalText& errorMessage) = 0;
    // The player withdrew this application's sign-in in the phone's settings.
    virtual void OnSignInRevoked() {}
};

// A platform's sign-in. Every call returns at once; the answer reaches the
// listener given with the call (now or in a later frame).
class IAppleSignInPlatform {
public:
    virtual ~IAppleSignInPlatform() = default;
    [[nodiscard]] virtual bool IsSupported() = 0;
    // Asks whether `userId` is still signed in; answered by OnGetSignInState.
    virtual void GetSignInStatus(const std::string& userId, AppleSignInBindingsListener& listener) = 0;
    // Shows the platform's sign-in; answered by OnSignIn. `userId` is the user
    // signed in last (empty for none), a hint the platform may use.
    virtual void SignIn(const std::string& userId, AppleSignInBindingsListener& listener) = 0;
};

// The sign-in of a platform without the phone maker's accounts, such as this
// desktop build and the phone of the game: not supported, a status query reads
// as not signed in (error code -1) and a sign-in fails, both with
// NotAvailableMessage and no user data.
class UnavailableAppleSignInPlatform final : public IAppleSignInPlatform {
public:
    static constexpr const char* NotAvailableMessage = "Apple Sign In not available";
    static constexpr std::int32_t NotAvailableStatusCode = -1;
    static constexpr std::int32_t NotAvailableSignInCode = 1;

    [[nodiscard]] bool IsSupported() override { return false; }
    void GetSignInStatus(const std::string& userId, AppleSignInBindingsListener& listener) override;
    void SignIn(const std::string& userId, AppleSignInBindingsListener& listener) override;
};

// The process-wide bindings the sign-in service talks to. Main thread only.
// Requests are dropped while no listener is set.
class AppleSignInBindings {
public:
    AppleSignInBindings() = delete;

    // Keeps `listener` (null: none) for the answers of later requests; the
    // caller keeps it alive while it is set and unsets it before it goes.
    static void SetListener(AppleSignInBindingsListener* listener) noexcept;
    [[nodiscard]] static AppleSignInBindingsListener* Listener() noexcept;

    [[nodiscard]] static bool IsSupported();
    static void GetSignInStatus(const std::string& userId);
    static void SignIn(const std::string& userId);

    // The platform in use: the installed one, else UnavailableAppleSignInPlatform.
    [[nodiscard]] static IAppleSignInPlatform& CurrentPlatform();
    // Installs `platform` (null: the unavailable one again); tests install a
    // FakeAppleSignInPlatform. The caller keeps it alive while installed.
    // Platform and listener are both unset when an engine is destroyed.
    static void SetPlatform(IAppleSignInPlatform* platform) noexcept;
};

}  // namespace Platform::Social
