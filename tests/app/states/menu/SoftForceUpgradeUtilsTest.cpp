/*
 * Checks the soft upgrade offer, from comparing version texts to showing the popup and opening the
 * store page. The comparison is tested alone with tables of version pairs; the routine is tested
 * over the menu fixture, with an installed version below the incentivized one as the starting
 * point. The routine's result depends on both versions and on a flag in the saved session data,
 * which is set when the popup is shown and suppresses it afterwards. The returned task stays open
 * as long as the popup does, so the tests step frames and look at the task in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/states/menu/SoftForceUpgradeUtils.h"
#include "platform/engine/Application.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"

using Corvalis::Services::SaveData;
using Corvalis::Services::SoftForceUpgradeUtils;

namespace {

// Parts are compared from the left and the first difference decides: 1.10.0 against 1.9.9 stops at
// 10 > 9, and 0.9.12 against 0.9.100 at 12 < 100. When one text runs out without a difference the
// answer is false, so 2.0 does not count as lower than 2.0.1.
TEST(SoftForceUpgradeUtils, IsVersionLowerComparesTheInstalledPartsAsNumbers) {
    const struct {
        const char* local;
        const char* incentivized;
        bool lower;
    } cases[] = {
        // clang-format off
        {"1.4.2", "1.5.0", true},
        {"1.10.0", "1.9.9", false},  // numbers, not texts
        {"1.9.0", "1.10.0", true},
        {"0.9.12", "0.9.100", true},
        {"2.0", "2.0.1", false},  // the installed version runs out first
        {"1.2.3", "1.2", false},  // the incentivized version runs out first
        {"1.2.3", "1.2.3", false},
        {"1.2.4", "1.2.3", false},
        {"3", "12.0", true},
        {"1.4.beta", "1.5.0", true},  // decided before the odd part is read
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " < " + c.incentivized);
        EXPECT_EQ(SoftForceUpgradeUtils::IsVersionLower(c.local, c.incentivized), c.lower);
    }
}

// A bad part is rejected on either side, but it has to be reached: in 1.a.0 the equal first parts
// lead on to "a". An empty part, a trailing space and a number too large for 64 bits are rejected
// too.
TEST(SoftForceUpgradeUtils, IsVersionLowerRejectsAComparedPartThatIsNotADecimalInteger) {
    const struct {
        const char* local;
        const char* incentivized;
    } cases[] = {
        {"1.a.0", "1.2.0"}, {"1.2.0", "1.x"},  {"1..2", "1.3.0"},
        {"", "1.0"},        {"1.2 ", "1.2.0"}, {"99999999999999999999", "1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " < " + c.incentivized);
        EXPECT_THROW(static_cast<void>(SoftForceUpgradeUtils::IsVersionLower(c.local, c.incentivized)),
                     Platform::FormatException);
    }
}

class SoftUpgrade : public MenuTest::MenuTest {
protected:
    // 1.4.2 is lower than 1.5.0 in its second part (4 < 5), so the popup is due unless a test
    // changes this.
    SoftUpgrade() {
        Incentivize("1.5.0");
        Platform::Application::SetVersion("1.4.2");
    }
};

TEST_F(SoftUpgrade, PopupShownOnceAndTheRoutineEndsOnlyAfterItClosed) {
    // No frame has run before the checks below: the call itself shows the popup and saves the
    // flag.
    Platform::Task<void> first = SoftForceUpgradeUtils::TrySoftUpgradeRoutine(seams.windows);
    EXPECT_EQ(seams.windows.softUpgradeShows, 1);
    EXPECT_TRUE(SaveData::SessionData().HasSeenSoftUpgrade());
    EXPECT_TRUE(StoredHasSeenSoftUpgrade()) << "saved at once";
    Frames(10);
    EXPECT_FALSE(first.IsCompleted()) << "the popup is still open";

    // The button opens the store page and leaves the popup open.
    seams.windows.PressSoftUpgradeConfirm();
    EXPECT_EQ(browser.opened, std::vector<std::string>{std::string(SoftForceUpgradeUtils::StorePageUrl())});
    Frames(2);
    EXPECT_FALSE(first.IsCompleted());

    seams.windows.CloseSoftUpgradePopup();
    // Closing does not complete the task directly; the routine notices it on the next frame.
    EXPECT_FALSE(first.IsCompleted()) << "checked once per frame";
    Frames(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());

    // The version is still lower, but the saved flag now ends the routine at once without a popup.
    Platform::Task<void> again = SoftForceUpgradeUtils::TrySoftUpgradeRoutine(seams.windows);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(seams.windows.softUpgradeShows, 1);

    // A reset of the saved session data offers it again.
    SaveData::SessionData().Reset();
    // The task is dropped on purpose, since just the number of popups shown matters here.
    static_cast<void>(SoftForceUpgradeUtils::TrySoftUpgradeRoutine(seams.windows));
    EXPECT_EQ(seams.windows.softUpgradeShows, 2);
}

// Covers an equal version, a larger second part (10 > 5) and a larger first part (2 > 1). The flag
// stays unset, so a later, higher incentivized version can still be offered.
TEST_F(SoftUpgrade, InstalledVersionNotLowerCompletesAtOnce) {
    for (const char* installed : {"1.5.0", "1.10.0", "2.0"}) {
        SCOPED_TRACE(installed);
        Platform::Application::SetVersion(installed);
        EXPECT_TRUE(SoftForceUpgradeUtils::TrySoftUpgradeRoutine(seams.windows).IsCompletedSuccessfully());
    }
    EXPECT_EQ(seams.windows.softUpgradeShows, 0);
    EXPECT_FALSE(SaveData::SessionData().HasSeenSoftUpgrade());
}

TEST_F(SoftUpgrade, NonNumericVersionFailsTheRoutineWithoutThePopup) {
    Platform::Application::SetVersion("1.x.0");
    Platform::Task<void> routine = SoftForceUpgradeUtils::TrySoftUpgradeRoutine(seams.windows);
    // The format error is stored in the task instead of leaving the call, and GetResult throws it
    // again.
    ASSERT_TRUE(routine.IsFaulted());
    EXPECT_THROW(routine.GetResult(), Platform::FormatException);
    EXPECT_EQ(seams.windows.softUpgradeShows, 0);
}

TEST_F(SoftUpgrade, StorePageThatCannotOpenIsLogged) {
    // Makes the browser report failure; GoToStore still returns normally and leaves a warning with
    // the page's address.
    browser.result = false;
    SoftForceUpgradeUtils::GoToStore();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[SoftForceUpgradeUtils] The store page could not be opened: " +
                                 std::string(SoftForceUpgradeUtils::StorePageUrl())));
}

}  // namespace
