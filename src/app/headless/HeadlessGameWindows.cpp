/*
 * Replaces the top window with the match result window, handing it the collected reward through a
 * set-up callback.
 */
#include "app/headless/HeadlessGameWindows.h"

#include "app/headless/HeadlessWindows.h"
#include "core/events/EventRecords.h"
#include "windows/core/Window.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessGameWindows::ReplaceTopWithMatchResultAsync(
    const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) {
    // Captures the reward by value, because the callback may run after the caller's reference has
    // ended; a null window is passed over and the task still completes.
    UI::Window::SetUp<MatchResultWindow> setUp = [reward](MatchResultWindow* window) {
        if (window != nullptr) window->Setup(reward);
        return Platform::Task<void>::CompletedTask();
    };
    return UI::Window::ReplaceTopAsyncWithParameters<MatchResultWindow>(std::move(setUp));
}

}  // namespace Corvalis::Headless
