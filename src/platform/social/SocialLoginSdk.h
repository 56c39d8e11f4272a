#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Texture.h"

// The social network's login SDK as the game sees it: what the game passes to
// it and what it expects back. The SDK talks to the social network's servers,
// holds their address and keeps its own login on the device between runs;
// none of that is visible here.
namespace Platform::Social {

// The SDK's current login: the social network's user id and the token text.
// Both are secrets of the player: never write them to a log.
struct AccessToken {
    std::string UserId;
    std::string TokenString;

    friend bool operator==(const AccessToken&, const AccessToken&) = default;
};

// The SDK's own settings, which the game hands back to it at set-up.
struct SocialLoginSettings {
    std::string ClientToken;
    bool Cookie = true;
    bool Logging = true;
    bool Status = true;
    // Whether the SDK parses the social network's markup in web views.
    bool Markup = false;
    bool FrictionlessRequests = true;

    friend bool operator==(const SocialLoginSettings&, const SocialLoginSettings&) = default;
};

// What the game sets the SDK up with.
struct SocialLoginInitOptions {
    std::string AppId;
    SocialLoginSettings Settings;
    // A login answer to start from; none asks the SDK to use its own.
    std::optional<std::string> AuthResponse;
    // The locale of the SDK's web dialogs, such as "en_US".
    std::string WebLocale;
};

// How a login through the SDK's dialog ended: cancelled, an error text, or
// neither (success, the SDK then holds a current token, also in Token).
struct LoginResult {
    bool Cancelled = false;
    std::string Error;
    std::optional<AccessToken> Token;
};

// The data-processing limits the SDK applies to the player's data. No option
// means no limit; "LDU" is limited data use for the given country and state
// codes (0 lets the SDK find them).
struct DataProcessingOptions {
    std::vector<std::string> Options;
    std::int32_t Country = 0;
    std::int32_t State = 0;

    friend bool operator==(const DataProcessingOptions&, const DataProcessingOptions&) = default;
};

enum class HttpMethod { Get, Post, Delete };

// The answer to a graph request. Error is empty on success; RawResult is the
// answer's text, ResultDictionary its top-level entries as texts, and Texture
// the picture when the query asked for one.
struct GraphResult {
    std::string Error;
    bool Cancelled = false;
    std::string RawResult;
    std::map<std::string, std::string> ResultDictionary;
    Graphics::TexturePtr Texture;
};

// The SDK's calls. Contract: main thread only; every call returns at once.
// The SDK calls the callbacks it is given on the main thread, inside a frame,
// never from inside the call that handed them over (an answer comes in a
// later frame). A callback may never come (a request dropped by the SDK, an
// SDK that never finishes its set-up); whoever hands one over keeps what it
// captures valid or captures weakly.
class ISocialLoginSdk {
public:
    ISocialLoginSdk() = default;
    virtual ~ISocialLoginSdk() = default;
    ISocialLoginSdk(const ISocialLoginSdk&) = delete;
    ISocialLoginSdk& operator=(const ISocialLoginSdk&) = delete;

    // Whether the SDK finished its set-up.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Whether the SDK holds a login; false until it is initialised.
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // The current login while the SDK holds one, else none.
    [[nodiscard]] virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // The SDK's own settings (client token and options).
    [[nodiscard]] virtual SocialLoginSettings Settings() const = 0;

    // Sets the SDK up. `onInitComplete` is called once the SDK is
    // initialised (the login it kept from an earlier run is then current);
    // `onHideGame` whenever the SDK hides the game behind its own view (false)
    // or shows it again (true).
    virtual void Init(const SocialLoginInitOptions& options, std::function<void()> onInitComplete,
                      std::function<void(bool isGameShown)> onHideGame) = 0;
    // Reports that the application became active.
    virtual void ActivateApp() = 0;
    // Opens the SDK's login dialog asking for the read permissions; `callback`
    // gets how it ended. A success keeps the login on the device.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> callback) = 0;
    // Drops the current login, also the one kept on the device.
    virtual void LogOut() = 0;
    virtual void SetDataProcessingOptions(const DataProcessingOptions& options) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    // A request to the graph interface. `query` is relative: the SDK puts it
    // after the interface's address. It may carry an access token, so it is
    // never logged. `formData` is sent with POST requests only.
    virtual void GraphRequest(const std::string& query, HttpMethod method,
                              std::function<void(const GraphResult&)> callback,
                              const std::map<std::string, std::string>& formData = {}) = 0;
};

// The SDK of a device without the social network, such as this desktop
// build: its set-up completes without a login, a login ends with
// UnavailableError and a graph request with the same error, each answered
// in the engine's next timer phase (never inside the call). Without an
// engine nothing is answered.
class UnavailableSocialLoginSdk final : public ISocialLoginSdk {
public:
    static constexpr const char* UnavailableError =
        "The social network's login is not available on this device.";

    UnavailableSocialLoginSdk();
    ~UnavailableSocialLoginSdk() override;

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    [[nodiscard]] bool IsLoggedIn() const override { return false; }
    [[nodiscard]] std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    [[nodiscard]] SocialLoginSettings Settings() const override { return {}; }
    void Init(const SocialLoginInitOptions& options, std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) override;
    void LogOut() override {}
    void SetDataProcessingOptions(const DataProcessingOptions&) override {}
    void SetAdvertiserTrackingEnabled(bool) override {}
    void SetAutoLogAppEventsEnabled(bool) override {}
    void GraphRequest(const std::string& query, HttpMethod method,
                      std::function<void(const GraphResult&)> callback,
                      const std::map<std::string, std::string>& formData = {}) override;

private:
    bool initialized_ = false;
    // Answers posted to the next frame check it: a destroyed SDK answers nothing.
    std::shared_ptr<bool> alive_;
};

// The process-wide SDK. Main thread only.
class SocialLogin {
public:
    SocialLogin() = delete;

    // The installed SDK, else the device's own (UnavailableSocialLoginSdk).
    [[nodiscard]] static ISocialLoginSdk& Current();
    // Installs `sdk` (null: the device's own again). The caller keeps it alive
    // while it is installed; it is uninstalled when an engine is destroyed.
    static void SetCurrent(ISocialLoginSdk* sdk) noexcept;
};

}  // namespace Platform::Social
