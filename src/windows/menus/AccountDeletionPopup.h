#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/IUserAccountDeletionImplementation.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/states/PrivacySeams.h"

namespace Corvalis::UI {

// One stage panel of the account-deletion popup: its object and its text
// (may be absent), whose localized key takes the whole days as {0}.
class AccountDeletionPanelBase : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> panel;
    Platform::Handle<Platform::TextComponentBase> text;

    [[nodiscard]] virtual const char* PopupTextKey() const = 0;
    [[nodiscard]] virtual States::AccountDeletionPanel Stage() const = 0;

    // Formats the text (when there is one) with `days`, then shows the panel.
    void Show(std::int32_t days);
    void Hide();
};

class AccountDeletionInformationPanel final : public AccountDeletionPanelBase {
public:
    [[nodiscard]] const char* PopupTextKey() const override { return "account_deletion_information"; }
    [[nodiscard]] States::AccountDeletionPanel Stage() const override {
        return States::AccountDeletionPanel::Information;
    }
};
class AccountDeletionWarningPanel final : public AccountDeletionPanelBase {
public:
    [[nodiscard]] const char* PopupTextKey() const override { return "account_deletion_warning"; }
    [[nodiscard]] States::AccountDeletionPanel Stage() const override {
        return States::AccountDeletionPanel::Warning;
    }
};
class AccountDeletionConfirmationPanel final : public AccountDeletionPanelBase {
public:
    [[nodiscard]] const char* PopupTextKey() const override { return "account_deletion_confirmation"; }
    [[nodiscard]] States::AccountDeletionPanel Stage() const override {
        return States::AccountDeletionPanel::Confirmation;
    }
};
class AccountDeletionCancelledPanel final : public AccountDeletionPanelBase {
public:
    [[nodiscard]] const char* PopupTextKey() const override { return "account_deletion_cancelled"; }
    [[nodiscard]] States::AccountDeletionPanel Stage() const override {
        return States::AccountDeletionPanel::Cancelled;
    }
};

// The account-deletion popup (registry entry AccountDeletionPopup, popup
// layer): one of its four stage panels, the delete button and the cancel
// buttons, whose actions the privacy flow sets (an unset one does nothing).
// It never closes itself; the next stage replaces it. A full-screen blur
// lies behind it while it is open. The grace period comes from the account
// deletion implementation (container or Construct). Main thread.
class AccountDeletionPopup final : public Orvex::UI::UICanvasBasedUIComponent,
                                   public Platform::IInjectable,
                                   public States::IAccountDeletionPopup {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    std::vector<Platform::Handle<AccountDeletionPanelBase>> panels;
    Platform::Handle<Platform::Button> deleteAccountButton;
    std::vector<Platform::Handle<Platform::Button>> cancelDeletionButtons;

    // Borrowed: it outlives the popup.
    void Construct(Services::IUserAccountDeletionImplementation* accountDeletion) noexcept {
        accountDeletion_ = accountDeletion;
    }
    void Inject(Platform::DiContainer& container) override;

    // Shows the panels of class T with the day count, hides the others.
    template <class T>
    void ActivatePanel(std::optional<TimePoint> deletionTime) {
        ShowOnly([](const AccountDeletionPanelBase& p) { return typeid(p) == typeid(T); },
                 CalculateRemainingDurationInDays(deletionTime));
    }
    // The stage's panel with `daysLeft` already counted.
    void ActivatePanel(States::AccountDeletionPanel stage, std::int32_t daysLeft) override;

    void RegisterDeleteCallback(std::function<void()> action) { OnDeleteCallback = std::move(action); }
    void RegisterCancelDeleteCallback(std::function<void()> action) {
        OnCancelDeleteCallback = std::move(action);
    }
    void SetOnDeleteCallback(std::function<void()> callback) override {
        RegisterDeleteCallback(std::move(callback));
    }
    void SetOnCancelDeleteCallback(std::function<void()> callback) override {
        RegisterCancelDeleteCallback(std::move(callback));
    }

    // The whole days until `deletionTime` from the calendar clock
    // (Platform::WallClock), or the grace period when no time is given.
    [[nodiscard]] std::int32_t CalculateRemainingDurationInDays(std::optional<TimePoint> deletionTime) const;
    // The same against `now`: the fractional days taken up to the next whole
    // number (negative once past: -1 for 1.5 days past, 0 for 6 hours past),
    // saturated to 32 bits. The one day count of the account-deletion popup:
    // the game's opener passes this to ActivatePanel.
    [[nodiscard]] static std::int32_t RemainingDays(std::optional<TimePoint> deletionTime, TimePoint now,
                                                    std::int32_t gracePeriodDays);

    void OnDeleteAccountButtonClicked();
    void OnCancelDeletionButtonClicked();

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    std::function<void()> OnDeleteCallback;
    std::function<void()> OnCancelDeleteCallback;

private:
    void ShowOnly(const std::function<bool(const AccountDeletionPanelBase&)>& chosen, std::int32_t days);

    Services::IUserAccountDeletionImplementation* accountDeletion_ = nullptr;
    std::vector<Platform::Subscription> clicks_;
    bool blurRequested_ = false;
};

// Opens the maker's help article on permanent account deletion in the
// device's browser; the address is a setting.
class ReadMoreAccountDeletionButton final : public Orvex::UI::OnClickButton {
public:
    static constexpr const char* HelpArticleUrl =
        "https://support.brelmont.example/articles/permanent-account-deletion";

    void OnClick() override;
};

}  // namespace Corvalis::UI
