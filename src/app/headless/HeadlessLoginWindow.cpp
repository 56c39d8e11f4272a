/*
 * Completes the login without a player: entering the window notes the frame number, and the first
 * Update on a later frame raises the completion event.
 */
#include "app/headless/HeadlessLoginWindow.h"

#include "app/states/startup/ConnectSeams.h"
#include "platform/engine/Time.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessLoginWindow::OnUIEnter() {
    enteredFrame = Platform::Time::FrameCount();
    return UIFoundationComponent::OnUIEnter();
}

void HeadlessLoginWindow::Update() {
    // Entered on frame 10, an Update on frame 10 does nothing and the one on frame 11 goes on.
    if (!enteredFrame.has_value() || Platform::Time::FrameCount() <= *enteredFrame) return;
    // Cleared before the event is raised, so a handler that enters the window again arms it anew.
    enteredFrame.reset();
    ++guestLogins;
    States::LoginWindow::OnSocialLoginCompleted().Raise(true);
}

}  // namespace Corvalis::Headless
