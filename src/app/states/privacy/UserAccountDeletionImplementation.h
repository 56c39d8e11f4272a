#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "services/IUserAccountDeletionImplementation.h"
#include "windows/states/PrivacySeams.h"

namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

class IGameWindows;

// The game's side of the account-deletion flow. Each popup operation replaces
// the top window of the popup's layer with a new account-deletion popup and,
// before it enters, activates the operation's panel with the days left (the
// popup's own count, UI::AccountDeletionPopup::RemainingDays, of the deletion
// time against the calendar clock, or the grace period) and sets the
// callbacks the operation names: both for the information panel, only the
// cancel callback for the warning and confirmation panels, none for the
// cancelled panel. The operations return without waiting for the popup; one
// that fails to open fails only its own task, which nobody awaits.
//
// The grace period is gracePeriodDays of row 0 of AccountDeletionSettings,
// read at each call (a table without the row fails the call). Main thread.
class UserAccountDeletionImplementation final : public Services::IUserAccountDeletionImplementation {
public:
    // The services are borrowed and outlive the implementation.
    UserAccountDeletionImplementation(ISocialServicesPrivacy& socialServicesManager, IPrivacyWindows& popups,
                                      IGameWindows& windows);
    // Made by the container, which has the services above bound.
    explicit UserAccountDeletionImplementation(Platform::DiContainer& container);

    [[nodiscard]] std::int32_t GracePeriodDays() override;
    void ShowDeletionRequestPopup(std::function<void()> deletionCallback,
                                  std::function<void()> cancelDeletionCallback) override;
    void ShowCancellationRequestPopup(std::optional<TimePoint> forgetTime,
                                      std::function<void()> cancelDeletionCallback) override;
    void StartAccountDeletionProcess(std::function<void()> cancelDeletionCallback) override;
    void CancelAccountDeletionProcess() override;
    void OnAccountDeletionDeadlineSurpassed() override;
    [[nodiscard]] Platform::Task<void> ShowLoadingVisuals() override;
    [[nodiscard]] Platform::Task<void> HideLoadingVisuals() override;

private:
    void OpenPopup(AccountDeletionPanel panel, std::optional<TimePoint> deletionTime,
                   std::function<void()> deletionCallback, std::function<void()> cancelDeletionCallback);

    ISocialServicesPrivacy& socialServicesManager_;
    IPrivacyWindows& popups_;
    IGameWindows& windows_;
};

}  // namespace Corvalis::States
