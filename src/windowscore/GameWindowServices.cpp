/*
 * Passes window requests on to GenericPopupUtils, LoadingWindow and Window, keeping no state of
 * its own. The upgrade popup and main menu calls discard the result, so their callers learn
 * nothing of the outcome. The loading and rewards calls return a task to wait on.
 */
#include "windowscore/GameWindowServices.h"

#include "match/results/RewardsWindow.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

void GameWindowServices::EnterUpgradeFailedPopUp(std::function<void()> confirmCallback,
                                                 std::function<void()> exitCallback,
                                                 const std::string& content) {
    (void)GenericPopupUtils::EnterUpgradeFailedPopUp(std::move(confirmCallback), std::move(exitCallback),
                                                     content);
}

void GameWindowServices::ExitTopPopup() { GenericPopupUtils::ExitPopup(); }

Platform::Task<void> GameWindowServices::ShowLoadingWindowAsync() { return LoadingWindow::ShowAsync(); }

Platform::Task<void> GameWindowServices::HideLoadingWindowAsync() { return LoadingWindow::HideAsync(); }

void GameWindowServices::ReplaceTopWithMainMenu() {
    (void)Window::Required(Window::MainMenu(), "MainMenu").ReplaceTopAsync();
}

Platform::Task<void> GameWindowServices::ReplaceTopAsyncWithParameters(SetUp setUp) {
    // A coroutine, so that a refusal (no entry, no set-up) is the task's failure.
    (void)Window::Required(Window::RewardsWindow(), "RewardsWindow");
    // Stays empty when no setUp was given, so the opener receives an empty callback instead of a
    // wrapper around an empty function. The entry check above runs first, before setUp is moved
    // from.
    Window::SetUp<Match::RewardsWindow> callback;
    if (setUp) callback = std::move(setUp);
    Platform::Task<void> open =
        Window::ReplaceTopAsyncWithParameters<Match::RewardsWindow>(std::move(callback));
    co_await open;
}

}  // namespace Corvalis::UI
