/*
 * Runs the settings popup under the window manager with faked services and checks what its rows
 * show, save and ask for. The fixture binds the fakes into the container before a window opens;
 * tests steer them by setting fields and then read their journals and counters. Open sets the
 * device language and the saved code first, because the popup reads both on entry. Some results
 * take time: a music fade needs frames to run, and a login stays pending until the test calls
 * Answer, which leaves room to check the state in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Application.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/SaveData.h"
#include "support/FakeAccountWindowSeams.h"
#include "support/FakeSettingsPopupSeams.h"
#include "windows/menus/LanguageNode.h"
#include "windows/menus/LanguagePopup.h"
#include "windows/menus/SettingsPopup.h"
#include "windows/profile/PlayerProfileManager.h"
#include "windowscore/OnOffSwitch.h"

namespace MenusTests {
namespace {

using Corvalis::Services::SaveData;
using Corvalis::UI::LanguageNode;
using Corvalis::UI::LanguagePopup;
using Corvalis::UI::OnOffSwitch;
using Corvalis::UI::SettingsPopup;
using Corvalis::UI::Window;
using Orvex::Audio::AudioManager;
using Orvex::Audio::AudioSourcePoolType;

// Texts are their keys, but the device-language row's format; a language
// change succeeds (raising the language-updated event) unless told not to.
class KeyLocalization final : public Orvex::Localization::ILocalizationService {
public:
    // Lent to the service, not handed over: the object is a fixture member, and the destructor
    // takes it out again before it dies.
    KeyLocalization() { Orvex::Localization::LocalizationService::SetBorrowedImplementation(this); }
    ~KeyLocalization() override { Orvex::Localization::LocalizationService::SetImplementation(nullptr); }
    std::string CurrentLanguage() const override { return current; }
    bool IsLanguageLocalized(const std::string&) const override { return true; }
    std::string GetLocalizedText(const std::string& key) const override {
        return key == SettingsPopup::SystemLanguageKey ? "Device ({0})" : key;
    }
    Platform::Task<Orvex::Localization::LanguageChangeResult> ChangeLanguageAsync(std::string code) override {
        asked.push_back(code);
        Orvex::Localization::LanguageChangeResult result;
        result.success = succeed;
        // A refused change raises no event and leaves current as it was, so listeners go on
        // showing the old language.
        if (succeed) {
            // Set before the signal, so a handler that asks for the current language during the
            // event gets the new one.
            current = code;
            Orvex::Localization::LocalizationService::SignalLanguageUpdated();
        }
        return Platform::Task<Orvex::Localization::LanguageChangeResult>::FromResult(result);
    }
    bool succeed = true;
    std::string current = "en";
    std::vector<std::string> asked;
};

// The settings popup under the game's window manager with the bundled
// registry, tables and sounds, its services faked.
class SettingsPopupTest : public MenusTest {
protected:
    SettingsPopupTest() {
        // Registered first, so that the load by name below can produce an AudioSampleList.
        Corvalis::Match::AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* list = Platform::Resources::Load<Corvalis::Match::AudioSampleList>(
            Corvalis::Match::AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(AudioSourcePoolType::Music, 2);
        settings.soundEffectSources = Orvex::Audio::AudioSourcePool(AudioSourcePoolType::SoundEffect, 8);
        // If the list could not be loaded the manager gets a null dictionary, and construction
        // carries on.
        settings.sampleDictionary = list != nullptr ? list->Dictionary() : nullptr;
        // The settings are moved into the manager, so the pools and the dictionary have to be
        // filled in before this line.
        audio = Platform::GameObject::Create("Audio")->AddComponent<AudioManager>(std::move(settings));
        // The remote feature switches and the located build number.
        const std::filesystem::path assets = std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets";
        // ASSERT returns from the function it is in, which a constructor does not allow, so a
        // missing file is reported here without stopping the setup.
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "KillSwitches.json"));
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "AssetLocator.json"));

        Platform::DiContainer& c = ui.Container();
        // The container gets the addresses of fixture members. A test can therefore change a fake
        // after this point and the popup sees the new values.
        c.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        c.Bind<Corvalis::UI::ILoginSocialServices>().FromInstance(&social);
        c.Bind<Corvalis::UI::IContentVersionSource>().FromInstance(&contentVersion);
        c.Bind<Corvalis::UI::ISettingsPrivacy>().FromInstance(&privacy);
        c.Bind<Corvalis::UI::IConnectionHeartbeat>().FromInstance(&heartbeat);
        c.Bind<Corvalis::UI::ICompanyInfo>().FromInstance(&company);
        c.Bind<Corvalis::UI::IMainMenuMusic>().FromInstance(&menuMusic);
        // The id that the footer and the support page are expected to carry.
        profiles.PlayerProfile().UserID = "u-4711";
        // One entry is kept for each logout published, so an empty logoutEvents means that none
        // was, and {true} means a single one that forces the login screen.
        logouts = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Network::OnLogout>(
            [this](const Orvex::Corvalis::Events::Network::OnLogout& event) {
                logoutEvents.push_back(event.ForceLoginScreen);
            });
    }
    void TearDown() override {
        // The handler captures this fixture, so the subscription is dropped first and nothing
        // published during the rest of the teardown reaches it.
        logouts = {};
        SaveData::Instance().ClearCachedInfo();
        Platform::Application::SetSystemLanguage("en-US");
        MenusTest::TearDown();
    }

    // The defaults are an English device with English saved, for tests that are not about
    // languages. It can be called again once the popup has closed, as the looping tests do; each
    // call returns the instance to use from then on.
    SettingsPopup* Open(const std::string& device = "en-US", const std::string& saved = "en") {
        Platform::Application::SetSystemLanguage(device);
        SaveData::LanguageData().SetLanguage(saved);
        EXPECT_TRUE(ui.Open(*Window::Settings()));
        return Shown<SettingsPopup>();
    }
    // Clicks the switch's button instead of setting its value, so the popup reacts as it does to a
    // player.
    bool Flip(const Platform::Handle<OnOffSwitch>& toggle) { return ui.Click(toggle->button.Get()); }
    static std::string Text(const Platform::Handle<Platform::TextComponentBase>& text) {
        return text->GetText();
    }
    bool MenuMusicPlaying() const { return audio->IsPlaying(Corvalis::Match::AudioEvents::MenuIntroEvent()); }
    // Returns void because it uses ASSERT. A failure here ends this helper, not the calling test.
    // The last check makes sure that a later "not playing" means the music was stopped, not that
    // it never started.
    void PlayMenuMusic() {
        ASSERT_NE(Corvalis::Match::AudioEvents::MenuIntroEvent(), nullptr);
        ASSERT_NE(audio->Play(Corvalis::Match::AudioEvents::MenuIntroEvent()), nullptr);
        ASSERT_TRUE(MenuMusicPlaying());
    }

    // Declared first among these members, so it is installed before the constructor body runs and
    // is the last of them to be destroyed.
    KeyLocalization localization;
    AudioManager* audio = nullptr;
    Corvalis::UI::PlayerProfileManager profiles;
    CorvaTest::FakeLoginSocialServices social;
    CorvaTest::FakeContentVersionSource contentVersion;
    CorvaTest::FakeSettingsPrivacy privacy;
    CorvaTest::FakeConnectionHeartbeat heartbeat;
    CorvaTest::FakeCompanyInfo company;
    CorvaTest::FakeMainMenuMusic menuMusic;
    Platform::Subscription logouts;
    std::vector<bool> logoutEvents;
};

// Needs no window or fixture, since the line is built from the arguments alone. The shape is
// fixed: an empty profile keeps both its separators, which leaves two spaces between the slashes,
// and a negative content number is printed as it is.
TEST(SettingsPopupVersion, TheLineJoinsVersionBuildEnvironmentProfileAndContent) {
    EXPECT_EQ(SettingsPopup::FormatVersionLine("1.4.2", 318, "Production", "7", 12),
              "1.4.2(#318) / Production / 7 / 12");
    EXPECT_EQ(SettingsPopup::FormatVersionLine("0.9", 1, "Dev", "", -1), "0.9(#1) / Dev /  / -1");
}

TEST_F(SettingsPopupTest, EntryShowsTheSavedSettingsTheFooterAndTheSettingsView) {
    // The version, the content version and the sound setting are all set before Open, because the
    // popup fills in its rows on entry.
    Platform::Application::SetVersion("1.4.2");
    contentVersion.version = 12;
    // Only the effects are switched off, so the two switches below must differ; this shows that
    // each reads its own setting.
    SaveData::AudioSettingsData().SetEffectsEnabled(false);
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->soundEffects->IsOn());
    EXPECT_TRUE(popup->music->IsOn());
    EXPECT_EQ(Text(popup->userId), "u-4711");
    // The bundled build number and the fixture's selected environment.
    EXPECT_EQ(Text(popup->gameVersion), "1.4.2(#1) / Staging /  / 12");
    EXPECT_EQ(Text(popup->title), SettingsPopup::TitleKey);
    EXPECT_TRUE(popup->settingsView->ActiveSelf());
    EXPECT_FALSE(popup->creditsView->ActiveSelf());
    EXPECT_EQ(Text(popup->facebookButtonText), SettingsPopup::ConnectFacebookKey);
    EXPECT_FALSE(popup->appleNode->ActiveSelf()) << "no phone-maker sign-in on this device";

    // The switch starts off, so one click turns it on, and the saved setting follows without a
    // confirm step.
    ASSERT_TRUE(Flip(popup->soundEffects));
    EXPECT_TRUE(SaveData::AudioSettingsData().EffectsEnabled());
}

TEST_F(SettingsPopupTest, TheLanguageRowFollowsTheSavedCodeOnEntryAndOnEveryLanguageUpdate) {
    SettingsPopup* popup = Open("en-US", "en");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->changeLanguageText), "English") << "a new player sees English, not the device row";

    struct Case {
        const char* name;
        const char* device;
        const char* saved;
        const char* shown;
    };
    // The French name is split into two literals because a hex escape takes in every hex digit
    // that follows: written together, the "a" of "ais" would become part of \xa7. The two escaped
    // bytes are the UTF-8 form of the c with a cedilla.
    const std::vector<Case> cases = {
        {"the device language, German", "de-DE", "", "Device (Deutsch)"},
        {"a saved code", "de-DE", "fr",
         "Fran\xc3\xa7"
         "ais"},
        {"a code the table no longer has keeps the text", "de-DE", "xx", "before"},
        {"an unsupported device language keeps the text", "xx-YY", "", "before"},
    };
    // An empty saved code stands for the device language, so "de-DE" gives the device format
    // filled with Deutsch. The unknown "xx" does not fall back to the device: even with German
    // available, the text stays as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Application::SetSystemLanguage(c.device);
        SaveData::LanguageData().SetLanguage(c.saved);
        // A marker that no language name equals, so an update that leaves the row alone can be
        // told from one that writes to it.
        popup->changeLanguageText->SetText("before");
        // The text is checked straight after this call with no frame in between, so the popup has
        // to handle the event synchronously.
        Orvex::Localization::LocalizationService::SignalLanguageUpdated();
        EXPECT_EQ(Text(popup->changeLanguageText), c.shown);
    }

    // Closed, the popup no longer listens.
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_FALSE(Window::Settings()->IsOpen());
    // The count is for the whole service, so zero means that no handler at all is left behind, not
    // just that the row stopped changing.
    EXPECT_EQ(Orvex::Localization::LocalizationService::LanguageUpdatedHandlerCount(), 0u);
}

TEST_F(SettingsPopupTest, AnUnknownSavedCodeStillLetsTheRestOfTheEntryRun) {
    Platform::Application::SetVersion("2.0");
    SettingsPopup* popup = Open("de-DE", "xx");
    ASSERT_NE(popup, nullptr);
    // Nothing has written to the row yet, so keeping its text means it stays empty.
    EXPECT_EQ(Text(popup->changeLanguageText), "");
    // No content version is set in this test, and the line then ends in -1.
    EXPECT_EQ(Text(popup->gameVersion), "2.0(#1) / Staging /  / -1");
    EXPECT_EQ(Text(popup->userId), "u-4711");
    EXPECT_EQ(Text(popup->facebookButtonText), SettingsPopup::ConnectFacebookKey);
}

// The device row chosen in the language popup on a German device saves the
// empty code, applies German, and the settings row below follows.
TEST_F(SettingsPopupTest, TheLanguageRowOpensTheLanguagePopupWhoseDeviceRowOnAGermanDeviceAppliesGerman) {
    SettingsPopup* popup = Open("de-DE", "fr");
    ASSERT_NE(popup, nullptr);
    // The click goes to the button on the text's parent object, which is the row itself.
    ASSERT_TRUE(
        ui.Click(popup->changeLanguageText->GetGameObject()->Parent()->GetComponent<Platform::Button>()));
    auto* languages = Shown<LanguagePopup>();
    ASSERT_NE(languages, nullptr);
    LanguageNode* deviceRow = nullptr;
    // Stops taking rows after the first one with a LanguageNode. The check of its code below
    // confirms that this is the device row and not the first language.
    for (Platform::GameObject* child : languages->listContent->Children())
        if (auto* row = child->GetComponent<LanguageNode>(); row != nullptr && deviceRow == nullptr)
            deviceRow = row;
    ASSERT_NE(deviceRow, nullptr);
    ASSERT_EQ(deviceRow->LanguageCode, "");
    deviceRow->Toggle()->SetIsOn(true);
    ASSERT_TRUE(ui.Click(languages->confirmButton.Get()));
    EXPECT_EQ(localization.asked, std::vector<std::string>{"de"});
    EXPECT_EQ(SaveData::LanguageData().SelectedLanguage(), "");
    EXPECT_FALSE(Window::LanguagePopup()->IsOpen());
    EXPECT_TRUE(Window::Settings()->IsOpen());
    // The settings popup stayed open underneath and was not opened again. To read "Device
    // (Deutsch)" the row has to be refreshed with the empty code already saved; with "fr" still in
    // the save it would show the French name.
    EXPECT_EQ(Text(popup->changeLanguageText), "Device (Deutsch)");
}

// Music off, then on before the 0.3 s fade ends: the fade stops, every music
// voice stops and the menu music starts again; the stopped fade does not
// silence the restarted music later.
TEST_F(SettingsPopupTest, MusicOffAndOnQuicklyStopsTheFadeAndRestartsTheMenuMusic) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    PlayMenuMusic();
    ASSERT_TRUE(Flip(popup->music));
    // The saved setting changes at once while the sound is still fading, so for the length of the
    // fade the music is off in the save but can still be heard.
    EXPECT_FALSE(SaveData::AudioSettingsData().MusicEnabled());
    EXPECT_TRUE(audio->IsFading(AudioSourcePoolType::Music));
    EXPECT_EQ(menuMusic.updates, 0);

    ASSERT_TRUE(Flip(popup->music));
    EXPECT_TRUE(SaveData::AudioSettingsData().MusicEnabled());
    EXPECT_FALSE(audio->IsFading(AudioSourcePoolType::Music));
    // The fake menu music counts the request without playing anything, so silence together with
    // updates == 1 is the expected result of a restart here.
    EXPECT_FALSE(MenuMusicPlaying());
    EXPECT_EQ(menuMusic.updates, 1);

    PlayMenuMusic();  // what the menu music's restart plays
    // Gives a fade that had not really been stopped the time to end and silence the music started
    // above.
    Frames(30);
    EXPECT_TRUE(MenuMusicPlaying());
}

TEST_F(SettingsPopupTest, MusicOffFadesOutOverItsFadeTimeThenStopsTheMusic) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    PlayMenuMusic();
    ASSERT_TRUE(Flip(popup->music));
    // Waits for the fade itself instead of a number of frames, so the test does not depend on how
    // long the fade takes.
    FramesUntil([this] { return !audio->IsFading(AudioSourcePoolType::Music); });
    EXPECT_FALSE(MenuMusicPlaying());
    // Switching off must not ask for the menu music; that belongs to switching on.
    EXPECT_EQ(menuMusic.updates, 0);
}

TEST_F(SettingsPopupTest, ExitWithTheCreditsShownReturnsToTheSettingsThenCloses) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->creditsButton.Get()));
    EXPECT_TRUE(popup->creditsView->ActiveSelf());
    EXPECT_FALSE(popup->settingsView->ActiveSelf());
    EXPECT_EQ(Text(popup->title), SettingsPopup::CreditsTitleKey);

    // With the credits shown, this click is spent on going back to the settings, so the exit
    // button needs two clicks to close the popup from here. The device's back button needs one, as
    // the next test checks.
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_TRUE(Window::Settings()->IsOpen());
    EXPECT_TRUE(popup->settingsView->ActiveSelf());
    EXPECT_FALSE(popup->creditsView->ActiveSelf());
    EXPECT_EQ(Text(popup->title), SettingsPopup::TitleKey);

    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_FALSE(Window::Settings()->IsOpen());
}

TEST_F(SettingsPopupTest, TheBackButtonClosesThePopupEvenWithTheCreditsShown) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->creditsButton.Get()));
    ASSERT_TRUE(ui.PressBack());
    EXPECT_FALSE(Window::Settings()->IsOpen());
    // The popup was closed while the credits were showing, so this second entry would reveal a
    // view left over from the first.
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->creditsView->ActiveSelf()) << "the credits start hidden on every entry";
}

// Logging one account out publishes the logout (login screen forced) only
// when the other account is not logged in as well.
TEST_F(SettingsPopupTest, LoggingOutKeepsTheConnectionWhileTheOtherAccountIsLoggedIn) {
    struct Case {
        const char* name;
        bool facebookButton;
        bool otherLoggedIn;
        const char* journal;
        std::vector<bool> events;
    };
    const std::vector<Case> cases = {
        {"social network, phone maker still in", true, true, "logout facebook", {}},
        {"social network alone", true, false, "logout facebook", {true}},
        {"phone maker, social network still in", false, true, "logout apple", {}},
        {"phone maker alone", false, false, "logout apple", {true}},
    };
    // Without this the phone maker's row is hidden, and the last two cases need its button.
    social.appleSupported = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account whose button is clicked is logged in in each case, the other only with
        // otherLoggedIn. For example, facebookButton true and otherLoggedIn false give the social
        // network in and the phone maker out.
        social.facebookLoggedIn = c.facebookButton || c.otherLoggedIn;
        social.appleLoggedIn = !c.facebookButton || c.otherLoggedIn;
        social.journal.clear();
        logoutEvents.clear();
        SettingsPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        // The music has to be playing first, or the check below that logging out stops it would
        // prove nothing.
        PlayMenuMusic();
        EXPECT_EQ(Text(c.facebookButton ? popup->facebookButtonText : popup->appleButtonText),
                  c.facebookButton ? SettingsPopup::LogoutKey : SettingsPopup::SignOutAppleKey);
        ASSERT_TRUE(ui.Click(c.facebookButton ? popup->facebookButton.Get() : popup->appleButton.Get()));
        EXPECT_FALSE(MenuMusicPlaying());
        EXPECT_EQ(social.journal, std::vector<std::string>{c.journal});
        EXPECT_EQ(logoutEvents, c.events);
        // The label has changed during the same opening, so the popup refreshes its buttons after
        // a logout and does not wait for the next entry.
        EXPECT_EQ(Text(c.facebookButton ? popup->facebookButtonText : popup->appleButtonText),
                  c.facebookButton ? SettingsPopup::ConnectFacebookKey : SettingsPopup::SignInAppleKey);
        // Logging out does not touch the heartbeat; extending it belongs to the social network's
        // login.
        EXPECT_EQ(heartbeat.extends, 0);
        // Closed at the end of each pass, so the next Open is a new entry that reads the login
        // flags set for that case.
        ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    }
}

// A login from the popup shows the loading window for its whole length; the
// social network's login keeps the heartbeat extended until it answers; the
// answer, whatever it is, restores both and restarts the menu music.
TEST_F(SettingsPopupTest, ALoginHoldsTheLoadingWindowAndTheHeartbeatUntilItAnswers) {
    struct Case {
        const char* name;
        bool facebook;
        bool success;
    };
    const std::vector<Case> cases = {
        {"social network, success", true, true},
        {"social network, failure", true, false},
        {"phone maker, success", false, true},
        {"phone maker, failure", false, false},
    };
    social.appleSupported = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.facebookLoggedIn = false;
        social.appleLoggedIn = false;
        social.journal.clear();
        // Resets the fake in place. Its address stays the same, so the container's binding still
        // leads to it.
        heartbeat = {};
        menuMusic.updates = 0;
        SettingsPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(ui.Click(c.facebook ? popup->facebookButton.Get() : popup->appleButton.Get()));
        EXPECT_EQ(social.journal, std::vector<std::string>{c.facebook ? "login facebook" : "login apple"});
        // Checked while the login is still pending, since nothing has answered yet.
        EXPECT_TRUE(Window::LoadingWindow()->IsOpen());
        // True for the social network and false for the phone maker, whose login leaves the
        // heartbeat alone.
        EXPECT_EQ(heartbeat.extended, c.facebook);

        (c.facebook ? social.facebookLoggedIn : social.appleLoggedIn) = c.success;
        // The login flag is set before the answer, so the label refreshed when the answer arrives
        // is based on the new state.
        social.Answer(c.success);
        // What follows the answer, such as closing the loading window, can take further steps, so
        // they are run to the end before the results are read.
        ASSERT_TRUE(ui.PumpUntilIdle());
        EXPECT_FALSE(heartbeat.extended);
        // For the phone maker, zero shows that the heartbeat was not reset needlessly; extended
        // alone could not show this, as it is false either way.
        EXPECT_EQ(heartbeat.resets, c.facebook ? 1 : 0);
        EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
        EXPECT_EQ(menuMusic.updates, 1);
        EXPECT_EQ(Text(c.facebook ? popup->facebookButtonText : popup->appleButtonText),
                  c.success
                      ? (c.facebook ? SettingsPopup::LogoutKey : SettingsPopup::SignOutAppleKey)
                      : (c.facebook ? SettingsPopup::ConnectFacebookKey : SettingsPopup::SignInAppleKey));
        // A failed login is not a logout, so it must not publish one and send the player to the
        // login screen.
        EXPECT_TRUE(logoutEvents.empty());
        ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    }
}

TEST_F(SettingsPopupTest, AnAnswerAfterThePopupClosedStillRestoresTheHeartbeatAndTheLoadingWindow) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->facebookButton.Get()));
    ASSERT_TRUE(heartbeat.extended);
    // Closes the popup from code while the login is pending. The two frames after it let the
    // closing settle before the answer comes.
    ASSERT_TRUE(ui.Settle(Window::Settings()->ExitTopAsync()));
    Frames(2);
    // The popup is gone by now, so the clean-up after a login must not depend on it being open.
    // Otherwise the loading window would stay up and the heartbeat would stay extended.
    social.Answer(true);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(heartbeat.extended);
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
    EXPECT_EQ(menuMusic.updates, 1);
}

TEST_F(SettingsPopupTest, TheConsentRowFollowsTheGdprSwitchAndThePrivacyManagersAnswers) {
    // Set before Open, because the switch takes its position from the consent on entry.
    privacy.consent = true;
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->targetedAdvertisementNode->ActiveSelf());
    EXPECT_TRUE(popup->targetedAdvertisement->IsOn());

    // Off asks for the revoke popup; its answer (kept) shows on the switch.
    ASSERT_TRUE(Flip(popup->targetedAdvertisement));
    ASSERT_EQ(privacy.journal, std::vector<std::string>{"revoke popup"});
    privacy.Close(true);
    EXPECT_TRUE(popup->targetedAdvertisement->IsOn());
    // Setting the switch raised nothing: no second popup.
    EXPECT_EQ(privacy.journal.size(), 1u);
    // The same request again, now answered the other way: true above kept the consent, false takes
    // it away and leaves the switch off.
    ASSERT_TRUE(Flip(popup->targetedAdvertisement));
    privacy.Close(false);
    EXPECT_FALSE(popup->targetedAdvertisement->IsOn());
    ASSERT_TRUE(Flip(popup->targetedAdvertisement));
    // The third click turns the switch from off to on, so it asks for the consent popup, not the
    // revoke popup. The journal is not cleared in between and therefore lists all three requests
    // in order.
    EXPECT_EQ(privacy.journal, (std::vector<std::string>{"revoke popup", "revoke popup", "consent popup"}));
}

TEST_F(SettingsPopupTest, WithGdprSwitchedOffRemotelyTheConsentRowIsHidden) {
    // The bundled tables with the consent feature's row inactive.
    const std::filesystem::path root = folder.Path() / "content";
    // The table is changed in a copy inside the temporary folder, so the content other tests
    // install stays as it is.
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::filesystem::path(CORVA_CONTENT_DIR) / "Configurations",
                          root / "Configurations", std::filesystem::copy_options::recursive);
    // Replaces the whole copied table, leaving the gdpr row as its only one. The stream closes at
    // the end of the statement, before the tables are installed from this folder.
    std::ofstream(root / "Configurations" / "table_FeaturesSettings.json", std::ios::trunc)
        << R"([{"id": "gdpr", "is_active": false, "min_level": 0}])";
    // Takes the place of the tables installed by the base fixture. It has to happen before Open,
    // as the row is shown or hidden on entry.
    tables = Corvalis::Configuration::GameContent::InstallConfiguration(root);
    // With consent given, the row can only be hidden because of the feature switch, not for want
    // of consent.
    privacy.consent = true;
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->targetedAdvertisementNode->ActiveSelf());
    EXPECT_EQ(Text(popup->changeLanguageText), "English") << "the rest of the entry ran";
}

TEST_F(SettingsPopupTest, ThePageButtonsOpenTheirPagesWithTheGameAndUserIds) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // All four buttons are clicked in the same opening, and the pages are then compared in this
    // order.
    for (Platform::Button* button : {popup->customerSupportButton.Get(), popup->privacyPolicyButton.Get(),
                                     popup->termsAndConditionsButton.Get(), popup->probabilityButton.Get()})
        ASSERT_TRUE(ui.Click(button));
    // The support page is the one that carries the game and user ids. The parentheses around the
    // vector keep the commas inside its braces from splitting the macro's arguments.
    EXPECT_EQ(company.opened,
              (std::vector<std::string>{"support false game_brelmont_tornel_3d u-4711", "privacy", "terms",
                                        std::string("web ") + SettingsPopup::ProbabilityPageUrl}));
    EXPECT_TRUE(Window::Settings()->IsOpen());
}

TEST_F(SettingsPopupTest, DeleteAccountClosesThePopupThenAsksForTheDeletionFlow) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->deleteAccountButton.Get()));
    EXPECT_FALSE(Window::Settings()->IsOpen());
    // A single entry: deleting asks for the deletion flow once and brings up neither the revoke
    // nor the consent popup.
    EXPECT_EQ(privacy.journal, std::vector<std::string>{"deletion true true"});
}

TEST_F(SettingsPopupTest, ThePhoneMakerRowShowsOnlyWhereItsSignInExists) {
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        // Changed between two openings of the same fixture, so the popup has to look at the
        // support again on each entry instead of remembering the first answer.
        social.appleSupported = supported;
        SettingsPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->appleNode->ActiveSelf(), supported);
        ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    }
}

}  // namespace
}  // namespace MenusTests
