#include "windows/menus/AccountDeletionPopup.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/localization/LocalizedKey.h"
#include "match/view/BlurController.h"
#include "platform/util/Browser.h"

namespace Corvalis::UI {

void AccountDeletionPanelBase::Show(std::int32_t days) {
    if (Platform::TextComponentBase* target = text.Get()) {
        const Orvex::Localization::FormatArgument args[] = {days};
        target->SetText(Orvex::Localization::LocalizedKey(PopupTextKey()).FormatLocalized(args));
    }
    if (Platform::GameObject* node = panel.Get()) node->SetActive(true);
}

void AccountDeletionPanelBase::Hide() {
    if (Platform::GameObject* node = panel.Get()) node->SetActive(false);
}

void AccountDeletionPopup::Inject(Platform::DiContainer& container) {
    accountDeletion_ = container.TryResolve<Services::IUserAccountDeletionImplementation>();
}

void AccountDeletionPopup::ActivatePanel(States::AccountDeletionPanel stage, std::int32_t daysLeft) {
    ShowOnly([stage](const AccountDeletionPanelBase& p) { return p.Stage() == stage; }, daysLeft);
}

void AccountDeletionPopup::ShowOnly(const std::function<bool(const AccountDeletionPanelBase&)>& chosen,
                                    std::int32_t days) {
    for (const auto& handle : panels) {
        AccountDeletionPanelBase* p = handle.Get();
        if (p == nullptr) continue;
        if (chosen(*p))
            p->Show(days);
        else
            p->Hide();
    }
}

std::int32_t AccountDeletionPopup::CalculateRemainingDurationInDays(
    std::optional<TimePoint> deletionTime) const {
    const std::int32_t grace = accountDeletion_ != nullptr ? accountDeletion_->GracePeriodDays() : 0;
    return RemainingDays(deletionTime, std::chrono::system_clock::now(), grace);
}

std::int32_t AccountDeletionPopup::RemainingDays(std::optional<TimePoint> deletionTime, TimePoint now,
                                                 std::int32_t gracePeriodDays) {
    if (!deletionTime.has_value()) return gracePeriodDays;
    const double days = std::chrono::duration<double, std::ratio<86400>>(*deletionTime - now).count();
    const double whole = std::ceil(days);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (whole <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (whole >= highest) return std::numeric_limits<std::int32_t>::max();
    // ceil of a value in (-1, 0] is -0: still 0 days.
    return static_cast<std::int32_t>(whole);
}

void AccountDeletionPopup::OnDeleteAccountButtonClicked() {
    if (OnDeleteCallback) OnDeleteCallback();
}

void AccountDeletionPopup::OnCancelDeletionButtonClicked() {
    if (OnCancelDeleteCallback) OnCancelDeleteCallback();
}

Platform::Task<void> AccountDeletionPopup::OnUIEnter() {
    clicks_.clear();
    if (Platform::Button* button = deleteAccountButton.Get())
        clicks_.push_back(button->SubscribeClick([this] { OnDeleteAccountButtonClicked(); }));
    for (const auto& handle : cancelDeletionButtons)
        if (Platform::Button* button = handle.Get())
            clicks_.push_back(button->SubscribeClick([this] { OnCancelDeletionButtonClicked(); }));
    if (Match::BlurController* blur = Match::BlurController::Existing(); blur != nullptr && !blurRequested_) {
        blur->Activate(true, false);
        blurRequested_ = true;
    }
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> AccountDeletionPopup::OnUIExit(bool fromTopOfStack) {
    clicks_.clear();
    // Only the blur this popup asked for is given back.
    if (Match::BlurController* blur = Match::BlurController::Existing(); blur != nullptr && blurRequested_)
        blur->Deactivate(false);
    blurRequested_ = false;
    co_await UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void ReadMoreAccountDeletionButton::OnClick() { (void)Platform::Browser::OpenURL(HelpArticleUrl); }

}  // namespace Corvalis::UI
