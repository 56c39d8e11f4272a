/*
 * Turns the steps of the account-deletion flow into popups, and forwards the final deletion and
 * the loading window to the services behind them. The four popup operations differ only in the
 * panel, deletion time and callbacks they hand to OpenPopup, which does the shared work. The popup
 * operations drop the task of the opening, while the loading operations return theirs to the
 * caller.
 */
#include "app/states/privacy/UserAccountDeletionImplementation.h"

#include <utility>

#include "platform/di/DiContainer.h"
#include "platform/util/WallClock.h"
#include "tables/GameTables.h"
#include "windows/menus/AccountDeletionPopup.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::States {

UserAccountDeletionImplementation::UserAccountDeletionImplementation(
    ISocialServicesPrivacy& socialServicesManager, IPrivacyWindows& popups, IGameWindows& windows)
    : socialServicesManager_(socialServicesManager), popups_(popups), windows_(windows) {}

UserAccountDeletionImplementation::UserAccountDeletionImplementation(Platform::DiContainer& container)
    : UserAccountDeletionImplementation(container.Resolve<ISocialServicesPrivacy>(),
                                        container.Resolve<IPrivacyWindows>(),
                                        container.Resolve<IGameWindows>()) {}

std::int32_t UserAccountDeletionImplementation::GracePeriodDays() {
    return Configuration::AccountDeletionSettings::Default()->GracePeriodDays();
}

void UserAccountDeletionImplementation::ShowDeletionRequestPopup(
    std::function<void()> deletionCallback, std::function<void()> cancelDeletionCallback) {
    OpenPopup(AccountDeletionPanel::Information, std::nullopt, std::move(deletionCallback),
              std::move(cancelDeletionCallback));
}

// Without a `forgetTime` the warning panel still opens, and its days are then counted from the
// grace period.
void UserAccountDeletionImplementation::ShowCancellationRequestPopup(
    std::optional<TimePoint> forgetTime, std::function<void()> cancelDeletionCallback) {
    OpenPopup(AccountDeletionPanel::Warning, forgetTime, {}, std::move(cancelDeletionCallback));
}

// No deletion callback is passed, because OpenPopup sets one for the information panel only.
void UserAccountDeletionImplementation::StartAccountDeletionProcess(
    std::function<void()> cancelDeletionCallback) {
    OpenPopup(AccountDeletionPanel::Confirmation, std::nullopt, {}, std::move(cancelDeletionCallback));
}

void UserAccountDeletionImplementation::CancelAccountDeletionProcess() {
    OpenPopup(AccountDeletionPanel::Cancelled, std::nullopt, {}, {});
}

// Goes straight to the deletion of the user's data, with no popup and no further question to the
// player.
void UserAccountDeletionImplementation::OnAccountDeletionDeadlineSurpassed() {
    socialServicesManager_.DeleteUserData();
}

// The caller gets the window's own task and can wait for it or see its failure, unlike with the
// popups.
Platform::Task<void> UserAccountDeletionImplementation::ShowLoadingVisuals() {
    return windows_.ShowLoadingAsync();
}

Platform::Task<void> UserAccountDeletionImplementation::HideLoadingVisuals() {
    return windows_.ExitTopAsync(GameWindow::LoadingWindow);
}

void UserAccountDeletionImplementation::OpenPopup(AccountDeletionPanel panel,
                                                  std::optional<TimePoint> deletionTime,
                                                  std::function<void()> deletionCallback,
                                                  std::function<void()> cancelDeletionCallback) {
    // A callback that an operation doesn't name is left unset on the popup, not overwritten with
    // an empty function. The flags come from the panel and not from whether a callback is empty,
    // so an empty one passed for the information panel is still set.
    const bool setsDelete = panel == AccountDeletionPanel::Information;
    const bool setsCancel = panel != AccountDeletionPanel::Cancelled;
    // Opened without waiting: a failure to open, or to read the grace period,
    // ends only this task. The days are counted when the panel is activated.
    // The implementation lives as long as the game's container, which
    // outlives every popup.
    Platform::Task<void> opening = popups_.ReplaceTopWithAccountDeletionPopupAsync(
        [this, panel, deletionTime, setsDelete, setsCancel, deletion = std::move(deletionCallback),
         cancel = std::move(cancelDeletionCallback)](IAccountDeletionPopup& popup) {
            // The table is read only when there is no deletion time. A missing settings row
            // therefore can't stop a popup whose date is known, while the information,
            // confirmation and cancelled panels, which pass no time, do depend on that row.
            const std::int32_t gracePeriodDays = deletionTime ? 0 : GracePeriodDays();
            popup.ActivatePanel(panel, UI::AccountDeletionPopup::RemainingDays(
                                           deletionTime, Platform::WallClock::UtcNow(), gracePeriodDays));
            if (setsDelete) popup.SetOnDeleteCallback(deletion);
            if (setsCancel) popup.SetOnCancelDeleteCallback(cancel);
        });
    (void)opening;
}

}  // namespace Corvalis::States
