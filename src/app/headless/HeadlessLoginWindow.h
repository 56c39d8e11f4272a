#pragma once

#include <cstdint>
#include <optional>

#include "platform/tasks/Task.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Corvalis::Headless {

// The login window of the headless game: a headless player takes the guest
// login. On the first frame after each entry it raises the login window's
// completion event (States::LoginWindow::OnSocialLoginCompleted) with
// success, once; the session that follows signs in the stored account, or
// makes a guest account when none is stored. It stays open until another
// window replaces it. Main thread.
class HeadlessLoginWindow final : public Orvex::UI::UIFoundationComponent {
public:
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] int GuestLogins() const noexcept { return guestLogins; }

protected:
    void Update() override;

private:
    std::optional<std::int64_t> enteredFrame;
    int guestLogins = 0;
};

}  // namespace Corvalis::Headless
