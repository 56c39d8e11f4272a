/*
 * Follows the local player's profile from server messages to the widgets that show it. Updates,
 * social pictures and account links go into the profile manager, which fills one shared profile
 * and announces changes through the username event; buttons, panels and XP bars then draw from
 * that profile. The backend double records what the client sent, so tests also check when a
 * request goes out and when it must not. The last displayed level and XP are saved apart from the
 * profile, and a button that doesn't refresh shows those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Texture.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "tables/KillSwitchChecker.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windows/profile/ProfileDisplay.h"
#include "windows/profile/ProfileWindow.h"
#include "windows/profile/SpriteResource.h"
#include "windows/profile/XPBar.h"
#include "windowscore/Window.h"

namespace ProfileTest {
namespace {

using Corvalis::Services::SaveData;
using Corvalis::UI::CharacterProfileButton;
using Corvalis::UI::PlayerProfileManager;
using Corvalis::UI::ProfileWindow;
using Corvalis::UI::Window;
using Corvalis::UI::XPBar;

// The tests tell pictures apart by name, so this must differ from the names given to the textures.
constexpr const char* PlaceholderName = "avatar-placeholder";

// A node with an XP bar and its texts and slider.
XPBar* MakeBar(Platform::GameObject& parent) {
    // The bar writes to these texts and the slider when it is updated, so all four are attached
    // before it is returned. The node hangs under the parent, and the caller gets a plain pointer
    // to the bar.
    Platform::GameObject* node = Platform::GameObject::Create("XPBar");
    node->SetParent(&parent);
    auto* bar = node->AddComponent<XPBar>();
    const auto text = [node](const char* name) {
        Platform::GameObject* child = Platform::GameObject::Create(name);
        child->SetParent(node);
        return child->AddComponent<Platform::UiText>();
    };
    bar->currentLevelText = text("Level");
    bar->currentXPProgression = text("XP");
    bar->levelingXPProgression = text("NextXP");
    bar->xpSlider = node->AddComponent<Platform::Slider>();
    return bar;
}

// Inside this fixture and its tests the plain name Profile means the class itself, so the helper
// function of the same name has to be called as ProfileTest::Profile.
class Profile : public ProfileAndLevelUp {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the placeholder is registered
    // before any set-up code can ask for it. TearDown removes it again, as the registry is static
    // and the next test registers its own.
    Profile() {
        Platform::Resources::Register(PlayerProfileManager::PlaceholderResource, [] {
            return std::make_unique<Corvalis::UI::SpriteResource>(
                std::make_shared<const Platform::Sprite>(PlaceholderName));
        });
    }
    void SetUp() override {
        ProfileAndLevelUp::SetUp();
        profiles->Initialize();
        root = Platform::GameObject::Create("Root");
        usernameUpdates =
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::PlayerProfile::OnUsernameUpdate>(
                [this](const Events::PlayerProfile::OnUsernameUpdate&) { ++nameEvents; });
    }
    void TearDown() override {
        // Assigning an empty subscription releases the old one, so the handler that counts into
        // this fixture is gone before the services stop.
        usernameUpdates = Platform::Subscription();
        Platform::Resources::Unregister(PlayerProfileManager::PlaceholderResource);
        ProfileAndLevelUp::TearDown();
    }

    // Takes what arrived on the first connection, as a copy that does not grow while a test looks
    // at it.
    [[nodiscard]] std::vector<user::FromClient> Received() const {
        return backend->Connection(0)->Received();
    }
    // Counts from the start of the connection and not since the last call, so a repeated check for
    // 1 means that nothing more was sent.
    [[nodiscard]] int Sent(user::FromClient::ContentCase kind) const {
        const auto received = Received();
        return static_cast<int>(
            std::count_if(received.begin(), received.end(),
                          [kind](const user::FromClient& m) { return m.content_case() == kind; }));
    }
    // A missing picture gives a name of its own, so a failed comparison shows the difference
    // between no picture and the wrong one.
    [[nodiscard]] std::string Picture() const {
        const auto& picture = profiles->PlayerProfile().ProfilePicture;
        return picture ? picture->Name() : "<none>";
    }
    // The side of 130 matches the size the manager asks for, which the sprite's rectangle is later
    // checked against.
    static std::shared_ptr<const Platform::Graphics::Texture> Texture(const std::string& name) {
        auto texture = std::make_shared<Platform::Graphics::Texture>(
            130, 130, Platform::Graphics::TextureFormat::RGBA32);
        texture->SetName(name);
        return texture;
    }

    Platform::GameObject* root = nullptr;
    // Counts username events, which the manager also raises when a picture arrives although the
    // name is unchanged.
    int nameEvents = 0;
    Platform::Subscription usernameUpdates;
};

TEST_F(Profile, ShortNamesOnTheButtonAndDisplaysAndTheFullNameOnTheAvatarPanel) {
    PublishProfile(ProfileTest::Profile({Number("progression", "level", 3)}));
    EXPECT_EQ(profiles->PlayerProfile().FullUsername(), "Nova#4471");

    Platform::GameObject* buttonNode = Platform::GameObject::Create("Button");
    auto* button = buttonNode->AddComponent<CharacterProfileButton>();
    button->usernameText = buttonNode->AddComponent<Platform::UiText>();
    button->xpBar = MakeBar(*buttonNode);
    button->Construct(profiles.get());
    // The short name is the part before the "#": "Nova#4471" becomes "Nova". Construct writes it
    // at once, with no frame run.
    EXPECT_EQ(button->usernameText->GetText(), "Nova");

    auto* display = root->AddComponent<Corvalis::UI::ProfileDisplay>();
    display->username = root->AddComponent<Platform::UiText>();
    display->SetProfile(profiles->PlayerProfile());
    EXPECT_EQ(display->username->GetText(), "Nova");

    ASSERT_TRUE(ui.Open(*Window::Profile()));
    auto* window = Open<ProfileWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->avatarPanel->usernameText->GetText(), "Nova#4471");
}

TEST_F(Profile, ThePictureIsThePlaceholderUntilTheSocialPictureArrivesAndStaysWhileSignedIn) {
    PublishProfile(ProfileTest::Profile({}));
    EXPECT_EQ(Picture(), PlaceholderName) << "not signed in with the social network";

    social.loggedInWithFacebook = true;
    // The record is copied, changed and put back whole, so its other fields keep their values.
    auto record = std::make_shared<Orvex::User::UserData>(*Orvex::User::UserService::GetUserData());
    record->FacebookUserId = "fb-42";
    record->FacebookToken = "fb-token";
    Orvex::User::UserService::SetUserData(record);
    // The request needs the signed-in state and both the id and the token from the record, so
    // these are set up first.
    profiles->TryFetchFacebookProfile();
    ASSERT_EQ(social.pictureRequests.size(), 1u);
    EXPECT_EQ(social.pictureRequests[0].UserId, "fb-42");
    EXPECT_EQ(social.pictureRequests[0].Size, 130);
    EXPECT_EQ(social.pictureRequests[0].AccessToken, "fb-token");

    // The first value marks an error. The stored callback is called by hand, first with an error
    // and then with a picture, so one request serves both checks.
    social.pictureRequests[0].Callback({true, nullptr});
    EXPECT_EQ(Picture(), PlaceholderName) << "an error leaves the picture";
    EXPECT_EQ(nameEvents, 0);
    social.pictureRequests[0].Callback({false, Texture("fb-picture")});
    EXPECT_EQ(Picture(), "fb-picture");
    EXPECT_EQ(nameEvents, 1);
    // The manager makes every received picture a ProfilePictureSprite.
    const auto* sprite = static_cast<const Corvalis::UI::ProfilePictureSprite*>(
        profiles->PlayerProfile().ProfilePicture.get());
    // The sprite covers the whole texture, with its pivot at (0, 0).
    EXPECT_EQ(sprite->TextureSprite().Rect(), (Platform::Graphics::SpriteRect{0, 0, 130, 130}));
    EXPECT_EQ(sprite->TextureSprite().Pivot(), (Platform::Graphics::SpritePivot{0, 0}));

    PublishProfile(ProfileTest::Profile({}));
    EXPECT_EQ(Picture(), "fb-picture") << "a profile update while signed in keeps it";

    // The state changes before the event is raised, so a handler that asks whether the player is
    // still signed in gets the new answer.
    social.loggedInWithFacebook = false;
    social.RaiseFacebookLoggedOut();
    EXPECT_EQ(Picture(), PlaceholderName) << "the social network's logout";
}

TEST_F(Profile, ALinkedAccountAsksForItsProfileThenAnnouncesTheName) {
    user::GetUserProfileResponse answer;
    *answer.mutable_success() = ProfileTest::Profile({Number("progression", "level", 8)});
    backend->AnswerWith<user::GetUserProfileRequest>(answer);
    user::FromServer conflict;
    // Calling the mutable accessor is enough to choose this arm of the response; the message
    // inside stays empty.
    conflict.mutable_link_account_response()->mutable_conflict();
    backend->Connection(0)->Send(conflict);
    // Waits a fixed number of frames, because there is no event to wait for when nothing should
    // happen.
    Frames([] { return false; }, 10);
    EXPECT_EQ(Sent(user::FromClient::kGetUserProfileRequest), 0) << "only a success is followed";

    user::FromServer success;
    success.mutable_link_account_response()->mutable_success();
    backend->Connection(0)->Send(success);
    // The link answer triggers a profile request, and the name is announced once that has been
    // answered. Waiting for the event therefore covers the whole chain.
    ASSERT_TRUE(Pump([&] { return nameEvents == 1; }));
    EXPECT_EQ(Sent(user::FromClient::kGetUserProfileRequest), 1);
    EXPECT_EQ(profiles->PlayerProfile().Level, 8u) << "the name is announced after the profile's answer";
}

TEST_F(Profile, XPBarFillsAQuarterWrapsAPassedLevelAndEndsFullOnAWholeTarget) {
    XPBar* bar = MakeBar(*root);
    Platform::Slider* slider = bar->xpSlider.Get();
    Platform::GameObject* levelNode = bar->currentLevelText->GetGameObject();
    bar->xpToNextLevel = 200;
    // Runs the frames of a fill (well past its 0.3 s), keeping every value shown.
    const auto run = [&] {
        std::vector<float> shown;
        Frames([&] {
            shown.push_back(slider->Value());
            return shown.size() >= 25;
        });
        return shown;
    };

    // With true the bar jumps straight to its value: 50 of 200 is 0.25.
    bar->UpdateXPBar(50, true);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(bar->currentXPProgression->GetText(), "50");
    EXPECT_EQ(bar->levelingXPProgression->GetText(), " / 200");

    // The target of 0.25 lies below the 0.75 shown, which the bar takes as a passed level: it
    // fills to the end, starts again at 0 and stops at 0.25.
    slider->SetValue(0.75f);
    bar->UpdateXPBar(50, false);
    EXPECT_FLOAT_EQ(levelNode->LocalScale().x, 1.3f) << "a passed level pops the level text at once";
    std::vector<float> shown = run();
    // The limits are looser than 1 and 0, since a frame need not fall exactly on either end of the
    // fill.
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 0.9f) << "runs to the end";
    EXPECT_LT(*std::min_element(shown.begin(), shown.end()), 0.25f) << "and on from the start";
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(levelNode->LocalScale().x, 1.0f);

    // A target of 0 is also below the value shown, but it is not run as a passed level: the slider
    // is at 0 before any frame.
    bar->UpdateXPBar(0, false);
    EXPECT_EQ(slider->Value(), 0.0f) << "XP 0 empties the bar at once";

    slider->SetValue(0.5f);
    // 200 of 200 gives exactly 1, the point where a wrapping fill could start over at 0.
    bar->UpdateXPBar(200, false);
    (void)run();
    EXPECT_EQ(slider->Value(), 1.0f) << "an animated full bar ends full, not at 0";

    // At the table's last level there is no next row: full, nothing divided.
    const std::int32_t last =
        levels.Resolve<Orvex::Corvalis::RewardCard::LevelProgressionHelper>().GetLevel(1000000);
    // The XP needed becomes 0 here, so a division by it has to be avoided. The bar is shown full
    // and the second text repeats the XP itself, 70.
    bar->UpdateLevel(static_cast<std::uint32_t>(last), 70, false);
    EXPECT_EQ(bar->xpToNextLevel, 0u);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(bar->levelingXPProgression->GetText(), " / 70");
}

TEST_F(Profile, TotalLostIsNeverAWrappedDifference) {
    struct Case {
        std::uint32_t matches;
        std::uint32_t wins;
        std::uint32_t lost;
    };
    // The counts are unsigned, so 3 matches with 5 wins would wrap to 4294967294 if simply
    // subtracted; the result must be 0.
    for (const Case& c : {Case{10, 7, 3}, Case{3, 5, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.matches) + " matches, " + std::to_string(c.wins) + " wins");
        EXPECT_EQ(Corvalis::UI::PlayerProfileStatsPanel::TotalLost(c.matches, c.wins), c.lost);
    }
    PublishProfile(
        ProfileTest::Profile({Number("stats", "total_matches", 10), Number("stats", "total_wins", 7)}));
    ASSERT_TRUE(ui.Open(*Window::Profile()));
    auto* window = Open<ProfileWindow>();
    ASSERT_NE(window, nullptr);
    // The same rule seen through the window: 10 matches less 7 wins.
    EXPECT_EQ(window->statsPanel->totalLostText->GetText(), "3");
    EXPECT_EQ(window->statsPanel->totalMatchesText->GetText(), "10");
}

TEST_F(Profile, TheWindowAsksForTheProfileOnlyWhenDirtyAndRedrawsOnTheAnswer) {
    user::GetUserProfileResponse answer;
    *answer.mutable_success() =
        ProfileTest::Profile({Number("stats", "total_matches", 12), Number("stats", "total_wins", 2),
                              Number("progression", "level", 6)});
    answer.mutable_success()->set_display_name("Nova#4471");
    backend->AnswerWith<user::GetUserProfileRequest>(answer);

    // The profile starts dirty, which is what makes the first opening send a request.
    ASSERT_TRUE(profiles->PlayerProfile().IsDirty()) << "no profile update yet";
    ASSERT_TRUE(ui.Open(*Window::Profile()));
    auto* window = Open<ProfileWindow>();
    ASSERT_NE(window, nullptr);
    // The answer holds 12 matches and 2 wins, so "10" appears once the panels have been redrawn
    // from it, not when the window opens.
    ASSERT_TRUE(Pump([&] { return window->statsPanel->totalLostText->GetText() == "10"; }))
        << "the answer redraws the panels";
    EXPECT_EQ(Sent(user::FromClient::kGetUserProfileRequest), 1);
    EXPECT_EQ(window->levelPanel->levelText->GetText(), "level_label 6");
    EXPECT_FALSE(profiles->PlayerProfile().IsDirty());

    // The window is closed and opened again with no update in between. The profile is clean by
    // now, so the count of requests has to stay at 1.
    ASSERT_TRUE(ui.Settle(Window::Profile()->ExitTopAsync()));
    ASSERT_TRUE(ui.Open(*Window::Profile()));
    Frames([] { return false; }, 10);
    EXPECT_EQ(Sent(user::FromClient::kGetUserProfileRequest), 1) << "a clean profile sends nothing";
}

TEST_F(Profile, PendingPowerSlotsGoBackInOneSettingsRequest) {
    auto& powers = SaveData::SelectedPowersData();
    powers.SetSelectedPowers({"power_dash", "power_smash"});
    // Marks the chosen powers as not yet sent. They go out on the next profile update that has a
    // settings namespace, so the empty update below leaves them waiting.
    powers.SetNeedToSendToServer(true);
    PublishProfile(ProfileTest::Profile({}));
    EXPECT_EQ(Sent(user::FromClient::kUpdateUserSettingsRequest), 0) << "no settings namespace";

    user::KV setting;
    setting.set_ns("settings");
    setting.set_key("power_slot_0");
    // The server still holds an older choice for the slot. While the flag is set the local choice
    // wins, and "power_dash" goes back in place of "power_old".
    setting.set_string("power_old");
    PublishProfile(ProfileTest::Profile({setting}));
    ASSERT_TRUE(Pump([&] { return Sent(user::FromClient::kUpdateUserSettingsRequest) == 1; }));
    // The pump stops at the first request, so a few more frames would bring a second one to light.
    Frames([] { return false; }, 5);
    EXPECT_EQ(Sent(user::FromClient::kUpdateUserSettingsRequest), 1);
    user::UpdateUserSettingsRequest sent;
    for (const auto& message : Received())
        if (message.has_update_user_settings_request()) sent = message.update_user_settings_request();
    // One request carries both slots, in the order in which the powers were selected.
    ASSERT_EQ(sent.settings_updates_size(), 2);
    EXPECT_EQ(sent.settings_updates(0).key(), "power_slot_0");
    EXPECT_EQ(sent.settings_updates(0).string(), "power_dash");
    EXPECT_EQ(sent.settings_updates(1).string(), "power_smash");
    EXPECT_FALSE(powers.NeedToSendToServer());
}

TEST_F(Profile, TheLastDisplayedValuesSurviveARestartAndShowOnAButtonThatDoesNotRefresh) {
    XPBar* bar = MakeBar(*root);
    // Showing a level also saves it, which is how the values get into the record loaded next.
    bar->UpdateLevel(5, 120, true);
    SaveData reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.playerProfileDisplayData.lastDisplayedLevel, 5u);
    EXPECT_EQ(reloaded.playerProfileDisplayData.lastDisplayedXP, 120u);

    // The profile now differs from the saved values, 9 and 10 against 5 and 120, so the texts tell
    // which source the button read.
    profiles->PlayerProfile().Level = 9;
    profiles->PlayerProfile().XP = 10;
    Platform::GameObject* node = Platform::GameObject::Create("Button");
    // The button stays inactive until refreshOnEnable is off and the bar is attached, because
    // enabling it is what makes it draw.
    node->SetActive(false);
    auto* button = node->AddComponent<CharacterProfileButton>();
    button->refreshOnEnable = false;
    button->xpBar = MakeBar(*node);
    button->Construct(profiles.get());
    node->SetActive(true);
    EXPECT_EQ(button->xpBar->currentLevelText->GetText(), "5");
    EXPECT_EQ(button->xpBar->currentXPProgression->GetText(), "120");
    // An explicit update reads the profile whatever refreshOnEnable says, so the texts change from
    // the saved 5 to 9.
    button->UpdateMiniProfile(true);
    EXPECT_EQ(button->xpBar->currentLevelText->GetText(), "9");
    EXPECT_EQ(Corvalis::Configuration::KillSwitchChecker::PlayerLevel(), 9u)
        << "the feature switches read the profile's level";
}

}  // namespace
// The profile buttons share one manager process-wide. A manager that never
// says it is going (a program's or a test's own) is forgotten when the engine
// it served ends, so a button of the next engine cannot reach the freed one.
TEST(CharacterProfileButtonManager, IsForgottenWhenTheEngineItServedEnds) {
    class Manager final : public Corvalis::Match::IPlayerProfileManager {
    public:
        Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
        Corvalis::Services::LocalPlayerProfileData profile;
    };
    // Declared outside the block so that it outlives the engine. The null pointer at the end can
    // then come from the engine's end alone, since the manager still exists.
    Manager manager;
    {
        Platform::Engine engine;
        engine.Boot();
        auto* button = Platform::GameObject::Create("Button")->AddComponent<CharacterProfileButton>();
        // Handing the manager to one button stores it for all of them, which the static accessor
        // shows.
        button->Construct(&manager);
        EXPECT_EQ(CharacterProfileButton::SharedManager(), &manager);
    }
    EXPECT_EQ(CharacterProfileButton::SharedManager(), nullptr);
}

}  // namespace ProfileTest
