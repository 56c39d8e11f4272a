/*
 * Drives the settings popup: sound switches, language row, version line, accounts, consent,
 * information pages and account deletion. OnUIEnter subscribes the listeners and then loads the
 * current state into the controls; OnUIExit drops the listeners again. Work that outlasts a click,
 * such as login and deletion, runs in static coroutines that take a weak handle and copied service
 * pointers, so it can finish after the popup is gone. Services are optional, and a missing one
 * disables its feature or leaves a default on show.
 */
#include "windows/menus/SettingsPopup.h"

#include <functional>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/config/ConfigurationService.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextFormat.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "tables/DataAssets.h"
#include "tables/GameTables.h"
#include "tables/KillSwitchChecker.h"
#include "windows/menus/LanguagePopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/OnOffSwitch.h"
#include "windowscore/PopupPresentation.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Audio::AudioManager;
using Orvex::Audio::AudioSourcePoolType;
using Orvex::Localization::FormatArgument;
using Orvex::Localization::LocalizationService;
using Orvex::Localization::TextFormat;
using SaveData = ::Corvalis::Services::SaveData;

// A text the layout does not have is skipped, so callers can set each one without checking.
void SetPopupText(const Platform::Handle<Platform::TextComponentBase>& text, std::string value) {
    if (Platform::TextComponentBase* target = text.Get()) target->SetText(std::move(value));
}

// A format with one argument; a text that does not format is shown as it is.
std::string FormatOne(const std::string& format, const std::string& argument) {
    const FormatArgument args[] = {FormatArgument(argument)};
    return TextFormat::Format(format, args).text.value_or(format);
}

// Also serves as the end action of the fade in OnMusicChanged, which is why it is a free function
// that needs no popup.
void StopAllMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAll(AudioSourcePoolType::Music);
}

}  // namespace

// Any of these may stay null. Most uses test the pointer on the spot; the login steps rely on
// earlier tests instead, OnAccountClicked for Social and the extendHeartbeat flag for Heartbeat.
void SettingsPopup::Inject(Platform::DiContainer& container) {
    services_.ProfileManager = container.TryResolve<Match::IPlayerProfileManager>();
    services_.Social = container.TryResolve<ILoginSocialServices>();
    services_.ContentVersion = container.TryResolve<IContentVersionSource>();
    services_.Privacy = container.TryResolve<ISettingsPrivacy>();
    services_.Heartbeat = container.TryResolve<IConnectionHeartbeat>();
    services_.Company = container.TryResolve<ICompanyInfo>();
    services_.MenuMusic = container.TryResolve<IMainMenuMusic>();
}

std::string SettingsPopup::FormatVersionLine(const std::string& version, std::int32_t buildNumber,
                                             const std::string& environmentName,
                                             const std::string& generationVersion,
                                             std::int32_t contentVersion) {
    // The order of the arguments is the contract with VersionFormat: version, build number,
    // environment, generation version, content version. A format that fails gives an empty line.
    const FormatArgument args[] = {FormatArgument(version), FormatArgument(buildNumber),
                                   FormatArgument(environmentName), FormatArgument(generationVersion),
                                   FormatArgument(contentVersion)};
    return TextFormat::Format(VersionFormat, args).text.value_or(std::string());
}

