// The headless stand-in of the login window: its guest login.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless/HeadlessGameWindows.h"
#include "app/headless/HeadlessLoginWindow.h"
#include "app/headless/HeadlessWindows.h"
#include "app/states/startup/ConnectSeams.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/di/DiContainer.h"
#include "support/CoreFixture.h"
#include "windows/core/GameUIManager.h"

namespace {

// The bundled window registry, before the window manager is made.
Platform::DiContainer& WithWindowRegistry(Platform::DiContainer& container) {
    // Runs while the argument of CreateGameUIManager is evaluated, so the registry has its entries
    // before the manager is created.
    Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets" /
                                                     "Windows.json");
    return container;
}

// The login window's stand-in under the registry's login entry.
class HeadlessLogin : public CorvaTest::CoreTest {
protected:
    HeadlessLogin() : manager(Corvalis::Headless::CreateGameUIManager(WithWindowRegistry(container))) {
        // Subscribed before any window opens, so the first login cannot be missed. The
        // subscription is the last member and is destroyed first, before the results its handler
        // writes to.
        completions = Corvalis::States::LoginWindow::OnSocialLoginCompleted().Subscribe(
            [this](bool success) { results.push_back(success); });
    }

    Platform::DiContainer container;
    Corvalis::UI::GameUIManager& manager;
    Corvalis::Headless::HeadlessGameWindows windows;
    std::vector<bool> results;
    Platform::Subscription completions;
};

TEST_F(HeadlessLogin, TheWindowTakesTheGuestLoginOnTheFrameAfterEachEntryAndStaysOpen) {
    using Corvalis::States::GameWindow;
    Platform::Task<void> open = windows.ReplaceTopAsync(GameWindow::Login);
    ASSERT_TRUE(FramesUntil([&] { return open.IsCompleted(); }, 100));
    EXPECT_TRUE(windows.IsOpen(GameWindow::Login));
    // The opening task may complete before the login is reported, so the result gets its own wait
    // of up to 5 frames.
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 5));
    // Gives a repeated login time to show up; the list must still hold one entry.
    Frames(5);
    EXPECT_EQ(results, std::vector<bool>{true}) << "once per entry";
    EXPECT_TRUE(windows.IsOpen(GameWindow::Login));

    // Another window takes the login's place, which makes the next request a new entry and not a
    // window already open.
    Platform::Task<void> main = windows.ReplaceTopAsync(GameWindow::TierSelector);
    ASSERT_TRUE(FramesUntil([&] { return main.IsCompleted(); }, 100));
    EXPECT_FALSE(windows.IsOpen(GameWindow::Login));
    Platform::Task<void> again = windows.ReplaceTopAsync(GameWindow::Login);
    // Waits for the second result, not for the task, since the login follows the entry.
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }, 100));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

}  // namespace
