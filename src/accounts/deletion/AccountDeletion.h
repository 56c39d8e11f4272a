#pragma once

#include <chrono>
#include <optional>

#include "accounts/deletion/AccountDeletionPersistence.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Services {
class IUserAccountDeletionImplementation;
}

namespace Orvex::UserPrivacy {

// The player's account deletion through the maker's privacy service (the
// consent and forget-user bridge ZQServices::GDPR): ask the service to
// forget the account, learn when a requested deletion will happen, cancel it
// before then. The service deletes the account after a grace period; the
// client keeps the expected time (AccountDeletionPersistence) to warn at the
// main menu and, once it has passed, to drop the local user at the next
// start. Every window, the loading overlay and the local wipe are the
// game's (IUserAccountDeletionImplementation).
//
// Requests: each makes its own source, subscribes its own listener to the
// bridge's matching event (removed once the request settles), calls the
// bridge and waits at most PlinthRequestTimeout of scaled game time. The
// listeners run on the native library's thread and only complete their
// source; what an answer changes (stored deadline, windows) happens after
// the wait, on the main thread. A request that times out settles as
// unanswered: nothing is stored, deleted or shown for it, and a late answer
// finds no listener.
//
// Outcomes:
// - forget-user success: deadline = now + the grace period, kept for this
//   run and stored (client time, "Z"), then the confirmation window. Any
//   other answer or a time-out: nothing.
// - cancel success: the kept and the stored deadline are cleared, then the
//   cancelled window. Any other answer or a time-out: nothing (the stored
//   deadline stays).
// - status ForgetScheduled: the service's deadline replaces the stored one.
//   ForgetNotScheduled: the stored deadline is deleted unless a deletion was
//   requested in this run. An error or a time-out changes nothing and the
//   stored deadline, if any, stays the one known.
//
// Created on the main thread; every operation is called there. The
// implementation is borrowed and outlives this object, which outlives the
// requests it starts (it lives as long as the privacy service, for the run).
class AccountDeletion {
public:
    using TimePoint = AccountDeletionPersistence::TimePoint;

    // The time-out of every request to the privacy service, in scaled game time.
    static constexpr std::chrono::seconds PlinthRequestTimeout{2};

    explicit AccountDeletion(
        ::Corvalis::Services::IUserAccountDeletionImplementation& userAccountDeletionImplementation);
    AccountDeletion(const AccountDeletion&) = delete;
    AccountDeletion& operator=(const AccountDeletion&) = delete;

    [[nodiscard]] double GracePeriodDays();

    // Shows the loading overlay around a status fetch, then the cancellation
    // window when a deadline is known and `allowCancellationRequestPopup`,
    // or the deletion request window when none is known and
    // `allowDeletionRequestPopup`. The deadline known is the service's, else
    // the one requested in this run, else (when the service did not answer
    // or answered an error) the stored one. Yields whether a deadline is
    // known.
    [[nodiscard]] Platform::Task<bool> ShowAccountDeletionOrCancellationPopup(
        bool allowDeletionRequestPopup, bool allowCancellationRequestPopup);
    // False at once (no overlay, no request) when no deadline is stored;
    // otherwise the flow above without the request window, yielding whether
    // it opened the cancellation window (so the main menu waits only for a
    // window that is there).
    [[nodiscard]] Platform::Task<bool> ShowAccountDeletionWarningPopupIfScheduled();
    // The deletion window's delete action; fire and forget.
    void StartAccountDeletion();
    // The cancel action of every deletion window; fire and forget.
    void CancelAccountDeletion();
    // The deadline of a scheduled deletion as the service reports it (stored
    // as it comes), or none (not scheduled, an error or a time-out).
    [[nodiscard]] Platform::Task<std::optional<TimePoint>> FetchForgetUserStatusAsync();
    // At start-up, once the saved record is loaded: when the stored deadline
    // has passed, deletes it and drops the local user.
    void CleanLocalUserIfAccountDeletionDeadlineSurpassed();

    // The deadline of a deletion requested in this run; never stored here.
    [[nodiscard]] std::optional<TimePoint> TemporaryCachedDeadline() const noexcept {
        return temporaryCachedDeadline;
    }

private:
    enum class StatusOutcome { Scheduled, NotScheduled, Unknown };
    struct Status {
        StatusOutcome Outcome = StatusOutcome::Unknown;
        std::optional<TimePoint> Deadline;
    };
    struct PopupOutcome {
        bool DeadlineKnown = false;
        bool WindowOpened = false;
    };

    [[nodiscard]] Platform::Task<PopupOutcome> RunPopupFlow(bool allowDeletionRequestPopup,
                                                            bool allowCancellationRequestPopup);
    [[nodiscard]] Platform::Task<Status> FetchStatus();
    [[nodiscard]] Platform::Task<void> StartAccountDeletionAsync();
    [[nodiscard]] Platform::Task<void> CancelAccountDeletionAsync();

    ::Corvalis::Services::IUserAccountDeletionImplementation& userAccountDeletionImplementation;
    std::optional<TimePoint> temporaryCachedDeadline;
};

}  // namespace Orvex::UserPrivacy