Platform::Task<void> SettingsPopup::OnUIEnter() {
    blurRequested_ = BeginPopupPresentation();
    // The Apple row is hidden both when sign-in is unsupported and when there is no social service
    // to ask.
    if (Platform::GameObject* row = appleNode.Get())
        row->SetActive(services_.Social != nullptr && services_.Social->IsAppleSignInSupported());

    // The listeners hold the popup weakly.
    Platform::Handle<SettingsPopup> self(this);
    // Wraps an action in a weak check. It takes a plain function pointer, so the lambdas passed
    // below cannot capture anything and have to reach the popup through their parameter.
    auto act = [self](void (*action)(SettingsPopup&)) {
        return [self, action] {
            if (SettingsPopup* popup = self.Get()) action(*popup);
        };
    };
    // Subscribes when the layout has the button and keeps the subscription in listeners_, whose
    // clearing ends it. `this` is used during this call alone and is not stored in the listener.
    auto onClick = [this](const Platform::Handle<Platform::Button>& button, std::function<void()> action) {
        if (Platform::Button* target = button.Get())
            listeners_.push_back(target->SubscribeClick(std::move(action)));
    };
    auto onSwitch = [this](const Platform::Handle<OnOffSwitch>& toggle, std::function<void(bool)> action) {
        if (OnOffSwitch* target = toggle.Get())
            listeners_.push_back(target->OnValueChangedEvent.Subscribe(std::move(action)));
    };
    // Clearing first keeps a repeated entry without an exit from doubling the listeners, which
    // would run each click's action twice.
    listeners_.clear();
    listeners_.push_back(LocalizationService::SubscribeLanguageUpdated([self](const std::string&) {
        if (SettingsPopup* popup = self.Get()) popup->RefreshLanguageRow();
    }));
    onClick(exitButton, act([](SettingsPopup& popup) { popup.ExitPopup(); }));
    onClick(creditsButton, act([](SettingsPopup& popup) { popup.SetCreditsVisible(true); }));
    onClick(customerSupportButton, act([](SettingsPopup& popup) { popup.OpenPage(Page::CustomerSupport); }));
    onClick(privacyPolicyButton, act([](SettingsPopup& popup) { popup.OpenPage(Page::PrivacyPolicy); }));
    onClick(termsAndConditionsButton, act([](SettingsPopup& popup) { popup.OpenPage(Page::Terms); }));
    onClick(probabilityButton, act([](SettingsPopup& popup) { popup.OpenPage(Page::Probability); }));
    onClick(facebookButton, act([](SettingsPopup& popup) { popup.OnAccountClicked(Account::Facebook); }));
    onClick(appleButton, act([](SettingsPopup& popup) { popup.OnAccountClicked(Account::Apple); }));
    // The privacy service is passed separately because deletion uses it after the popup has
    // closed, when popup.services_ may no longer exist.
    onClick(deleteAccountButton, act([](SettingsPopup& popup) {
                (void)DeleteAccountAsync(Platform::Handle<SettingsPopup>(&popup), popup.services_.Privacy);
            }));
    // Needs no handle: it writes to the save data and touches nothing of the popup.
    onSwitch(soundEffects, [](bool enabled) { SaveData::AudioSettingsData().SetEffectsEnabled(enabled); });
    onSwitch(music, [self](bool enabled) {
        if (SettingsPopup* popup = self.Get()) popup->OnMusicChanged(enabled);
    });
    onSwitch(targetedAdvertisement, [self](bool consent) {
        if (SettingsPopup* popup = self.Get()) popup->OnTargetedAdvertisementChanged(consent);
    });

    RefreshLanguageRow();
    const SaveData::AudioSettingsRecord& audio = SaveData::AudioSettingsData();
    // The change listeners are already subscribed here, so this relies on SetIsOn not raising the
    // switch's event. If it did, loading the saved music state would run OnMusicChanged and stop
    // or fade the music.
    if (OnOffSwitch* toggle = soundEffects.Get()) toggle->SetIsOn(audio.EffectsEnabled());
    if (OnOffSwitch* toggle = music.Get()) toggle->SetIsOn(audio.MusicEnabled());
    // Every entry starts on the settings view, even if the credits were open at the last exit;
    // this also sets the title.
    SetCreditsVisible(false);
    RefreshVersionLine();
    SetPopupText(userId, LocalUserId());
    RefreshAccountLabels();
    RefreshTargetedAdvertisement();
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> SettingsPopup::OnUIExit(bool fromTopOfStack) {
    // The blur is released only if this popup's entry requested it, and the flag is reset so that
    // a further exit releases nothing.
    EndPopupPresentation(blurRequested_);
    blurRequested_ = false;
    // From here on, clicks, switches and language updates no longer reach the popup.
    listeners_.clear();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void SettingsPopup::ExitPopup() { (void)ExitPopupAsync(); }

// Works as a step back: with the credits open, the first call returns to the settings view and a
// second one closes the window. Callers that await it can therefore resume with the window still
// open.
Platform::Task<void> SettingsPopup::ExitPopupAsync() {
    const Platform::GameObject* credits = creditsView.Get();
    if (credits != nullptr && credits->ActiveSelf()) {
        SetCreditsVisible(false);
        co_return;
    }
    const Window* entry = Window::Settings();
    if (entry == nullptr) co_return;
    auto exiting = entry->ExitTopAsync();
    co_await exiting;
}

// The two views are kept opposite, one shown and the other hidden, and the title follows the
// visible one. ExitPopupAsync reads the credits view's active state to decide what to close, so
// switch the views through this method.
void SettingsPopup::SetCreditsVisible(bool visible) {
    if (Platform::GameObject* view = settingsView.Get()) view->SetActive(!visible);
    if (Platform::GameObject* view = creditsView.Get()) view->SetActive(visible);
    SetPopupText(title, LocalizationService::GetLocalizedText(visible ? CreditsTitleKey : TitleKey));
}

// Runs on entry and at each language update. With a saved language the row shows that language's
// name from the table. With none saved it shows the system-language text with the device language
// filled in, or stays unchanged when the device language is not supported.
void SettingsPopup::RefreshLanguageRow() {
    Platform::TextComponentBase* text = changeLanguageText.Get();
    if (text == nullptr) return;
    const std::string saved = SaveData::LanguageData().SelectedLanguage();
    if (saved.empty()) {
        if (const auto device = LanguagePopup::SupportedDeviceLanguage())
            text->SetText(FormatOne(LocalizationService::GetLocalizedText(SystemLanguageKey), device->name));
        return;
    }
    // A code the table no longer has leaves the row as it was.
    auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Languages>();
    // Without the table the saved code cannot be turned into a name, so the row keeps its text.
    if (!table) return;
    // A row that exists but has no name empties the text, unlike a missing row, which leaves it
    // alone.
    if (const auto row = table->Find(saved)) text->SetText(row->LanguageName().value_or(std::string()));
}

// Each part has its own fallback, so the line is built even when sources are missing. With none of
// them available the values after the application version are 0, two empty strings and -1.
void SettingsPopup::RefreshVersionLine() {
    std::int32_t buildNumber = 0;
    if (const Configuration::LocatedObject* located = Configuration::LocatedObject::BuildNumber())
        if (const auto* variable = located->ObjectAs<Configuration::BuildNumberVariable>())
            buildNumber = variable->BuildNumber();
    std::string environmentName;
    std::string generationVersion;
    // The environment name and the generation version come from the same settings object, so they
    // are either both read or both left empty.
    if (const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance())
        if (const Orvex::Core::BuildEnvironmentSettings* settings = router->Settings()) {
            environmentName = settings->DisplayName();
            generationVersion = settings->ContentProfile().generationVersion;
        }
    const std::int32_t contentVersion =
        services_.ContentVersion != nullptr ? services_.ContentVersion->LatestContentVersion() : -1;
    SetPopupText(gameVersion, FormatVersionLine(Platform::Application::Version(), buildNumber,
                                                environmentName, generationVersion, contentVersion));
}

// Without a social service both accounts count as logged out, and the labels offer to connect and
// to sign in.
void SettingsPopup::RefreshAccountLabels() {
    const bool facebook = services_.Social != nullptr && services_.Social->IsLoggedInWithFacebook();
    const bool apple = services_.Social != nullptr && services_.Social->IsLoggedInWithApple();
    SetPopupText(facebookButtonText,
                 LocalizationService::GetLocalizedText(facebook ? LogoutKey : ConnectFacebookKey));
    SetPopupText(appleButtonText,
                 LocalizationService::GetLocalizedText(apple ? SignOutAppleKey : SignInAppleKey));
}

// The feature check decides whether the row is shown at all; while it is hidden the switch is not
// updated. A shown row without a privacy service reads as no consent.
void SettingsPopup::RefreshTargetedAdvertisement() {
    const bool shown = Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Gdpr());
    if (Platform::GameObject* row = targetedAdvertisementNode.Get()) row->SetActive(shown);
    if (!shown) return;
    if (OnOffSwitch* toggle = targetedAdvertisement.Get())
        toggle->SetIsOn(services_.Privacy != nullptr && services_.Privacy->GetTargetedAdsConsent());
}

// Empty without a profile manager. Both the user id text and the customer support page receive
// this value.
std::string SettingsPopup::LocalUserId() const {
    return services_.ProfileManager != nullptr ? services_.ProfileManager->PlayerProfile().UserID
                                               : std::string();
}

// One button serves both directions: it logs in when the account is logged out and logs out
// otherwise. The music stops first in either case, even when there is no social service. On the
// login path FinishLoginAsync later tells the menu music to update.
void SettingsPopup::OnAccountClicked(Account account) {
    StopAllMusic();
    ILoginSocialServices* social = services_.Social;
    if (social == nullptr) return;
    const bool facebook = account == Account::Facebook;
    const bool loggedIn = facebook ? social->IsLoggedInWithFacebook() : social->IsLoggedInWithApple();
    if (!loggedIn) {
        (void)LoginAsync(Platform::Handle<SettingsPopup>(this), services_, account);
        return;
    }
    if (facebook)
        social->LogoutFacebook();
    else
        social->LogoutApple();
    RefreshAccountLabels();
    // The other account still holds the session: the connection stays.
    const bool otherLoggedIn = facebook ? social->IsLoggedInWithApple() : social->IsLoggedInWithFacebook();
    // Logging out of Facebook while Apple is still logged in publishes nothing; logging out of the
    // last remaining account publishes OnLogout.
    if (!otherLoggedIn)
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnLogout(true));
}

