/*
 * Drives the loading window through its static show and hide calls against a windowing fixture,
 * and checks the result through the window manager. A show or hide returns a task that Settle runs
 * to its end, while time-outs move forward only as Seconds pumps frames. A pending automatic hide
 * belongs to the LoadingWindow class and not to an instance, so the fixture's destructor cancels
 * it between tests. The tests cover the text and splash shown, the time-out and what cancels it,
 * overlapping shows and hides, and the error popup that a time-out can leave behind.
 */
#include <gtest/gtest.h>

#include "WindowsCoreFixture.h"
#include "platform/engine/Time.h"
#include "ui/UIType.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

using Corvalis::UI::GenericPopup;
using Corvalis::UI::LoadingWindow;
using Orvex::UI::UIType;
using namespace WindowsCoreTests;

namespace {

class LoadingWindowTest : public WindowsCoreTest {
protected:
    // The default text that the tests expect comes from this table, not from the window's own
    // code.
    LoadingWindowTest() : WindowsCoreTest({{"loading_label", "Loading..."}}) {}
    // A time-out of zero only cancels. Without it a hide left pending by one test, in static
    // state, could fire in the next.
    ~LoadingWindowTest() override { LoadingWindow::HideAfterTimeout(0, false); }

    LoadingWindow* Shown() { return manager().GetInstanceFromType<LoadingWindow>(); }
    bool IsOpen() { return manager().IsUIOpen(UIType::Of<LoadingWindow>()); }
    // Counts a frame as 0.02 s and rounds to the nearest whole frame, so a quotient just under an
    // integer does not lose one: 2.9 s gives 145 frames and 0.2 s gives 10.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
};

}  // namespace

TEST_F(LoadingWindowTest, ShowsTheDefaultTextUnlessGivenOneAndTheSplashOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool splash;
        // No value asks for the default text, while an empty string is a text of its own and is
        // shown as empty.
        std::optional<std::string> text;
        const char* shown;
    };
    // The order matters: the plain rows follow a splash row, so they also check that the splash is
    // switched off again.
    const Case cases[] = {
        {"splash, default text", true, std::nullopt, "Loading..."},
        {"plain, no text: the default", false, std::nullopt, "Loading..."},
        {"plain, empty text", false, std::string(), ""},
        {"splash, own text", true, std::string("Joining"), "Joining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto show = c.splash ? LoadingWindow::ShowSplashAsync(c.text) : LoadingWindow::ShowAsync(c.text);
        ASSERT_TRUE(ui.Settle(show));
        LoadingWindow* window = Shown();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->loadingText->GetText(), c.shown);
        EXPECT_EQ(window->splashBackground->ActiveSelf(), c.splash)
            << "also on an instance that showed it before";
        EXPECT_EQ(window->opaqueBackground->GetColor(), LoadingWindow::defaultBackgroundColor);
        auto hide = LoadingWindow::HideAsync();
        ASSERT_TRUE(ui.Settle(hide));
        EXPECT_FALSE(IsOpen());
    }
    // The loop's last round left the window closed, so this hide has no work to wait for.
    auto again = LoadingWindow::HideAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "nothing to hide completes at once";
}

TEST_F(LoadingWindowTest, TheAutomaticHideRunsOnTheScaledClockAndAShowCancelsIt) {
    auto show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    LoadingWindow::HideAfterTimeout(3, false);
    ASSERT_TRUE(LoadingWindow::HasPendingHide());
    Seconds(2.9);
    EXPECT_TRUE(IsOpen());
    // Brings the total to 3.1 s, just past the 3 s time-out. The timer only starts the hide, so
    // the pump below lets it finish before the window is checked.
    Seconds(0.2);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>())) << "no message asked";

    // A show within the time-out cancels it.
    show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    LoadingWindow::HideAfterTimeout(3, false);
    Seconds(1);
    auto reshow = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(reshow));
    EXPECT_FALSE(LoadingWindow::HasPendingHide());
    // Five seconds have now passed since the time-out was set, well beyond its 3 s, so an
    // uncancelled hide would have closed the window.
    Seconds(4);
    EXPECT_TRUE(IsOpen());

    // Game time stands still with the time scale at zero.
    LoadingWindow::HideAfterTimeout(1, false);
    Platform::Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_TRUE(IsOpen());
    Platform::Time::SetTimeScale(1);
    // The 2 s of frames at scale zero counted for nothing, so the whole 1 s time-out is still to
    // run, and 1.1 s passes it.
    Seconds(1.1);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(IsOpen());
}

// Start-up shows the window from one state and again from the next: a show
// of the open window asks nothing of the manager (no warning of a window
// already on its layer), while a show behind a queued hide still leaves it
// shown.
TEST_F(LoadingWindowTest, AShowOfTheOpenWindowKeepsItWithoutAWarningAndAShowAfterAQueuedHideReopensIt) {
    ASSERT_TRUE(ui.Settle(LoadingWindow::ShowAsync()));
    LoadingWindow* shown = Shown();
    auto again = LoadingWindow::ShowAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "nothing to wait for";
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The same pointer shows that the second show kept the instance and did not replace it.
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);

    auto hide = LoadingWindow::HideAsync();
    // Called before the hide is settled, so the show meets a hide that is still in the queue.
    // Settling the hide first would test only a plain reopening.
    auto reshow = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(hide));
    ASSERT_TRUE(ui.Settle(reshow));
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(IsOpen()) << "the later show wins";
}

TEST_F(LoadingWindowTest, AZeroOrNegativeTimeOutOnlyCancels) {
    auto show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    for (float timeout : {0.0f, -1.0f}) {
        // Sets a real 1 s hide for the next call to cancel. The 2 s below run past it, and the
        // window stays open for the second round.
        LoadingWindow::HideAfterTimeout(1, true);
        LoadingWindow::HideAfterTimeout(timeout, true);
        EXPECT_FALSE(LoadingWindow::HasPendingHide());
        Seconds(2);
        EXPECT_TRUE(IsOpen());
    }
}

TEST_F(LoadingWindowTest, ATimeOutWithMessageTurnsAStuckWindowIntoTheGenericError) {
    auto show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    LoadingWindow::HideAfterTimeout(2, true);
    Seconds(2.1);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(IsOpen());
    ASSERT_TRUE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
    // The texts given to the fixture have no entry for this key, so the title shows the key
    // itself.
    EXPECT_EQ(manager().GetInstanceFromType<GenericPopup>()->title->GetText(), "generic_error_title");
    // Closes the popup so that the last check of this test cannot find the one from the first
    // half.
    auto close = manager().ExitTopAsync({Corvalis::UI::GameUILayers::Popup});
    ASSERT_TRUE(ui.Settle(close));

    // Already closed when the time is up: no message.
    show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    LoadingWindow::HideAfterTimeout(2, true);
    // Closes the window through the manager, by its layer, and not through LoadingWindow. The
    // time-out set above then runs out with no window left to turn into an error.
    auto hide = manager().ExitTopAsync({Corvalis::UI::Window::LoadingWindow()->layer});
    ASSERT_TRUE(ui.Settle(hide));
    Seconds(2.1);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
}
