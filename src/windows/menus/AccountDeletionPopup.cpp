/*
 * Shows one stage of the account deletion at a time and passes the button clicks on to callbacks
 * set from outside. Both ActivatePanel forms end in ShowOnly, which walks the panel list, fills
 * and shows what matches and hides the rest. The day count comes from RemainingDays, which reads
 * no clock itself. OnUIEnter subscribes the buttons and asks for the blur; OnUIExit undoes both,
 * with blurRequested_ carrying the state between them.
 */
#include "windows/menus/AccountDeletionPopup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/localization/LocalizedKey.h"
#include "match/view/BlurController.h"
#include "platform/util/Browser.h"
#include "platform/util/WallClock.h"

namespace Corvalis::UI {

void AccountDeletionPanelBase::Show(std::int32_t days) {
    if (Platform::TextComponentBase* target = text.Get()) {
        const Orvex::Localization::FormatArgument args[] = {days};
        target->SetText(Orvex::Localization::LocalizedKey(PopupTextKey()).FormatLocalized(args));
    }
    // Activated only after the text is set, so the panel does not appear with an earlier count; a
    // panel without a text still appears.
    if (Platform::GameObject* node = panel.Get()) node->SetActive(true);
}

void AccountDeletionPanelBase::Hide() {
    if (Platform::GameObject* node = panel.Get()) node->SetActive(false);
}

void AccountDeletionPopup::Inject(Platform::DiContainer& container) {
    // Overwrites what Construct set; whichever runs later wins.
    accountDeletion_ = container.TryResolve<Services::IUserAccountDeletionImplementation>();
}

void AccountDeletionPopup::ActivatePanel(States::AccountDeletionPanel stage, std::int32_t daysLeft) {
    ShowOnly([stage](const AccountDeletionPanelBase& p) { return p.Stage() == stage; }, daysLeft);
}

void AccountDeletionPopup::ShowOnly(const std::function<bool(const AccountDeletionPanelBase&)>& chosen,
                                    std::int32_t days) {
    // Visits the whole list without stopping at a match, since the stage shown before has to be
    // hidden too. If nothing matches, all panels end up hidden.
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
    // Only matters when no deletion time is given; without an implementation the count is then 0.
    const std::int32_t grace = accountDeletion_ != nullptr ? accountDeletion_->GracePeriodDays() : 0;
    return RemainingDays(deletionTime, Platform::WallClock::UtcNow(), grace);
}

std::int32_t AccountDeletionPopup::RemainingDays(std::optional<TimePoint> deletionTime, TimePoint now,
                                                 std::int32_t gracePeriodDays) {
    if (!deletionTime.has_value()) return gracePeriodDays;
    // Both instants as whole days plus a rest within the day, so that two
    // instants at the clock's ends are not subtracted in ticks (which would
    // overflow). The ceiling goes towards positive infinity: 1.5 days past
    // is -1, 6 hours past 0.
    using Ticks = TimePoint::duration;
    constexpr Ticks::rep ticksPerDay = std::chrono::duration_cast<Ticks>(std::chrono::days{1}).count();
    const auto split = [](Ticks::rep ticks, std::int64_t& days, Ticks::rep& rest) {
        days = ticks / ticksPerDay;
        rest = ticks % ticksPerDay;
        // Division truncates towards zero, so an instant before the epoch needs moving to the day
        // below: -6 hours gives day 0, rest -6 h, and becomes day -1, rest 18 h. The rest thus
        // stays within 0 and one day.
        if (rest < 0) {
            rest += ticksPerDay;
            --days;
        }
    };
    std::int64_t deadlineDays = 0, nowDays = 0;
    Ticks::rep deadlineRest = 0, nowRest = 0;
    split(deletionTime->time_since_epoch().count(), deadlineDays, deadlineRest);
    split(now.time_since_epoch().count(), nowDays, nowRest);
    // Day 10 18:00 seen from day 9 06:00 is 1 + 1 = 2; day 10 06:00 seen from day 11 18:00 is -1 +
    // 0 = -1. Equal rests add nothing.
    const std::int64_t days = deadlineDays - nowDays + (deadlineRest > nowRest ? 1 : 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(days, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void AccountDeletionPopup::OnDeleteAccountButtonClicked() {
    if (OnDeleteCallback) OnDeleteCallback();
}

void AccountDeletionPopup::OnCancelDeletionButtonClicked() {
    if (OnCancelDeleteCallback) OnCancelDeleteCallback();
}

Platform::Task<void> AccountDeletionPopup::OnUIEnter() {
    // Entering again without an exit must not leave a button subscribed twice.
    clicks_.clear();
    if (Platform::Button* button = deleteAccountButton.Get())
        clicks_.push_back(button->SubscribeClick([this] { OnDeleteAccountButtonClicked(); }));
    for (const auto& handle : cancelDeletionButtons)
        if (Platform::Button* button = handle.Get())
            clicks_.push_back(button->SubscribeClick([this] { OnCancelDeletionButtonClicked(); }));
    // Without a controller the flag stays false, so the exit gives nothing back.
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
    // Reset even when the controller is gone by now, so that the next entry can ask again.
    blurRequested_ = false;
    co_await UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void ReadMoreAccountDeletionButton::OnClick() { (void)Platform::Browser::OpenURL(HelpArticleUrl); }

}  // namespace Corvalis::UI
