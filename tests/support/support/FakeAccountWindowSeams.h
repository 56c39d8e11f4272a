/*
 * Stands in for the services behind the account windows, so a test can drive those windows and
 * then read back what they asked for. Calls go into public journals, counters and flags that the
 * test reads directly, and the answers come from public fields it sets beforehand. Sign-in
 * requests never finish by themselves: their callbacks queue up until the test answers them, and
 * analytics actions likewise wait for an explicit initialize call. No fake does any locking.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/EventSource.h"
#include "windows/menus/AccountWindowSeams.h"

namespace CorvaTest {

// The sign-in manager of the account windows: records each call in
// `journal` ("login facebook", "login apple", "login guest", "forced-link",
// "use-cloud", "discard", "logout facebook", "logout apple") and keeps the pending callbacks for the test to
// answer. DiscardLogin with `linkUnderWay` raises OnConflictCanceled.
class FakeLoginSocialServices final : public Corvalis::UI::ILoginSocialServices {
public:
    [[nodiscard]] bool IsAppleSignInSupported() const override { return appleSupported; }
    void LoginFacebook(std::function<void(bool)> onResult) override {
        Start("login facebook", std::move(onResult));
    }
    void LoginApple(std::function<void(bool)> onResult) override {
        Start("login apple", std::move(onResult));
    }
    void LoginGuest(std::function<void(bool)> onResult) override {
        Start("login guest", std::move(onResult));
    }
    void SendForcedLinkRequest(std::function<void(bool)> onAnswered) override {
        Start("forced-link", std::move(onAnswered));
    }
    // False is journaled too, as "use-device", so a test can tell which side of a conflict was
    // kept.
    void UseCloudProgress(bool useCloud) override {
        journal.push_back(useCloud ? "use-cloud" : "use-device");
    }
    void DiscardLogin() override {
        journal.push_back("discard");
        if (linkUnderWay) {
            // Cleared before the raise, so a handler that discards again adds a second "discard"
            // entry but does not raise the event twice.
            linkUnderWay = false;
            conflictCanceled.Raise();
        }
    }
    [[nodiscard]] Platform::EventSource<>& OnConflictCanceled() override { return conflictCanceled; }
    [[nodiscard]] bool IsLoggedInWithFacebook() const override { return facebookLoggedIn; }
    [[nodiscard]] bool IsLoggedInWithApple() const override { return appleLoggedIn; }
    void LogoutFacebook() override {
        journal.push_back("logout facebook");
        // Only the logouts change the logged-in flags here. A successful Answer leaves them alone,
        // so a test that needs a logged-in state sets the flag itself.
        facebookLoggedIn = false;
    }
    void LogoutApple() override {
        journal.push_back("logout apple");
        appleLoggedIn = false;
    }

    // Answers the oldest pending call.
    void Answer(bool success) {
        // Needs at least one pending call, because front() on an empty vector is undefined. The
        // callback is taken out and erased before it runs, so it may start another login: that one
        // joins the end of the queue without disturbing the call in progress. With Facebook and
        // then guest pending, Answer(true) answers Facebook and leaves guest first.
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(success);
    }

    bool appleSupported = false;
    bool linkUnderWay = false;
    bool facebookLoggedIn = false;
    bool appleLoggedIn = false;
    std::vector<std::string> journal;
    std::vector<std::function<void(bool)>> pending;
    Platform::EventSource<> conflictCanceled;

private:
    // Shared by the four calls that take a callback, so journal order matches the order in which
    // Answer serves them. Discards and logouts add journal entries without a pending callback, so
    // indexes in the two vectors can differ.
    void Start(std::string entry, std::function<void(bool)> callback) {
        journal.push_back(std::move(entry));
        pending.push_back(std::move(callback));
    }
};

// Counts the heartbeat changes; `extended` tells the current state.
class FakeConnectionHeartbeat final : public Corvalis::UI::IConnectionHeartbeat {
public:
    void ExtendHeartbeatTimeout() override {
        extended = true;
        // Counts calls, not changes of state: two extends and one reset give extends 2, resets 1
        // and extended false.
        ++extends;
    }
    void ResetHeartbeatTimeout() override {
        extended = false;
        ++resets;
    }
    bool extended = false;
    int extends = 0;
    int resets = 0;
};

// Records the company pages opened ("privacy", "terms", "support
// <first tier> <game id> <user id>", "web <address>").
class FakeCompanyInfo final : public Corvalis::UI::ICompanyInfo {
public:
    void DisplayPrivacyPolicy() override { opened.push_back("privacy"); }
    void DisplayTermsAndConditions() override { opened.push_back("terms"); }
    void DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameId,
                                    const std::string& userId) override {
        // The flag is written as a word, so true with game "g1" and user "u7" gives "support true
        // g1 u7".
        opened.push_back("support " + std::string(isFirstTierGame ? "true " : "false ") + gameId + " " +
                         userId);
    }
    void OpenWebPage(const std::string& address) override { opened.push_back("web " + address); }
    std::vector<std::string> opened;
};

// Holds the actions until Initialize(); after it, runs them at once.
class FakeAnalyticsInitializer final : public Corvalis::UI::IAnalyticsInitializer {
public:
    void AddOnInitializeEvent(std::function<void()> action) override {
        if (initialized)
            action();
        else
            waiting.push_back(std::move(action));
    }
    void Initialize() {
        // Set before the waiting actions run, so an action that registers another has it run at
        // once instead of leaving it in the list. Moving the list out first also means a second
        // Initialize does not repeat old actions.
        initialized = true;
        auto actions = std::move(waiting);
        waiting.clear();
        for (auto& action : actions) action();
    }
    bool initialized = false;
    std::vector<std::function<void()>> waiting;
};

// Records each report as "step/result/context".
class FakePrivacyConsentReporter final : public Corvalis::UI::IPrivacyConsentReporter {
public:
    void ReportPrivacyPolicyConsent(const std::string& step, const std::string& clickResult,
                                    const std::string& context) override {
        // Empty parts keep their slashes, so an empty context gives "step/result/".
        reports.push_back(step + "/" + clickResult + "/" + context);
    }
    std::vector<std::string> reports;
};

// A fixed device account.
class FakeDeviceAccountSummary final : public Corvalis::UI::IDeviceAccountSummary {
public:
    [[nodiscard]] std::uint32_t Level() const override { return level; }
    [[nodiscard]] std::uint64_t Coins() const override { return coins; }
    [[nodiscard]] std::uint64_t Gems() const override { return gems; }
    std::uint32_t level = 0;
    std::uint64_t coins = 0;
    std::uint64_t gems = 0;
};

}  // namespace CorvaTest