// Handle and services are copied into the coroutine, as the popup may go while the loading window
// is being shown. The service objects themselves are held by plain pointer and must outlive the
// login. Social must not be null; OnAccountClicked checks it before calling.
Platform::Task<void> SettingsPopup::LoginAsync(Platform::Handle<SettingsPopup> self, Services services,
                                               Account account) {
    Platform::Task<void> showing = LoadingWindow::ShowAsync();
    co_await showing;
    // Kept as a flag and handed to FinishLoginAsync, so the time-out is reset exactly when it was
    // extended. An Apple login does neither.
    const bool extendHeartbeat = account == Account::Facebook && services.Heartbeat != nullptr;
    if (extendHeartbeat) services.Heartbeat->ExtendHeartbeatTimeout();
    // Captures copies, since the result may arrive after this coroutine has ended and its locals
    // are gone.
    auto onResult = [self, services, extendHeartbeat](bool isSuccess) {
        (void)FinishLoginAsync(self, services, extendHeartbeat, isSuccess);
    };
    if (account == Account::Facebook)
        services.Social->LoginFacebook(onResult);
    else
        services.Social->LoginApple(onResult);
}

// Cleans up for success and failure alike: the heartbeat time-out is reset before the wait, then
// the loading window is hidden and the menu music updated. A failed login stops there because the
// account state has not changed. If the popup is gone, only the label refresh is skipped.
Platform::Task<void> SettingsPopup::FinishLoginAsync(Platform::Handle<SettingsPopup> self, Services services,
                                                     bool heartbeatExtended, bool isSuccess) {
    if (heartbeatExtended) services.Heartbeat->ResetHeartbeatTimeout();
    Platform::Task<void> hiding = LoadingWindow::HideAsync();
    co_await hiding;
    if (services.MenuMusic != nullptr) services.MenuMusic->UpdateAudioEvents();
    if (!isSuccess) co_return;
    if (SettingsPopup* popup = self.Get()) popup->RefreshAccountLabels();
}

