/*
 * Checks how the account deletion popups are filled and what the deletion calls do to the user's
 * data and the loading window. The object under test gets its day counts from a configuration
 * table and a manual wall clock, and opens its popups through a fake that keeps each one for
 * inspection. The social, popup and window fakes share one log, so calls to different services can
 * be compared in order. A test that rewrites the table must clear the configuration cache
 * afterwards for the new rows to be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "app/states/privacy/UserAccountDeletionImplementation.h"
#include "core/config/ConfigurationService.h"
#include "platform/util/WallClock.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakePrivacySeams.h"

namespace {

using Corvalis::States::AccountDeletionPanel;
using Corvalis::States::UserAccountDeletionImplementation;
using namespace std::chrono_literals;

// The implementation over the bundled tables (grace period 30 days), the
// popups' and windows' fakes and a wall clock that moves only when told.
class AccountDeletion : public TablesTest::TablesTest {
protected:
    AccountDeletion() {
        // The clock is installed globally but owned by this fixture, so TearDown has to take it
        // out before the member is destroyed.
        Platform::WallClock::SetCurrent(&clock);
        popups.log = &seams.log;
        social.SetLog(&seams.log);
    }
    void TearDown() override {
        Platform::WallClock::SetCurrent(nullptr);
        TablesTest::TearDown();
    }

    Platform::ManualWallClock clock;
    CorvaTest::FakeAppStateSeams seams;
    CorvaTest::FakePrivacyWindows popups;
    CorvaTest::FakeSocialServicesPrivacy social;
    // Declared last because it is built from the fakes above and is destroyed before them.
    UserAccountDeletionImplementation deletion{social, popups, seams.windows};
};

TEST_F(AccountDeletion, TheWarningPanelShowsTheDaysLeftOrTheGracePeriod) {
    // 36 hours are one and a half days, shown as 2 because a started day counts as a whole one.
    deletion.ShowCancellationRequestPopup(clock.UtcNow() + 36h, {});
    EXPECT_EQ(popups.LastDeletionPopup().panel, AccountDeletionPanel::Warning);
    EXPECT_EQ(popups.LastDeletionPopup().daysLeft, 2);

    Write("table_AccountDeletionSettings.json", R"([{"id": 0, "gracePeriodDays": 14}])");
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    EXPECT_EQ(deletion.GracePeriodDays(), 14);
    // Without a deadline the panel falls back to the full grace period, here the 14 days just
    // written.
    deletion.ShowCancellationRequestPopup(std::nullopt, {});
    EXPECT_EQ(popups.LastDeletionPopup().daysLeft, 14);
    EXPECT_EQ(seams.log.Count("privacy.ReplaceTop AccountDeletionPopup"), 2);
}

// Days are rounded up, towards positive infinity, and not cut off at zero: -6 h is -0.25 days and
// gives 0, -36 h is -1.5 and gives -1, while -72 h is exactly -3.
TEST_F(AccountDeletion, TheWarningPanelShowsThePopupsSignedDayCount) {
    const struct {
        std::chrono::seconds ahead;
        std::int32_t days;
    } cases[] = {{36h, 2}, {1s, 1}, {0s, 0}, {-6h, 0}, {-36h, -1}, {-72h, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ahead.count()) + " s ahead");
        // The clock stands still, so the time ahead is exact when the popup works out its days;
        // with a running clock the 0 s row could slip below zero.
        deletion.ShowCancellationRequestPopup(clock.UtcNow() + c.ahead, {});
        EXPECT_EQ(popups.LastDeletionPopup().daysLeft, c.days);
    }
}

TEST_F(AccountDeletion, EachPanelSetsOnlyTheCallbacksItNames) {
    // The expected days are the bundled grace period of 30, except for the warning, whose deadline
    // one hour ahead rounds up to 1.
    const struct {
        const char* name;
        AccountDeletionPanel panel;
        std::vector<std::string> pressed;  // after pressing delete, then cancel
        std::int32_t days;
    } cases[] = {
        {"deletion request", AccountDeletionPanel::Information, {"delete", "cancel"}, 30},
        {"cancellation request", AccountDeletionPanel::Warning, {"cancel"}, 1},
        {"deletion started", AccountDeletionPanel::Confirmation, {"cancel"}, 30},
        {"deletion cancelled", AccountDeletionPanel::Cancelled, {}, 30},
    };
    // Both buttons are pressed on each panel, delete first. A button without a callback leaves no
    // entry, so `pressed` shows which callbacks were passed on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pressed;
        auto onDelete = [&] { pressed.push_back("delete"); };
        auto onCancel = [&] { pressed.push_back("cancel"); };
        switch (c.panel) {
            case AccountDeletionPanel::Information:
                deletion.ShowDeletionRequestPopup(onDelete, onCancel);
                break;
            case AccountDeletionPanel::Warning:
                deletion.ShowCancellationRequestPopup(clock.UtcNow() + 1h, onCancel);
                break;
            case AccountDeletionPanel::Confirmation:
                deletion.StartAccountDeletionProcess(onCancel);
                break;
            case AccountDeletionPanel::Cancelled:
                deletion.CancelAccountDeletionProcess();
                break;
        }
        const auto& popup = popups.LastDeletionPopup();
        EXPECT_EQ(popup.panel, c.panel);
        // Catches a popup that switches on a second panel besides the expected one.
        EXPECT_EQ(popup.panelActivations, 1);
        EXPECT_EQ(popup.daysLeft, c.days);
        popup.PressDelete();
        popup.PressCancel();
        EXPECT_EQ(pressed, c.pressed);
    }
}

TEST_F(AccountDeletion, ThePassedDeadlineDropsTheUserAndTheLoadingVisualsUseTheLoadingWindow) {
    deletion.OnAccountDeletionDeadlineSurpassed();
    EXPECT_EQ(social.deletions, 1);

    Platform::Task<void> showing = deletion.ShowLoadingVisuals();
    Platform::Task<void> hiding = deletion.HideLoadingVisuals();
    // Both tasks are complete without a frame having run, so callers do not wait for the loading
    // window here.
    EXPECT_TRUE(showing.IsCompleted());
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_EQ(seams.windows.loadingTexts, std::vector<std::string>{""});
    EXPECT_EQ(seams.log.entries, (std::vector<std::string>{"social.DeleteUserData", "windows.ShowLoading",
                                                           "windows.ExitTop LoadingWindow"}));
}

TEST_F(AccountDeletion, APopupThatCannotOpenFailsOnlyItsOwnTask) {
    popups.failOpen = true;
    // The call returns normally although the popup fails to open; the exception ends up in the
    // opening's own task.
    deletion.ShowDeletionRequestPopup([] {}, [] {});
    // ASSERT, because the next lines index the first element.
    ASSERT_EQ(popups.openings.size(), 1u);
    EXPECT_TRUE(popups.openings[0].IsFaulted());
    EXPECT_THROW(popups.openings[0].GetResult(), std::runtime_error);
    EXPECT_TRUE(popups.deletionPopups.empty());
}

TEST_F(AccountDeletion, AGracePeriodMissingFromTheConfigurationFails) {
    // The table is valid but has no row with id 0, the id used when the grace period was changed
    // above. The lookup throws instead of using a default.
    Write("table_AccountDeletionSettings.json", R"([{"id": 1, "gracePeriodDays": 14}])");
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    EXPECT_ANY_THROW((void)deletion.GracePeriodDays());
}

}  // namespace
