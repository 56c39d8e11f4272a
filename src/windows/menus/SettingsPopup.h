#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/AccountWindowSeams.h"
#include "windows/menus/SettingsPopupSeams.h"

namespace Platform {
class Button;
class GameObject;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::UI {

class OnOffSwitch;

// The player's options and account actions (registry entry Settings, popup
// layer): the sound-effects and music switches (saved in the game record at
// once), the targeted-advertising consent row (only while the remote
// feature switch Gdpr is on), the language row (its button opens the
// language popup), linking and unlinking the social-network and
// phone-maker accounts, account deletion, support, the privacy policy, the
// terms, the probability page and the credits view; the footer shows the
// user id and the version line.
//
// Every entry refreshes the content and shows the settings view; the
// listeners added on entry go on exit. The back button follows the layer
// rule (the popup closes even while the credits show). The template sets
// the references (held weakly); the services come from the container or
// Construct and are borrowed: they outlive the popup, and answers that
// arrive after the popup went still restore the heartbeat, the loading
// window and the music. Main thread.
class SettingsPopup final : public Orvex::UI::UICanvasBasedUIComponent, public Platform::IInjectable {
public:
    static constexpr const char* TitleKey = "settings_popup_title";
    static constexpr const char* CreditsTitleKey = "settings_popup_credits";
    static constexpr const char* SystemLanguageKey = "language_system_language";
    static constexpr const char* LogoutKey = "logout_button";
    static constexpr const char* ConnectFacebookKey = "connect_to_facebook";
    static constexpr const char* SignOutAppleKey = "sign_out_from_apple";
    static constexpr const char* SignInAppleKey = "signin_with_apple";
    static constexpr const char* VersionFormat = "{0}(#{1}) / {2} / {3} / {4}";
    // The game's identifier on the support request form.
    static constexpr const char* SupportGameId = "game_brelmont_tornel_3d";
    static constexpr const char* ProbabilityPageUrl =
        "https://www.brelmont.example/games/tornel-3d/probabilities";
    static constexpr float DefaultMusicFadeSeconds = 0.3f;

    Platform::Handle<Platform::TextComponentBase> title;
    Platform::Handle<Platform::GameObject> settingsView;
    Platform::Handle<Platform::GameObject> creditsView;
    Platform::Handle<Platform::Button> creditsButton;
    Platform::Handle<Platform::Button> exitButton;
    Platform::Handle<Platform::Button> deleteAccountButton;
    Platform::Handle<Platform::Button> customerSupportButton;
    Platform::Handle<Platform::Button> privacyPolicyButton;
    Platform::Handle<Platform::Button> termsAndConditionsButton;
    Platform::Handle<Platform::Button> probabilityButton;
    Platform::Handle<Platform::Button> facebookButton;
    Platform::Handle<Platform::TextComponentBase> facebookButtonText;
    Platform::Handle<Platform::GameObject> appleNode;
    Platform::Handle<Platform::Button> appleButton;
    Platform::Handle<Platform::TextComponentBase> appleButtonText;
    Platform::Handle<Platform::TextComponentBase> gameVersion;
    Platform::Handle<Platform::TextComponentBase> userId;
    Platform::Handle<Platform::TextComponentBase> changeLanguageText;
    Platform::Handle<OnOffSwitch> soundEffects;
    Platform::Handle<OnOffSwitch> music;
    Platform::Handle<Platform::GameObject> targetedAdvertisementNode;
    Platform::Handle<OnOffSwitch> targetedAdvertisement;
    // Seconds of the music fade when the music is switched off.
    float musicFadeTime = DefaultMusicFadeSeconds;
    // The probability page (a setting; never built from outside input).
    std::string probabilityPageAddress = ProbabilityPageUrl;

    struct Services {
        Match::IPlayerProfileManager* ProfileManager = nullptr;
        ILoginSocialServices* Social = nullptr;
        IContentVersionSource* ContentVersion = nullptr;
        ISettingsPrivacy* Privacy = nullptr;
        IConnectionHeartbeat* Heartbeat = nullptr;
        ICompanyInfo* Company = nullptr;
        IMainMenuMusic* MenuMusic = nullptr;
    };
    // Borrowed: they outlive the popup.
    void Construct(const Services& services) noexcept { services_ = services; }
    void Inject(Platform::DiContainer& container) override;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    // The exit button: with the credits showing, back to the settings view
    // (nothing closes); otherwise the top of the Settings entry's layer
    // closes. The task completes once that close has.
    void ExitPopup();
    [[nodiscard]] Platform::Task<void> ExitPopupAsync();
    // Shows exactly one of the settings and credits views, with its title.
    void SetCreditsVisible(bool visible);

    // The version line from its five parts.
    [[nodiscard]] static std::string FormatVersionLine(const std::string& version, std::int32_t buildNumber,
                                                       const std::string& environmentName,
                                                       const std::string& generationVersion,
                                                       std::int32_t contentVersion);

private:
    enum class Account { Facebook, Apple };
    enum class Page { CustomerSupport, PrivacyPolicy, Terms, Probability };

    void RefreshLanguageRow();
    void RefreshVersionLine();
    void RefreshAccountLabels();
    void RefreshTargetedAdvertisement();
    void OnAccountClicked(Account account);
    void OnMusicChanged(bool enabled);
    void OnTargetedAdvertisementChanged(bool consent);
    void OpenPage(Page page);
    [[nodiscard]] std::string LocalUserId() const;

    static Platform::Task<void> LoginAsync(Platform::Handle<SettingsPopup> self, Services services,
                                           Account account);
    static Platform::Task<void> FinishLoginAsync(Platform::Handle<SettingsPopup> self, Services services,
                                                 bool heartbeatExtended, bool isSuccess);
    static Platform::Task<void> DeleteAccountAsync(Platform::Handle<SettingsPopup> self,
                                                   ISettingsPrivacy* privacy);

    Services services_;
    std::vector<Platform::Subscription> listeners_;
    bool blurRequested_ = false;
};

}  // namespace Corvalis::UI
