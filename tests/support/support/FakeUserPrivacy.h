#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/IUserAccountDeletionImplementation.h"
#include "services/IUserPrivacyImplementation.h"

namespace CorvaTest {

// The game's privacy hooks, recorded: each call appends its name to `calls`
// ("enter", "gate", "ask", "revoke", "apply true", "apply false",
// "completed", "exit"); the popups keep their two callbacks for the test to
// press. `gate` is what ShouldAskGDPRConsent answers.
class FakeUserPrivacyImplementation final : public Corvalis::Services::IUserPrivacyImplementation {
public:
    bool gate = true;
    std::vector<std::string> calls;
    std::function<void()> confirm;
    std::function<void()> cancel;

    void OnEnterGDPRState() override { calls.push_back("enter"); }
    bool ShouldAskGDPRConsent() override {
        calls.push_back("gate");
        return gate;
    }
    void ShowGDPRPopup(std::function<void()> acceptCallback, std::function<void()> rejectCallback) override {
        calls.push_back("ask");
        confirm = std::move(acceptCallback);
        cancel = std::move(rejectCallback);
    }
    void ShowConsentRevokePopup(std::function<void()> keepCallback,
                                std::function<void()> revokeCallback) override {
        calls.push_back("revoke");
        confirm = std::move(keepCallback);
        cancel = std::move(revokeCallback);
    }
    void OnSetGDPRConsent(bool consent) override { calls.push_back(consent ? "apply true" : "apply false"); }
    void OnGDPRFlowCompleted() override { calls.push_back("completed"); }
    void OnExitGDPRState() override { calls.push_back("exit"); }
};

// The game's account-deletion hooks with nothing behind them: a grace period
// of `gracePeriodDays`, popups and visuals that do nothing.
class FakeUserAccountDeletionImplementation final
    : public Corvalis::Services::IUserAccountDeletionImplementation {
public:
    std::int32_t gracePeriodDays = 30;

    std::int32_t GracePeriodDays() override { return gracePeriodDays; }
    void ShowDeletionRequestPopup(std::function<void()>, std::function<void()>) override {}
    void ShowCancellationRequestPopup(std::optional<TimePoint>, std::function<void()>) override {}
    void StartAccountDeletionProcess(std::function<void()>) override {}
    void CancelAccountDeletionProcess() override {}
    void OnAccountDeletionDeadlineSurpassed() override {}
    Platform::Task<void> ShowLoadingVisuals() override { return Platform::Task<void>::CompletedTask(); }
    Platform::Task<void> HideLoadingVisuals() override { return Platform::Task<void>::CompletedTask(); }
};

}  // namespace CorvaTest
