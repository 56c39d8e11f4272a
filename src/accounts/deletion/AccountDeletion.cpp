/*
 * Drives the deletion of a player's account through the privacy service and keeps the expected
 * deadline twice: in temporaryCachedDeadline for this run and in AccountDeletionPersistence across
 * runs. Each service call goes through Request, which turns a callback answer into an optional
 * that is empty when no answer came. Starting and cancelling touch the deadlines only after a
 * success answer, then have the game's implementation show the outcome. The popup flows fetch the
 * status first and choose a window from the best deadline known.
 */
#include "accounts/deletion/AccountDeletion.h"

#include <exception>
#include <utility>

#include "accounts/privacy/GDPR.h"
#include "accounts/privacy/TaskUtils.h"
#include "platform/log/Log.h"
#include "platform/util/EventSource.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "services/IUserAccountDeletionImplementation.h"

namespace Orvex::UserPrivacy {

namespace {

using ZQServices::CancelForgetUserResult;
using ZQServices::FetchForgetStatusResult;
using ZQServices::ForgetUserResult;
using ZQServices::GDPR;

// One request to the privacy service: a listener of its own on `listeners`
// completes the answer (on whatever thread the native library answers),
// `call` asks the bridge, and the wait ends after the time-out at the
// latest. None when the request timed out or the bridge call failed. The
// listener is removed before this returns.
template <class Answer, class... Args>
Platform::Task<std::optional<Answer>> Request(Platform::EventSource<Args...>& listeners, void (*call)()) {
    // The time-out, the listener and the failed call all compete to settle this one source; the
    // Try forms let the first win and ignore the rest.
    Platform::TaskCompletionSource<Answer> source;
    TaskUtils::Timeout(source, AccountDeletion::PlinthRequestTimeout);
    // Subscribed before the call, so an answer that comes at once is not missed. The lambda holds
    // its own copy of the source because it may run on another thread while this coroutine is
    // suspended.
    Platform::Subscription listener =
        listeners.Subscribe([source](Args... args) { source.TrySetResult(Answer{args...}); });
    try {
        call();
    } catch (const std::exception& error) {
        Platform::Log::Exception(error);
        // Ends the wait now rather than after the full time-out; the await below then throws and
        // the result stays empty.
        source.TrySetCanceled();
    }
    Platform::Task<Answer> answer = source.GetTask();
    std::optional<Answer> result;
    try {
        result = co_await answer;
    } catch (const Platform::OperationCanceledException&) {
    }
    // The answered and the cancelled path both pass here, as the cancellation is caught above.
    listener.Reset();
    co_return result;
}

}  // namespace

AccountDeletion::AccountDeletion(::Corvalis::Services::IUserAccountDeletionImplementation& implementation)
    : userAccountDeletionImplementation(implementation) {}

double AccountDeletion::GracePeriodDays() {
    return static_cast<double>(userAccountDeletionImplementation.GracePeriodDays());
}

void AccountDeletion::StartAccountDeletion() {
    // The task is let go, so the caller does not learn how the request ends; what a success
    // changes is done inside the coroutine.
    Platform::Task<void> request = StartAccountDeletionAsync();
    (void)request;
}

void AccountDeletion::CancelAccountDeletion() {
    Platform::Task<void> request = CancelAccountDeletionAsync();
    (void)request;
}

Platform::Task<void> AccountDeletion::StartAccountDeletionAsync() {
    Platform::Task<std::optional<ForgetUserResult>> request =
        Request<ForgetUserResult>(GDPR::ForgetUserResponseListeners(), &GDPR::ForgetUser);
    const std::optional<ForgetUserResult> result = co_await request;
    // An empty optional is unequal to any value, so a time-out leaves here just as a refusal does.
    if (result != ForgetUserResult::ForgetUserResultSuccess) co_return;
    // One day is 86'400 seconds, and counting in double keeps fractions: 30 days give 2,592,000
    // seconds, half a day 43,200. The cast then truncates to the tick of TimePoint.
    const auto gracePeriod = std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double, std::ratio<86'400>>(GracePeriodDays()));
    const TimePoint deadline = Platform::WallClock::UtcNow() + gracePeriod;
    // Both copies are set before the window opens, because its cancel action leads to
    // CancelAccountDeletionAsync, which clears them. That action captures this, so the object must
    // outlive the window.
    temporaryCachedDeadline = deadline;
    AccountDeletionPersistence::SaveDeadline(deadline, AccountDeletionPersistence::DeadlineKind::ClientUtc);
    userAccountDeletionImplementation.StartAccountDeletionProcess([this] { CancelAccountDeletion(); });
}

Platform::Task<void> AccountDeletion::CancelAccountDeletionAsync() {
    Platform::Task<std::optional<CancelForgetUserResult>> request =
        Request<CancelForgetUserResult>(GDPR::CancelForgetUserResponseListeners(), &GDPR::CancelForgetUser);
    const std::optional<CancelForgetUserResult> result = co_await request;
    if (result != CancelForgetUserResult::CancelForgetUserResultSuccess) co_return;
    // Both copies go together: if this one stayed, RunPopupFlow would still find a deadline and
    // offer to cancel a deletion that is already cancelled.
    temporaryCachedDeadline.reset();
    AccountDeletionPersistence::DeleteDeadline();
    userAccountDeletionImplementation.CancelAccountDeletionProcess();
}

Platform::Task<AccountDeletion::Status> AccountDeletion::FetchStatus() {
    using Answer = std::pair<FetchForgetStatusResult, ZQServices::DateTime>;
    Platform::Task<std::optional<Answer>> request =
        Request<Answer>(GDPR::ForgetStatusResponseListeners(), &GDPR::FetchForgetStatus);
    const std::optional<Answer> answer = co_await request;
    // Starts as Unknown without a deadline, and stays so for a time-out and for any answer other
    // than the two handled below.
    Status status;
    if (!answer) co_return status;
    if (answer->first == FetchForgetStatusResult::ForgetScheduled) {
        AccountDeletionPersistence::SaveDeadline(answer->second,
                                                 AccountDeletionPersistence::DeadlineKind::FromService);
        status.Outcome = StatusOutcome::Scheduled;
        status.Deadline = answer->second;
    } else if (answer->first == FetchForgetStatusResult::ForgetNotScheduled) {
        // A deletion requested in this run protects the stored deadline from a "not scheduled"
        // answer. Otherwise it is dropped, so that neither the main menu warning nor the start-up
        // check acts on it.
        if (!temporaryCachedDeadline && AccountDeletionPersistence::HasDeadline()) {
            AccountDeletionPersistence::DeleteDeadline();
        }
        status.Outcome = StatusOutcome::NotScheduled;
    }
    co_return status;
}

Platform::Task<std::optional<AccountDeletion::TimePoint>> AccountDeletion::FetchForgetUserStatusAsync() {
    Platform::Task<Status> fetch = FetchStatus();
    const Status status = co_await fetch;
    // Filled only for a scheduled deletion; the cached and stored deadlines are not used as a
    // fallback here.
    co_return status.Deadline;
}

Platform::Task<AccountDeletion::PopupOutcome> AccountDeletion::RunPopupFlow(
    bool allowDeletionRequestPopup, bool allowCancellationRequestPopup) {
    Platform::Task<void> showLoading = userAccountDeletionImplementation.ShowLoadingVisuals();
    co_await showLoading;
    Platform::Task<Status> fetch = FetchStatus();
    const Status status = co_await fetch;
    std::optional<TimePoint> deadline = status.Deadline;
    // If a deletion with deadline D was requested in this run and the service answers "not
    // scheduled", D is used and the cancellation window can open. If none was requested, that
    // answer is final, whereas Unknown falls back on the stored deadline.
    if (!deadline) deadline = temporaryCachedDeadline;
    if (!deadline && status.Outcome == StatusOutcome::Unknown)
        deadline = AccountDeletionPersistence::TryGetDeadline();
    // The overlay is taken down before any window opens, and also when none will.
    Platform::Task<void> hideLoading = userAccountDeletionImplementation.HideLoadingVisuals();
    co_await hideLoading;
    PopupOutcome outcome;
    outcome.DeadlineKnown = deadline.has_value();
    if (deadline) {
        // A known deadline rules out the request window even when cancelling is not allowed; the
        // outcome is then DeadlineKnown true and WindowOpened false.
        if (allowCancellationRequestPopup) {
            userAccountDeletionImplementation.ShowCancellationRequestPopup(
                deadline, [this] { CancelAccountDeletion(); });
            outcome.WindowOpened = true;
        }
    } else if (allowDeletionRequestPopup) {
        userAccountDeletionImplementation.ShowDeletionRequestPopup([this] { StartAccountDeletion(); },
                                                                   [this] { CancelAccountDeletion(); });
        outcome.WindowOpened = true;
    }
    co_return outcome;
}

Platform::Task<bool> AccountDeletion::ShowAccountDeletionOrCancellationPopup(
    bool allowDeletionRequestPopup, bool allowCancellationRequestPopup) {
    Platform::Task<PopupOutcome> flow =
        RunPopupFlow(allowDeletionRequestPopup, allowCancellationRequestPopup);
    const PopupOutcome outcome = co_await flow;
    co_return outcome.DeadlineKnown;
}

Platform::Task<bool> AccountDeletion::ShowAccountDeletionWarningPopupIfScheduled() {
    // The stored deadline only decides whether to ask. If the service then answers "not scheduled"
    // and nothing was requested in this run, no window opens and the result is false.
    if (!AccountDeletionPersistence::HasDeadline()) co_return false;
    Platform::Task<PopupOutcome> flow = RunPopupFlow(false, true);
    const PopupOutcome outcome = co_await flow;
    co_return outcome.WindowOpened;
}

void AccountDeletion::CleanLocalUserIfAccountDeletionDeadlineSurpassed() {
    if (!AccountDeletionPersistence::HasSurpassedDeadline()) return;
    // Deleted before the game drops the user, so the next start finds no passed deadline and does
    // not repeat this.
    AccountDeletionPersistence::DeleteDeadline();
    userAccountDeletionImplementation.OnAccountDeletionDeadlineSurpassed();
}

}  // namespace Orvex::UserPrivacy
