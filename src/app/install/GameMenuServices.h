#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/services/game/GameServiceSeams.h"
#include "app/states/startup/StartupSeams.h"
#include "promo/game/PromoGameSeams.h"
#include "windows/menus/AccountWindowSeams.h"
#include "windows/menus/SettingsPopupSeams.h"

namespace Corvalis::Content {
class ZQContentVersionManager;
}
namespace Corvalis::Services {
class IUserPrivacyImplementation;
}
namespace Corvalis::States {
class IAccountDeletion;
class IGdprConsentRecord;
}  // namespace Corvalis::States

// The menus' and the start-up's window services over the game's windows
// and services: the splash window, the login popups, the settings popup's
// seams and the company pages. The game installer binds one of each; what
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
// implementation (its consent popups and the consent's application), the
// consent record and the account-deletion stage. The consent shown is the
// last one answered through this face (false before any); each answer is
// applied (which closes the consent popup), recorded, then handed to the
// caller. The account-deletion row opens the warning stage when a deletion
// is scheduled and cancellation is allowed; a new deletion request needs
// the account-deletion service, which the game does not have yet, so that
// row opens nothing else. `accountDeletion` may be null.
class GameSettingsPrivacy final : public UI::ISettingsPrivacy {
public:
    GameSettingsPrivacy(Services::IUserPrivacyImplementation& privacy, States::IGdprConsentRecord& record,
                        States::IAccountDeletion* accountDeletion) noexcept
        : privacy_(privacy), record_(record), accountDeletion_(accountDeletion) {}

    [[nodiscard]] bool GetTargetedAdsConsent() const override { return consent_; }
    void ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) override;
    void ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) override;
    void ShowAccountDeletionOrCancellationPopup(bool allowDeletionRequestPopup,
                                                bool allowCancellationRequestPopup) override;

private:
    [[nodiscard]] std::function<void()> Answer(bool consent, std::function<void(bool)> closeCallback);

    Services::IUserPrivacyImplementation& privacy_;
    States::IGdprConsentRecord& record_;
    States::IAccountDeletion* accountDeletion_;
    bool consent_ = false;
};

// The main menu's music through the application's main-menu flow (nothing
// while there is none), for the settings popup and for the promotions'
// put-back after an ad.
class GameMainMenuMusic final : public UI::IMainMenuMusic, public Promo::IMenuAudio {
public:
    void UpdateAudioEvents() override;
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

// The maker's company pages are not built yet: every page opens nothing.
class NoCompanyPages final : public UI::ICompanyInfo {
public:
    void DisplayPrivacyPolicy() override {}
    void DisplayTermsAndConditions() override {}
    void DisplayCustomerSupportPage(bool, const std::string&, const std::string&) override {}
    void OpenWebPage(const std::string&) override {}
};

}  // namespace Corvalis::Install
