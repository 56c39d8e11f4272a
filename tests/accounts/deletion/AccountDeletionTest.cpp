/*
 * Takes account deletion through request, cancellation, status query and local wipe with scripted
 * native answers. A test first sets the answer and its mode, then starts the operation and runs
 * frames until it has settled or timed out. The outcome is read from the text stored under Key,
 * the calls recorded in game and the response listeners still registered. The stored text outlives
 * a single operation, so the loops write or delete it before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeletionFixture.h"
#include "accounts/deletion/AccountDeletion.h"
#include "accounts/deletion/AccountDeletionPersistence.h"
#include "accounts/privacy/GDPR.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/native/ZrGdpr.h"

namespace {

using CorvaTest::DeletionTest;
using Orvex::UserPrivacy::AccountDeletion;
using Orvex::UserPrivacy::AccountDeletionPersistence;
using Platform::PlayerPrefs;
using Platform::Native::AnswerMode;
namespace Gdpr = Platform::Native::ZrGdpr;
using Strings = std::vector<std::string>;

constexpr const char* Key = AccountDeletionPersistence::DeadlineKey;
// 2024-02-01 00:00:00 UTC.
constexpr std::int64_t February1 = 1'706'745'600;
// Frames of 20 ms: a little less, and a little more, than the 2 s time-out.
constexpr int FramesBeforeTimeout = 95;
// Counted on top of the frames before: 95 x 20 ms is 1.9 s, and 105 x 20 ms is 2.1 s.
constexpr int FramesPastTimeout = 10;

class AccountDeletionTest : public DeletionTest {
protected:
    // Built from the base class's game, which already exists because bases are constructed before
    // members.
    AccountDeletion deletion{game};

    void StoreText(const std::string& text) { PlayerPrefs::SetString(Key, text); }
    // The fallback makes an absent key differ from every deadline text, so one string comparison
    // covers both outcomes.
    [[nodiscard]] std::string Stored() { return PlayerPrefs::GetString(Key, "<none>"); }
    // Shows whether a forget request is still waiting: one handler while it waits, none once it
    // was answered or timed out.
    [[nodiscard]] static std::size_t ForgetListeners() {
        return ZQServices::GDPR::ForgetUserResponseListeners().HandlerCount();
    }
};

TEST_F(AccountDeletionTest, GrantedForgetUserStoresTheClientDeadlineAndShowsTheConfirmation) {
    // However the native library answers: inside the call, in a later frame,
    // or from its own thread.
    for (AnswerMode mode : {AnswerMode::Now, AnswerMode::NextFrame, AnswerMode::WorkerThread}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlayerPrefs::DeleteKey(Key);
        game.calls.clear();
        // 123,456,700 ns is 1,234,567 whole ticks of 100 ns, so all seven fraction digits are used
        // and nothing is rounded away.
        clock.Set(Start + std::chrono::hours(12) + std::chrono::nanoseconds(123'456'700));
        device.SetAnswerMode(Gdpr::ForgetUser, mode);
        gdpr.SetForgetUserResult(0);

        // A new object for each mode, so that a deadline cached in an earlier pass cannot satisfy
        // the checks.
        AccountDeletion requester(game);
        requester.StartAccountDeletion();
        device.JoinWorkers();  // the answer is in before the time-out runs
        ASSERT_TRUE(FramesUntil([&] { return !game.calls.empty(); }, 20));

        // Noon on 1 January plus 30 days is noon on 31 January. The Z marks a deadline computed by
        // the client.
        EXPECT_EQ(Stored(), "\"2024-01-31T12:00:00.1234567Z\"");
        // The clock is read again after the frames have run, so this also relies on it standing
        // still between calls to Set.
        EXPECT_EQ(requester.TemporaryCachedDeadline(), clock.UtcNow() + std::chrono::days(30));
        EXPECT_EQ(game.calls, Strings{"popup.confirmation"});
        EXPECT_EQ(ForgetListeners(), 0u);
        // The confirmation's cancel button cancels the deletion.
        gdpr.SetCancelForgetUserResult(0);
        device.SetAnswerMode(Gdpr::CancelForgetUser, AnswerMode::Now);
        // Runs the action that came with the confirmation. The cancel answer arrives inside the
        // call, so the checks below need no frames.
        game.cancelButton();
        EXPECT_EQ(Stored(), "<none>");
        EXPECT_FALSE(requester.TemporaryCachedDeadline().has_value());
        EXPECT_EQ(game.calls, (Strings{"popup.confirmation", "popup.cancelled"}));
    }
}

TEST_F(AccountDeletionTest, RefusedForgetUserStoresAndShowsNothing) {
    for (std::int32_t refusal : {1, 2, 3, 4}) {
        SCOPED_TRACE(refusal);
        gdpr.SetForgetUserResult(refusal);
        deletion.StartAccountDeletion();
        Frames(2);
        EXPECT_EQ(Stored(), "<none>");
        EXPECT_FALSE(deletion.TemporaryCachedDeadline().has_value());
        EXPECT_TRUE(game.calls.empty());
    }
    // Each refusal came from a request of its own: a refused one does not block the next.
    EXPECT_EQ(device.CallCount(Gdpr::ForgetUser), 4u);
}

TEST_F(AccountDeletionTest, UnansweredForgetUserIsNoSuccessAndItsLateAnswerIsIgnored) {
    // The answer is kept back until ReleaseHeld, which lets the test deliver it after the
    // time-out.
    device.SetAnswerMode(Gdpr::ForgetUser, AnswerMode::Held);
    deletion.StartAccountDeletion();
    Frames(FramesBeforeTimeout);
    EXPECT_EQ(ForgetListeners(), 1u);
    Frames(FramesPastTimeout);
    // The time-out removes the listener, so the late answer released below has nobody left to act
    // on it.
    EXPECT_EQ(ForgetListeners(), 0u);

    device.ReleaseHeld();  // a success that comes too late
    // Gives an answer that is handed on in a later frame the chance to arrive, so the checks below
    // do not pass merely by being early.
    Frames(2);
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_FALSE(deletion.TemporaryCachedDeadline().has_value());
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(AccountDeletionTest, TheTimeOutRunsOnScaledGameTime) {
    Platform::Time::SetTimeScale(0.5F);
    device.SetAnswerMode(Gdpr::ForgetUser, AnswerMode::Never);
    deletion.StartAccountDeletion();
    Frames(150);  // 3 s of frames, 1.5 s of game time
    EXPECT_EQ(ForgetListeners(), 1u);
    // 210 frames in all are 4.2 s of frames but 2.1 s of game time, just past the limit of 2 s.
    Frames(60);
    EXPECT_EQ(ForgetListeners(), 0u);
}

TEST_F(AccountDeletionTest, CancelKeepsTheStoredDeadlineUnlessTheServiceGrantsIt) {
    struct Case {
        const char* name;
        AnswerMode mode;
        std::int32_t result;
        bool cancelled;
    };
    // Only result 0 that really arrives cancels. In the last case the result is 0 as well, but it
    // is never delivered, so silence must not count as consent.
    const Case cases[] = {
        {"granted", AnswerMode::NextFrame, 0, true},
        {"deletion already started", AnswerMode::Now, 4, false},
        {"unknown error", AnswerMode::Now, 6, false},
        {"no answer", AnswerMode::Never, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.calls.clear();
        // Written anew for each case, because a granted cancellation deletes it.
        StoreText("\"2024-01-31T00:00:00Z\"");
        device.SetAnswerMode(Gdpr::CancelForgetUser, c.mode);
        gdpr.SetCancelForgetUserResult(c.result);
        deletion.CancelAccountDeletion();
        // 2.1 s in total, so that even the case without an answer has timed out before the checks.
        Frames(FramesBeforeTimeout + FramesPastTimeout);
        EXPECT_EQ(Stored(), c.cancelled ? "<none>" : "\"2024-01-31T00:00:00Z\"");
        EXPECT_EQ(game.calls, c.cancelled ? Strings{"popup.cancelled"} : Strings{});
        // The listener has to go after a grant, a refusal and a time-out alike, or it would react
        // to the answer of a later request.
        EXPECT_EQ(ZQServices::GDPR::CancelForgetUserResponseListeners().HandlerCount(), 0u);
    }
}

TEST_F(AccountDeletionTest, ScheduledStatusStoresTheServiceDeadlineAndShowsIt) {
    StoreText("\"2024-01-31T00:00:00Z\"");
    // One day later than the stored deadline, so the checks can tell which of the two was kept and
    // shown.
    gdpr.SetForgetStatusAnswer(0, February1);
    device.SetAnswerMode(Gdpr::FetchForgetStatus, AnswerMode::WorkerThread);

    Platform::Task<bool> shown = deletion.ShowAccountDeletionOrCancellationPopup(true, true);
    device.JoinWorkers();
    ASSERT_TRUE(FramesUntil([&] { return shown.IsCompleted(); }, 20));

    EXPECT_TRUE(shown.GetResult());
    EXPECT_EQ(Stored(), "\"2024-02-01T00:00:00\"");  // the service's time: no suffix
    // The loading display is hidden before the window opens, and the window gets the deadline in
    // seconds since 1970.
    EXPECT_EQ(game.calls,
              (Strings{"loading.show", "loading.hide", "popup.cancellation " + std::to_string(February1)}));
}

TEST_F(AccountDeletionTest, StatusFetchDeletesTheStoredDeadlineOnlyWhenNotScheduled) {
    struct Case {
        const char* name;
        AnswerMode mode;
        std::int32_t result;
        bool deleted;
    };
    // Only the explicit answer "not scheduled" deletes the text. An error or silence says nothing
    // about the account, so the known deadline has to survive it.
    const Case cases[] = {
        {"not scheduled", AnswerMode::Now, 1, true},
        {"connection error", AnswerMode::Now, 9, false},
        {"server error", AnswerMode::NextFrame, 8, false},
        {"no answer", AnswerMode::Never, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreText("\"2024-01-31T00:00:00Z\"");
        gdpr.SetForgetStatusAnswer(c.result, 0);
        device.SetAnswerMode(Gdpr::FetchForgetStatus, c.mode);
        Platform::Task<std::optional<AccountDeletion::TimePoint>> status =
            deletion.FetchForgetUserStatusAsync();
        ASSERT_TRUE(
            FramesUntil([&] { return status.IsCompleted(); }, FramesBeforeTimeout + FramesPastTimeout));
        // Empty in all four cases: the result alone does not tell "not scheduled" from a failure,
        // only the stored text does.
        EXPECT_FALSE(status.GetResult().has_value());
        EXPECT_EQ(Stored(), c.deleted ? "<none>" : "\"2024-01-31T00:00:00Z\"");
    }
}

TEST_F(AccountDeletionTest, MainMenuWarningSaysTrueOnlyWhenItOpenedTheWindow) {
    struct Case {
        const char* name;
        std::int32_t result;
        bool opened;
        Strings calls;
    };
    // 1706659200 is the stored 31 January and 1706745600 is February1, 86,400 s later, so the
    // number shows which deadline reached the window.
    const Case cases[] = {
        // The service knows no deletion any more: the stored one goes and no
        // window opens, so the main menu must not wait for one.
        {"not scheduled", 1, false, {"loading.show", "loading.hide"}},
        // The service could not tell: the stored deadline is the one known.
        {"connection error", 9, true, {"loading.show", "loading.hide", "popup.cancellation 1706659200"}},
        {"scheduled", 0, true, {"loading.show", "loading.hide", "popup.cancellation 1706745600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.calls.clear();
        StoreText("\"2024-01-31T00:00:00Z\"");
        // Every case passes February1, but only the scheduled one may use it. A time that comes
        // with another result is ignored.
        gdpr.SetForgetStatusAnswer(c.result, February1);
        Platform::Task<bool> warning = deletion.ShowAccountDeletionWarningPopupIfScheduled();
        ASSERT_TRUE(FramesUntil([&] { return warning.IsCompleted(); }, 5));
        EXPECT_EQ(warning.GetResult(), c.opened);
        EXPECT_EQ(game.calls, c.calls);
    }
}

TEST_F(AccountDeletionTest, MainMenuWarningWithNothingStoredAsksNothing) {
    Platform::Task<bool> warning = deletion.ShowAccountDeletionWarningPopupIfScheduled();
    // Complete before any frame has run: without a stored deadline there is neither a loading
    // display nor a native call.
    ASSERT_TRUE(warning.IsCompleted());
    EXPECT_FALSE(warning.GetResult());
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(device.CallCount(Gdpr::FetchForgetStatus), 0u);
}

TEST_F(AccountDeletionTest, ADeletionRequestedInThisRunStaysVisibleWhileTheServiceDoesNotReportIt) {
    deletion.StartAccountDeletion();  // granted at once
    ASSERT_EQ(Stored(), "\"2024-01-31T00:00:00Z\"");
    // Status 1 deletes a stored deadline in the tests above. Here it must not, because this same
    // object was granted the request and the service may not report it yet.
    for (std::int32_t status : {1, 9}) {  // not scheduled (yet), connection error
        SCOPED_TRACE(status);
        game.calls.clear();
        gdpr.SetForgetStatusAnswer(status, 0);
        Platform::Task<bool> warning = deletion.ShowAccountDeletionWarningPopupIfScheduled();
        ASSERT_TRUE(FramesUntil([&] { return warning.IsCompleted(); }, 5));
        EXPECT_TRUE(warning.GetResult());
        EXPECT_EQ(Stored(), "\"2024-01-31T00:00:00Z\"");
        EXPECT_EQ(game.calls, (Strings{"loading.show", "loading.hide", "popup.cancellation 1706659200"}));
    }
}

TEST_F(AccountDeletionTest, SettingsFlowOffersTheRequestWhenNoDeletionIsKnown) {
    gdpr.SetForgetStatusAnswer(1, 0);
    Platform::Task<bool> shown = deletion.ShowAccountDeletionOrCancellationPopup(true, true);
    ASSERT_TRUE(FramesUntil([&] { return shown.IsCompleted(); }, 5));
    // False although a window opens: the result tells whether the window for a known deletion was
    // shown, not the one that offers a request.
    EXPECT_FALSE(shown.GetResult());
    EXPECT_EQ(game.calls, (Strings{"loading.show", "loading.hide", "popup.request"}));

    game.deleteButton();  // the request window's delete action, granted
    EXPECT_EQ(game.calls.back(), "popup.confirmation");
    EXPECT_EQ(Stored(), "\"2024-01-31T00:00:00Z\"");

    // Without the request window allowed nothing opens.
    PlayerPrefs::DeleteKey(Key);
    // The object above was just granted a request and would go on showing that deletion, so the
    // case needs one that has made none.
    AccountDeletion fresh(game);
    game.calls.clear();
    Platform::Task<bool> none = fresh.ShowAccountDeletionOrCancellationPopup(false, true);
    ASSERT_TRUE(FramesUntil([&] { return none.IsCompleted(); }, 5));
    EXPECT_EQ(game.calls, (Strings{"loading.show", "loading.hide"}));
}

TEST_F(AccountDeletionTest, StartUpWipesTheLocalUserOnlyOnceTheDeadlineHasPassed) {
    struct Case {
        const char* name;
        std::chrono::seconds clockPastDeadline;
        bool wiped;
    };
    // The comparison is strict: a clock equal to the deadline does not wipe yet, one second more
    // does.
    const Case cases[] = {
        {"a second before", std::chrono::seconds(-1), false},
        {"at the deadline", std::chrono::seconds(0), false},
        {"a second after", std::chrono::seconds(1), true},
        {"a year after", std::chrono::seconds(366 * 86'400), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.calls.clear();
        StoreText("\"2024-01-31T00:00:00Z\"");
        // Start plus 30 days is exactly the stored time, so the first case sets the clock to
        // 2024-01-30 23:59:59.
        clock.Set(Start + std::chrono::days(30) + c.clockPastDeadline);
        deletion.CleanLocalUserIfAccountDeletionDeadlineSurpassed();
        EXPECT_EQ(game.calls, c.wiped ? Strings{"wipe"} : Strings{});
        // A wipe removes the deadline as well, so a later start finds none to act on.
        EXPECT_EQ(Stored(), c.wiped ? "<none>" : "\"2024-01-31T00:00:00Z\"");
    }
    // A service deadline (no suffix) is UTC clock time too.
    game.calls.clear();
    // The clock still stands where the last case left it, a year past the deadline, so this part
    // has to follow the loop.
    StoreText("\"2024-01-31T00:00:00\"");
    deletion.CleanLocalUserIfAccountDeletionDeadlineSurpassed();
    EXPECT_EQ(game.calls, Strings{"wipe"});
}

TEST_F(AccountDeletionTest, MissingEntryPointSettlesTheRequestAsUnanswered) {
    ExpectLoggedExceptions();
    // With the entry point gone the status call itself fails, and no answer can ever come.
    device.Undefine(Platform::Native::ZrServices, Gdpr::FetchForgetStatus);
    StoreText("\"2024-01-31T00:00:00Z\"");
    Platform::Task<bool> shown = deletion.ShowAccountDeletionOrCancellationPopup(true, true);
    // Five frames are 0.1 s, far below the time-out of 2 s, so it is the failed call that settles
    // the task. The stored deadline is then shown, as after a connection error.
    ASSERT_TRUE(FramesUntil([&] { return shown.IsCompleted(); }, 5));
    EXPECT_TRUE(shown.GetResult());
    EXPECT_EQ(game.calls, (Strings{"loading.show", "loading.hide", "popup.cancellation 1706659200"}));
    // The failure path has to remove its listener too.
    EXPECT_EQ(ZQServices::GDPR::ForgetStatusResponseListeners().HandlerCount(), 0u);
}

}  // namespace