// The choice is saved first, so it is kept even when there is no audio manager or menu music
// service.
void SettingsPopup::OnMusicChanged(bool enabled) {
    SaveData::AudioSettingsData().SetMusicEnabled(enabled);
    AudioManager* audio = AudioManager::Instance();
    if (enabled) {
        if (audio != nullptr) {
            // A fade from an earlier switch-off ends in StopAllMusic. Switching off and on again
            // within musicFadeTime would let that end action silence the restarted music, so the
            // fade is stopped before the pool is cleared and the menu music updated.
            audio->StopFade(AudioSourcePoolType::Music);
            audio->StopAll(AudioSourcePoolType::Music);
        }
        if (services_.MenuMusic != nullptr) services_.MenuMusic->UpdateAudioEvents();
        return;
    }
    // The fade belongs to the audio manager: it ends even after the popup went.
    if (audio != nullptr) audio->Fade(AudioSourcePoolType::Music, musicFadeTime, false, &StopAllMusic);
}

// Moving the switch only opens a question; the answer decides where the switch ends up. If the
// player turns it on and the consent popup reports false, the switch goes back to off.
void SettingsPopup::OnTargetedAdvertisementChanged(bool consent) {
    if (services_.Privacy == nullptr) return;
    // The answer shows on the switch without raising its event again.
    Platform::Handle<OnOffSwitch> toggle = targetedAdvertisement;
    // Holds the switch weakly rather than the popup, since the answer may come after the settings
    // have closed.
    auto onClose = [toggle](bool answer) {
        if (OnOffSwitch* target = toggle.Get()) target->SetIsOn(answer);
    };
    if (consent)
        services_.Privacy->ShowTargetedAdsConsentPopup(onClose);
    else
        services_.Privacy->ShowTargetedAdsConsentRevokePopup(onClose);
}

// Without the company service the page buttons do nothing. A new Page value needs its own case
// here, as an unmatched one opens nothing.
void SettingsPopup::OpenPage(Page page) {
    ICompanyInfo* company = services_.Company;
    if (company == nullptr) return;
    switch (page) {
        case Page::CustomerSupport:
            // The user id goes along with the support request and is empty when no profile manager
            // is present.
            company->DisplayCustomerSupportPage(false, SupportGameId, LocalUserId());
            break;
        case Page::PrivacyPolicy:
            company->DisplayPrivacyPolicy();
            break;
        case Page::Terms:
            company->DisplayTermsAndConditions();
            break;
        case Page::Probability:
            company->OpenWebPage(probabilityPageAddress);
            break;
    }
}

// Closes first and asks about deletion afterwards. The popup is not touched after the wait,
// because closing may destroy it; this is why the method is static and receives the privacy
// service as a parameter. If the popup is already gone at the start, the question is not shown.
Platform::Task<void> SettingsPopup::DeleteAccountAsync(Platform::Handle<SettingsPopup> self,
                                                       ISettingsPrivacy* privacy) {
    SettingsPopup* popup = self.Get();
    if (popup == nullptr) co_return;
    Platform::Task<void> exiting = popup->ExitPopupAsync();
    co_await exiting;
    if (privacy != nullptr) privacy->ShowAccountDeletionOrCancellationPopup(true, true);
}

}  // namespace Corvalis::UI
