#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/states/startup/StartupSeams.h"
#include "commerce/promo/PromoGameSeams.h"
#include "services/game/GameServiceSeams.h"
#include "windows/menus/AccountWindowSeams.h"
#include "windows/menus/SettingsPopupSeams.h"

namespace Corvalis::Content {
class ZQContentVersionManager;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Orvex::UserPrivacy {
class AccountDeletion;
class GdprManager;
}  // namespace Orvex::UserPrivacy

// The menus' and the start-up's window services over the game's windows
// and services: the splash window, the login popups, the settings popup's
// seams. The game installer binds one of each; what
// they wrap is borrowed and outlives them. Main thread.
namespace Corvalis::Install {

// The splash screen: the registry entry CorvaSplashWindow in place of the
// top window of its layer (a missing entry fails the task).
class GameSplashWindow final : public States::ISplashWindow {
public:
    [[nodiscard]] Platform::Task<void> ReplaceTopWithSplashAsync() override;
};

// The popups of a failed social sign-in: the generic popup's social-login
// error, the close of the popup layer's top, and the account conflict popup
// (registry entry LoginConflictPopup) in place of the popup layer's top,
// set up with the cloud account before it enters.
class GameLoginPopups final : public Services::ILoginPopups {
public:
    [[nodiscard]] Platform::Task<void> EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                                       std::function<void()> exit,
                                                                       std::string bodyKey) override;
    void ExitTopOfPopupLayer() override;
    [[nodiscard]] Platform::Task<void> ReplaceWithLoginConflictPopupAsync(
        Services::ConflictUserData data) override;
};

// The settings popup's consent and account-deletion rows over the privacy
// service: the consent shown is its cached targeted-ads consent; each popup
// is the service's consent (revoke) popup, whose close callback runs with
// the recorded answer. The account-deletion row runs the account
// deletion's popup flow (the request window, or the cancellation window
// when a deletion is known); nothing when `accountDeletion` is null.
class GameSettingsPrivacy final : public UI::ISettingsPrivacy {
public:
    GameSettingsPrivacy(Orvex::UserPrivacy::GdprManager& manager,
                        Orvex::UserPrivacy::AccountDeletion* accountDeletion) noexcept
        : manager_(manager), accountDeletion_(accountDeletion) {}

    [[nodiscard]] bool GetTargetedAdsConsent() const override;
    void ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) override;
    void ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) override;
    void ShowAccountDeletionOrCancellationPopup(bool allowDeletionRequestPopup,
                                                bool allowCancellationRequestPopup) override;

private:
    Orvex::UserPrivacy::GdprManager& manager_;
    Orvex::UserPrivacy::AccountDeletion* accountDeletion_;
};

// The main menu's music through the application's main-menu flow (nothing
// while there is none), for the settings popup and for the promotions'
// put-back after an ad.
class GameMainMenuMusic final : public UI::IMainMenuMusic, public Promo::IMenuAudio {
public:
    void UpdateAudioEvents() override;
};

// The account on the device as the account conflict popup shows it: the
// local profile's level and the wallet's "coin" and "gem" amounts (a
// negative amount reads as 0; no wallet or catalogue installed: 0), each
// read when asked.
class GameDeviceAccountSummary final : public UI::IDeviceAccountSummary {
public:
    explicit GameDeviceAccountSummary(Match::IPlayerProfileManager& profiles) noexcept
        : profiles_(profiles) {}
    [[nodiscard]] std::uint32_t Level() const override;
    [[nodiscard]] std::uint64_t Coins() const override;
    [[nodiscard]] std::uint64_t Gems() const override;

private:
    Match::IPlayerProfileManager& profiles_;
};

// The newest content version the content version manager knows.
class GameContentVersion final : public UI::IContentVersionSource {
public:
    explicit GameContentVersion(const Content::ZQContentVersionManager& manager) noexcept
        : manager_(manager) {}
    [[nodiscard]] std::int32_t LatestContentVersion() const override;

private:
    const Content::ZQContentVersionManager& manager_;
};

}  // namespace Corvalis::Install
