#include "app/headless/startup/HeadlessStartupServices.h"

#include "rewards/cardpacks/GachaNetworkManager.h"
#include "windows/core/GenericPopupUtils.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessSplashWindow::ReplaceTopWithSplashAsync() {
    ++shows_;
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> HeadlessCardPackSlotRequests::SendGetSlotsRequest() {
    ++requests_;
    auto reply = network_.SendGetSlotsRequest();
    co_await reply;
}

Platform::Task<void> HeadlessLoginPopups::EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                                          std::function<void()> exit,
                                                                          std::string bodyKey) {
    return UI::GenericPopupUtils::EnterSocialLoginErrorPopUpAsync(std::move(confirm), std::move(exit),
                                                                  std::move(bodyKey));
}

void HeadlessLoginPopups::ExitTopOfPopupLayer() { UI::GenericPopupUtils::ExitPopup(); }

Platform::Task<void> HeadlessLoginPopups::ReplaceWithLoginConflictPopupAsync(Services::ConflictUserData) {
    return Platform::Task<void>::CompletedTask();
}

}  // namespace Corvalis::Headless
