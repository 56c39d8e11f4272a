#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "support/FakeAppStateSeams.h"
#include "windows/states/PrivacySeams.h"

// Scriptable fakes of the privacy implementations' seams, writing to an
// AppCallLog ("privacy.ReplaceTop AccountDeletionPopup", "privacy.Enter
// GenericPopupWithScroll", "privacy.ExitTop GenericPopupWithScroll",
// "social.DeleteUserData", "social.SetTargetAdsDataCollection true",
// "consent.Record false"). Main thread only, like the seams.
namespace CorvaTest {

// One account-deletion popup instance with its two kinds of button.
class FakeAccountDeletionPopup final : public Corvalis::States::IAccountDeletionPopup {
public:
    std::optional<Corvalis::States::AccountDeletionPanel> panel;
    std::int32_t daysLeft = -1;
    std::function<void()> onDelete;
    std::function<void()> onCancel;
    int panelActivations = 0;

    void ActivatePanel(Corvalis::States::AccountDeletionPanel activated, std::int32_t days) override {
        ++panelActivations;
        panel = activated;
        daysLeft = days;
    }
    void SetOnDeleteCallback(std::function<void()> callback) override { onDelete = std::move(callback); }
    void SetOnCancelDeleteCallback(std::function<void()> callback) override {
        onCancel = std::move(callback);
    }
    // The player presses a button: nothing happens when it has no callback.
    void PressDelete() const {
        if (onDelete) onDelete();
    }
    void PressCancel() const {
        if (onCancel) onCancel();
    }
};

// One scrolling generic popup instance.
class FakeGenericPopupWithScroll final : public Corvalis::States::IGenericPopupWithScroll {
public:
    std::optional<Corvalis::States::CollectionGenericPopupInfo> info;
    bool open = false;

    Platform::Task<void> SetupAsync(const Corvalis::States::CollectionGenericPopupInfo& given) override {
        info = given;
        return Platform::Task<void>::CompletedTask();
    }
    void PressConfirm() const {
        if (info && info->ConfirmCallback) info->ConfirmCallback();
    }
    void PressCancel() const {
        if (info && info->CancelCallback) info->CancelCallback();
    }
};

// The popups open at once on a fresh instance each (the newest last), unless
// `failOpen`: then the task faults and the instance is not kept. The scroll
// popup's layer is a stack: ExitTop closes its newest open instance.
class FakePrivacyWindows final : public Corvalis::States::IPrivacyWindows, public LoggingFake {
public:
    std::vector<std::shared_ptr<FakeAccountDeletionPopup>> deletionPopups;
    std::vector<std::shared_ptr<FakeGenericPopupWithScroll>> scrollPopups;
    bool failOpen = false;
    std::vector<Platform::Task<void>> openings;  // every task returned, for the test to inspect

    Platform::Task<void> ReplaceTopWithAccountDeletionPopupAsync(
        std::function<void(Corvalis::States::IAccountDeletionPopup&)> beforeEnter) override {
        Log("privacy.ReplaceTop AccountDeletionPopup");
        if (failOpen) return Failed();
        auto popup = std::make_shared<FakeAccountDeletionPopup>();
        if (beforeEnter) beforeEnter(*popup);
        deletionPopups.push_back(popup);
        return Keep(Platform::Task<void>::CompletedTask());
    }
    Platform::Task<void> EnterGenericPopupWithScrollAsync(
        std::function<Platform::Task<void>(Corvalis::States::IGenericPopupWithScroll&)> beforeEnter)
        override {
        Log("privacy.Enter GenericPopupWithScroll");
        if (failOpen) return Failed();
        auto popup = std::make_shared<FakeGenericPopupWithScroll>();
        Platform::Task<void> setup =
            beforeEnter ? beforeEnter(*popup) : Platform::Task<void>::CompletedTask();
        popup->open = true;
        scrollPopups.push_back(popup);
        return Keep(setup);
    }
    Platform::Task<void> ExitTopOfGenericPopupWithScrollLayerAsync() override {
        Log("privacy.ExitTop GenericPopupWithScroll");
        for (auto it = scrollPopups.rbegin(); it != scrollPopups.rend(); ++it) {
            if ((*it)->open) {
                (*it)->open = false;
                break;
            }
        }
        return Platform::Task<void>::CompletedTask();
    }
    [[nodiscard]] FakeAccountDeletionPopup& LastDeletionPopup() const { return *deletionPopups.back(); }
    [[nodiscard]] FakeGenericPopupWithScroll& LastScrollPopup() const { return *scrollPopups.back(); }

private:
    Platform::Task<void> Failed() {
        return Keep(Platform::Task<void>::FromException(
            std::make_exception_ptr(std::runtime_error("the popup could not open"))));
    }
    Platform::Task<void> Keep(Platform::Task<void> task) {
        openings.push_back(task);
        return task;
    }
};

class FakeSocialNetworkConsent final : public Corvalis::States::ISocialNetworkConsent, public LoggingFake {
public:
    std::vector<bool> consents;
    bool fail = false;

    void SetTargetAdsDataCollection(bool consent) override {
        Log(std::string("social.SetTargetAdsDataCollection ") + (consent ? "true" : "false"));
        if (fail) throw std::runtime_error("the social network refused");
        consents.push_back(consent);
    }
};

// The social services; `hasSocialNetwork` false: no social-network service.
class FakeSocialServicesPrivacy final : public Corvalis::States::ISocialServicesPrivacy, public LoggingFake {
public:
    FakeSocialNetworkConsent socialNetwork;
    bool hasSocialNetwork = true;
    int deletions = 0;

    void DeleteUserData() override {
        ++deletions;
        Log("social.DeleteUserData");
    }
    Corvalis::States::ISocialNetworkConsent* FacebookService() override {
        return hasSocialNetwork ? &socialNetwork : nullptr;
    }
    void SetLog(AppCallLog* callLog) {
        log = callLog;
        socialNetwork.log = callLog;
    }
};

// With `needsConsent` the player is asked; a recorded answer clears it.
class FakeGdprConsentRecord final : public Corvalis::States::IGdprConsentRecord, public LoggingFake {
public:
    bool needsConsent = true;
    std::vector<bool> recorded;

    [[nodiscard]] bool NeedsConsent() const override { return needsConsent; }
    void RecordConsent(bool consent) override {
        recorded.push_back(consent);
        needsConsent = false;
        Log(std::string("consent.Record ") + (consent ? "true" : "false"));
    }
};

}  // namespace CorvaTest
