/*
 * Implements the window and account services that the menus, login and settings use, as thin
 * adapters over the window registry, the privacy services, the menu flow and the wallet. The popup
 * replacements run as coroutines that own their arguments, while the adapters hold only borrowed
 * references. Amounts and levels are read again at each call, so nothing here caches them.
 */
#include "app/install/GameMenuServices.h"

#include <utility>

#include "accounts/deletion/AccountDeletion.h"
#include "accounts/privacy/GdprManager.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "windows/menus/LoginConflictPopup.h"
#include "windows/states/AppStateSeams.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

namespace Corvalis::Install {

namespace {

using UI::Window;

// The entry is checked inside the coroutine, so a missing window shows up in the returned task and
// not as a throw at the call.
Platform::Task<void> ReplaceTopOf(Window* entry, const char* name) {
    Platform::Task<void> request = Window::Required(entry, name).ReplaceTopAsync();
    co_await request;
}

// The data is taken by value because a coroutine's reference parameter could dangle once it
// suspends; here the copy lives in the coroutine until the set-up ends. A null popup completes at
// once with nothing set up.
Platform::Task<void> SetUpConflictPopup(UI::LoginConflictPopup* popup, Services::ConflictUserData data) {
    if (popup == nullptr) co_return;
    Platform::Task<void> setUp = popup->SetupAsync(data);
    co_await setUp;
}

Platform::Task<void> ReplaceWithConflictPopup(Services::ConflictUserData data) {
    (void)Window::Required(Window::LoginConflictPopup(), "LoginConflictPopup");
    // The callback keeps its own copy of the account data and hands another copy to the set-up
    // coroutine, which therefore does not depend on how long the callback itself lives.
    Window::SetUp<UI::LoginConflictPopup> setUp = [data](UI::LoginConflictPopup* popup) {
        return SetUpConflictPopup(popup, data);
    };
    Platform::Task<void> request =
        Window::ReplaceTopAsyncWithParameters<UI::LoginConflictPopup>(std::move(setUp));
    co_await request;
}

}  // namespace

Platform::Task<void> GameSplashWindow::ReplaceTopWithSplashAsync() {
    return ReplaceTopOf(Window::CorvaSplashWindow(), "CorvaSplashWindow");
}

Platform::Task<void> GameLoginPopups::EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                                      std::function<void()> exit,
                                                                      std::string bodyKey) {
    return UI::GenericPopupUtils::EnterSocialLoginErrorPopUpAsync(std::move(confirm), std::move(exit),
                                                                  std::move(bodyKey));
}

void GameLoginPopups::ExitTopOfPopupLayer() { UI::GenericPopupUtils::ExitPopup(); }

Platform::Task<void> GameLoginPopups::ReplaceWithLoginConflictPopupAsync(Services::ConflictUserData data) {
    return ReplaceWithConflictPopup(data);
}

bool GameSettingsPrivacy::GetTargetedAdsConsent() const { return manager_.Consent().GetTargetedAdsConsent(); }

void GameSettingsPrivacy::ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) {
    manager_.ShowTargetedAdsConsentPopup(std::move(closeCallback));
}

void GameSettingsPrivacy::ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) {
    manager_.ShowTargetedAdsConsentRevokePopup(std::move(closeCallback));
}

void GameSettingsPrivacy::ShowAccountDeletionOrCancellationPopup(bool allowDeletionRequestPopup,
                                                                 bool allowCancellationRequestPopup) {
    if (accountDeletion_ == nullptr) return;
    // The task is dropped, so this returns without waiting for the popup flow, and neither its
    // answer nor a failure reaches the caller.
    Platform::Task<bool> showing = accountDeletion_->ShowAccountDeletionOrCancellationPopup(
        allowDeletionRequestPopup, allowCancellationRequestPopup);
    (void)showing;
}

void GameMainMenuMusic::UpdateAudioEvents() {
    if (auto* flow = States::MainMenuFlowController::Instance()) flow->UpdateAudioEvents();
}

namespace {

std::uint64_t WalletAmount(const char* product) {
    // Both the wallet and the catalogue must be installed before the helper is asked. The 0
    // returned otherwise looks the same as an empty balance.
    if (Orvex::Qbx::Wallet::Implementation() == nullptr ||
        Orvex::Qbx::QbxDataModelEntityProvider::Implementation() == nullptr)
        return 0;
    const std::int64_t amount = Orvex::Qbx::QbxHelper::GetProductAmountInWallet(product);
    // The clamp comes before the cast because an unsigned conversion wraps: -5 would become
    // 18446744073709551611, but is shown as 0.
    return amount > 0 ? static_cast<std::uint64_t>(amount) : 0;
}

}  // namespace

std::uint32_t GameDeviceAccountSummary::Level() const { return profiles_.PlayerProfile().Level; }
std::uint64_t GameDeviceAccountSummary::Coins() const { return WalletAmount("coin"); }
std::uint64_t GameDeviceAccountSummary::Gems() const { return WalletAmount("gem"); }

std::int32_t GameContentVersion::LatestContentVersion() const { return manager_.LatestContentVersion(); }

}  // namespace Corvalis::Install
