#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialLoginSdk.h"

namespace Platform::Social {

// What the social network's SDK keeps on the device between runs: its login.
// A test shares one device between the SDKs of several "runs" (one SDK per
// run); the login one run made is current in the next once it is set up.
struct FakeSocialLoginDevice {
    std::optional<AccessToken> keptLogin;
};

// One graph request as the fake received it, waiting for its answer.
struct FakeGraphRequest {
    std::string query;
    HttpMethod method = HttpMethod::Get;
    std::map<std::string, std::string> formData;
    std::function<void(const GraphResult&)> callback;
};

// A scriptable SDK that plays the social network's side in tests. It records
// every call in order (Calls()) and answers only when told: the test
// completes the set-up, answers the oldest pending login and the pending graph
// requests. With SetAutoAnswer(true) it answers by itself in the engine's next
// timer phase: the set-up completes, and a login takes the next scripted
// answer (ScriptLogin), or stays pending when none is scripted. Main thread
// only.
class FakeSocialLoginSdk final : public ISocialLoginSdk {
public:
    // How a scripted login ends.
    struct LoginAnswer {
        bool cancelled = false;
        std::string error;
        // Kept on success (neither cancelled nor an error).
        AccessToken token;
    };
    [[nodiscard]] static LoginAnswer Success(std::string userId, std::string token) {
        return {false, {}, {std::move(userId), std::move(token)}};
    }
    [[nodiscard]] static LoginAnswer Cancel() { return {true, {}, {}}; }
    [[nodiscard]] static LoginAnswer Failure(std::string error) { return {false, std::move(error), {}}; }

    explicit FakeSocialLoginSdk(
        std::shared_ptr<FakeSocialLoginDevice> device = std::make_shared<FakeSocialLoginDevice>());
    ~FakeSocialLoginSdk() override;

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    [[nodiscard]] bool IsLoggedIn() const override;
    [[nodiscard]] std::optional<AccessToken> CurrentAccessToken() const override;
    [[nodiscard]] SocialLoginSettings Settings() const override { return settings_; }
    void Init(const SocialLoginInitOptions& options, std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) override;
    void LogOut() override;
    void SetDataProcessingOptions(const DataProcessingOptions& options) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void GraphRequest(const std::string& query, HttpMethod method,
                      std::function<void(const GraphResult&)> callback,
                      const std::map<std::string, std::string>& formData = {}) override;

    // ---- the social network's side ----------------------------------------
    [[nodiscard]] const std::shared_ptr<FakeSocialLoginDevice>& Device() const noexcept { return device_; }
    // What Settings() answers.
    void SetSettings(SocialLoginSettings settings) { settings_ = std::move(settings); }
    // Answer by themselves from now on (off at first).
    void SetAutoAnswer(bool autoAnswer);
    // Queues how the next automatically answered logins end.
    void ScriptLogin(LoginAnswer answer);

    // Whether Init was called and its completion not yet reported.
    [[nodiscard]] bool HasPendingInit() const noexcept { return static_cast<bool>(onInitComplete_); }
    // Marks the SDK initialised and calls the pending init-complete callback.
    void CompleteInit();
    // Calls the hide-game callback Init was given.
    void RaiseHideGame(bool isGameShown);
    [[nodiscard]] const std::optional<SocialLoginInitOptions>& LastInitOptions() const noexcept {
        return initOptions_;
    }

    [[nodiscard]] std::size_t PendingLoginCount() const noexcept { return pendingLogins_.size(); }
    // Ends the oldest pending login; a success keeps its token on the device.
    // Throws InvalidOperationException when none is pending.
    void AnswerLogin(const LoginAnswer& answer);

    [[nodiscard]] const std::vector<FakeGraphRequest>& PendingGraphRequests() const noexcept {
        return pendingGraph_;
    }
    // Answers the oldest pending graph request. Throws InvalidOperationException
    // when none is pending.
    void AnswerGraphRequest(const GraphResult& result);

    // What the game set last.
    [[nodiscard]] const std::optional<DataProcessingOptions>& CurrentDataProcessingOptions() const noexcept {
        return dataProcessingOptions_;
    }
    [[nodiscard]] std::optional<bool> AdvertiserTrackingEnabled() const noexcept {
        return advertiserTracking_;
    }
    [[nodiscard]] std::optional<bool> AutoLogAppEventsEnabled() const noexcept { return autoLogAppEvents_; }

    // Every call in order, one text each: "Init(<app id>)", "ActivateApp()",
    // "LogInWithReadPermissions(public_profile, email)", "LogOut()",
    // "SetDataProcessingOptions(LDU; 1; 1000)", "SetDataProcessingOptions(; 0; 0)",
    // "SetAdvertiserTrackingEnabled(true)", "SetAutoLogAppEventsEnabled(false)",
    // "GraphRequest(GET <query>)".
    [[nodiscard]] const std::vector<std::string>& Calls() const noexcept { return calls_; }
    void ClearCalls() { calls_.clear(); }
    [[nodiscard]] int CountOf(const std::string& callPrefix) const;

private:
    void AnswerScriptedLogins();

    std::shared_ptr<FakeSocialLoginDevice> device_;
    SocialLoginSettings settings_;
    bool initialized_ = false;
    bool autoAnswer_ = false;
    std::optional<SocialLoginInitOptions> initOptions_;
    std::function<void()> onInitComplete_;
    std::function<void(bool)> onHideGame_;
    std::deque<std::function<void(const LoginResult&)>> pendingLogins_;
    std::deque<LoginAnswer> scriptedLogins_;
    std::vector<FakeGraphRequest> pendingGraph_;
    std::optional<DataProcessingOptions> dataProcessingOptions_;
    std::optional<bool> advertiserTracking_;
    std::optional<bool> autoLogAppEvents_;
    std::vector<std::string> calls_;
    // Answers posted to the engine check it: a destroyed fake answers nothing.
    std::shared_ptr<bool> alive_;
};

}  // namespace Platform::Social
