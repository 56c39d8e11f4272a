/*
 * Runs the real main menu window on a test harness and checks what happens on entry, on each
 * button and on the way out of a match. The fixture builds a state machine that starts in the hub,
 * a container with a recording shop, and the window templates; a test then opens the menu and
 * clicks through the harness. Calls out of the menu land in one ordered list, together with window
 * entries, so tests compare whole sequences. A derived fixture moves on to the match state for the
 * exit popup tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/states/MatchSideStates.h"
#include "app/states/menu/TierSelectorState.h"
#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CorvaAvatar.h"
#include "characters/view/CharacterView.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/util/Exceptions.h"
#include "services/UserProfileData.h"
#include "support/CoreFixture.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeCharacterModels.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchResultSeams.h"
#include "support/FakeStartupSeams.h"
#include "support/GameWindowHarness.h"
#include "tables/GameContent.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "windows/match/CorvaCurrencyUpdater.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/menus/MenuWindowTemplates.h"
#include "windows/menus/SettingsPopup.h"
#include "windows/menus/ShopSeams.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windows/profile/ProfileWindow.h"
#include "windows/profile/ProfileWindowTemplates.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::UI::MainMenuWindow;
using Corvalis::UI::OpenExitGameConfirmationOnClick;
using Corvalis::UI::TransitionToStateButtonOnClick;
using Corvalis::UI::Window;
using Orvex::StatesManager::ZQState;
using Orvex::StatesManager::ZQStatesManager;
using WindowEntered = Orvex::Corvalis::Events::Windows::OnWindowEnter;

// The state the machine starts in (the main menu's).
class HubState final : public ZQState {
public:
    using ZQState::ZQState;
};

// Makes and owns the states that the machine asks for. The machine gets raw pointers, so this
// object must live as long as the machine uses them.
class States final : public Orvex::StatesManager::IZQStatesInstantiator {
public:
    States(ZQStatesManager& manager, Corvalis::States::IGameWindows& windows)
        : manager(manager), windows(windows) {}
    // Compares the asked type with the three that the fixture registers; a state added to the
    // setup needs a branch here as well.
    ZQState* Instantiate(Orvex::StatesManager::StateType type) override {
        if (type == typeid(HubState)) made.push_back(std::make_unique<HubState>(manager));
        if (type == typeid(Corvalis::States::TierSelectorState))
            made.push_back(std::make_unique<Corvalis::States::TierSelectorState>(manager, windows));
        if (type == typeid(Corvalis::States::MatchState)) {
            made.push_back(std::make_unique<Corvalis::States::MatchState>(
                manager, Corvalis::States::MatchStateServices::Defaults()));
        }
        // The state just made is the last one. Growing the vector moves only the owning pointers,
        // so states handed out earlier keep their addresses.
        return made.back().get();
    }

private:
    ZQStatesManager& manager;
    Corvalis::States::IGameWindows& windows;
    std::vector<std::unique_ptr<ZQState>> made;
};

// The local profile the menu's profile button shows.
class MainMenuLocalProfile final : public Corvalis::Match::IPlayerProfileManager {
public:
    // The values the profile button is checked against: level 3 is shown as "3", and of "Me#1234"
    // only the part before the hash, "Me".
    MainMenuLocalProfile() {
        profile.Level = 3;
        profile.SetFullUsername("Me#1234");
    }
    // The profile is a local of one test while the menu window belongs to the fixture and lives
    // longer, so the button must drop its pointer before this object goes.
    ~MainMenuLocalProfile() override { Corvalis::UI::CharacterProfileButton::ForgetManager(this); }
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

// The shop as the menu's shop button and its counters enter it.
class Shop final : public Corvalis::UI::IShopEntry, public Corvalis::UI::ICurrencyShopEntry {
public:
    Platform::Task<void> EnterShopAsync() override {
        // Entry without a section is noted as -1, which keeps it apart from an entry at type 0,
        // segment 0.
        entered.push_back(-1);
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId, std::int32_t segment) override {
        // Packs both arguments into one number, so type 70 at segment 0 becomes 700. This is
        // unambiguous while the segment stays between 0 and 9.
        entered.push_back(displayTypeId * 10 + segment);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::int32_t> entered;
};

class MainMenuWindowTest : public CorvaTest::CoreTest {
protected:
    // The machine is a component on a game object and is held by reference, so it has to exist
    // before the instantiator that takes it. The initialisers run in the order in which the
    // members are declared.
    MainMenuWindowTest()
        : states(*Platform::GameObject::Create("ZQStatesManager")->AddComponent<ZQStatesManager>()),
          instantiator(states, gameWindows) {
        // The bindings and templates are in place before the harness is initialised, so that
        // windows built later find the machine, the shop and their own layout.
        ui.Container().Bind<ZQStatesManager>().FromInstance(&states).AsSingle();
        ui.Container().Bind<Corvalis::UI::IShopEntry>().FromInstance(&shop).AsSingle();
        Corvalis::UI::ICurrencyShopEntry::Install(&shop);
        Corvalis::UI::MenuAndResultTemplates::Register();
        Corvalis::UI::MenuWindowTemplates::Register();
        Corvalis::UI::ProfileWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        badges = Platform::GameObject::Create("Badges")->AddComponent<CorvaTest::FakeNotificationManager>();
        // Only the hub is registered with true, and it is the state the machine starts in. Any
        // state type left out here is refused by name, which one test relies on.
        setup.RegisterState<HubState>(true);
        setup.RegisterState<Corvalis::States::TierSelectorState>();
        setup.RegisterState<Corvalis::States::MatchState>();
        // The machine receives pointers to two members of the fixture, so neither may be a local
        // of this constructor.
        states.Initialize(&instantiator, &setup);
        // Gives the machine a few frames to reach its first state before a test opens a window or
        // asks for a transition.
        Frames(3);
        // Notes window entries in the same list as the menu's calls, which is how a test can see
        // that the flow starts before the entry is announced. An entry of another window is noted
        // as "other" and would break an exact comparison.
        Orvex::Core::GlobalEventDispatcher::AddSubscriber<WindowEntered>(
            [this](const WindowEntered& event) {
                seams.calls.push_back(dynamic_cast<MainMenuWindow*>(event.Window.Get()) != nullptr ? "entered"
                                                                                                   : "other");
            },
            this);
    }
    ~MainMenuWindowTest() override {
        // The dispatcher is global and the handler captures this fixture, so it has to be removed
        // here; left in place, the next test's window entry would call into a destroyed object.
        Orvex::Core::GlobalEventDispatcher::RemoveSubscriber<WindowEntered>(this);
        Corvalis::UI::ICurrencyShopEntry::Install(nullptr);
    }

    MainMenuWindow* Open() {
        // EXPECT is used because ASSERT can't return from a function that gives a value. A failed
        // open may therefore hand back null, and callers check the pointer before using it.
        EXPECT_TRUE(ui.Open(*Window::MainMenu(), true));
        return ui.Manager().GetInstanceFromType<MainMenuWindow>();
    }
    template <class T>
    [[nodiscard]] bool InState() const {
        // With no active state the cast of null gives null, so the answer is false and polling
        // loops can call this at any moment.
        return dynamic_cast<T*>(states.GetActiveState()) != nullptr;
    }

    // The texts that the exit popup tests expect, by the keys the popup looks up.
    CorvaTest::FakeLocalization localization{
        {{"exit", "Exit"}, {"exit_confirmation", "Leave the match?"}, {"yes", "Yes"}, {"no", "No"}}};
    Shop shop;
    CorvaTest::FakeMainMenuSeams seams;
    CorvaTest::FakeGameWindows gameWindows;
    // Owned by its game object; the constructor fills it in once the harness is ready.
    CorvaTest::FakeNotificationManager* badges = nullptr;
    ZQStatesManager& states;
    // Declared after the fake windows and the machine because it keeps references to both.
    States instantiator;
    Orvex::StatesManager::ZQStatesManagerSetup setup;
    // Declared last and so destroyed first, while the shop, the seams and the states that its
    // windows use still exist.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

TEST_F(MainMenuWindowTest, EachEntryStartsTheFlowThenAnnouncesItselfOnceAndMusicStartsOnlyOnce) {
    MainMenuWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The exact order matters: the flow starts, then the window announces itself, then the music.
    // Each appears once.
    EXPECT_EQ(seams.calls, (std::vector<std::string>{"flow", "entered", "music"}));
    EXPECT_TRUE(window->popupPromotionComponent->ActiveSelf());
    ASSERT_TRUE(ui.Settle(Window::MainMenu()->ExitTopAsync()));
    EXPECT_FALSE(window->popupPromotionComponent->ActiveSelf());
    // Emptied so that the second comparison shows what the new entry adds, with nothing left from
    // the first.
    seams.calls.clear();
    // The cached instance is entered again: the flow again, the music not.
    ASSERT_EQ(Open(), window);
    // Extra frames give a late second start of the music time to show up in the list before it is
    // compared.
    Frames(2);
    EXPECT_EQ(seams.calls, (std::vector<std::string>{"flow", "entered"}));
    EXPECT_TRUE(window->popupPromotionComponent->ActiveSelf());
}

TEST_F(MainMenuWindowTest, EachEntryRefreshesTheSelectedCharacterOnTheMenu) {
    // Both helpers are locals of the tests that show a character; the other tests open the menu
    // without them.
    CorvaTest::BundledSelection selection(CORVA_CONTENT_DIR);
    CorvaTest::FakeCharacterModels models;
    MainMenuWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Corvalis::Characters::CharacterView* view = window->characterView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::Characters::LocalPlayerAvatarProvider*>(view->GetAvatarProvider()),
              nullptr);
    // Serving starts after the first entry, so a request can only be recorded from here on. The
    // exit makes none, which shows that the request below comes from the second entry.
    models.Serve(*window->GetGameObject());
    ASSERT_TRUE(ui.Settle(Window::MainMenu()->ExitTopAsync()));
    EXPECT_TRUE(models.asked.empty());
    ASSERT_EQ(Open(), window);
    EXPECT_EQ(models.asked, (std::vector<std::string>{"character_ace"}));
    ASSERT_NE(view->ModelInstance(), nullptr);
    // A model that was loaded but attached elsewhere would pass the check above, so its parent is
    // compared as well.
    EXPECT_EQ(view->ModelInstance()->Parent(), view->modelParent.Get());
}

// The kept menu is entered again after the characters window selected
// another character (its select button writes the selection): the menu's
// view shows that character, not the one it was built with.
TEST_F(MainMenuWindowTest, AnEntryAfterAnotherCharacterWasSelectedShowsThatCharacter) {
    CorvaTest::BundledSelection selection(CORVA_CONTENT_DIR);
    CorvaTest::FakeCharacterModels models;
    MainMenuWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Corvalis::Characters::CharacterView* view = window->characterView.Get();
    ASSERT_NE(view, nullptr);
    models.Serve(*window->GetGameObject());
    ASSERT_TRUE(ui.Settle(Window::MainMenu()->ExitTopAsync()));
    // Written while the menu is closed, so the view can learn of it only by reading the selection
    // again at its next entry.
    Corvalis::Characters::CharacterServices::GetUserSettings().SetUserSetting("character_id",
                                                                              "character_blaze", true);
    ASSERT_EQ(Open(), window);
    // Exactly one request, for the new character: the entry does not load the old one first.
    EXPECT_EQ(models.asked, (std::vector<std::string>{"character_blaze"}));
    ASSERT_NE(view->GetAvatarProvider()->CharacterData(), nullptr);
    EXPECT_EQ(view->GetAvatarProvider()->CharacterData()->ProductId(), "character_blaze");
}

TEST_F(MainMenuWindowTest, PlayMovesToTheTierSelectorState) {
    MainMenuWindow* window = Open();
    ASSERT_NE(window->PlayButton(), nullptr);
    ASSERT_NE(window->GachaSlots(), nullptr);
    ASSERT_TRUE(ui.Click(window->PlayButton()->Button()));
    // The click only asks for the transition, which the machine carries out over the following
    // frames; ten is the upper bound, not an exact wait.
    ASSERT_TRUE(FramesUntil([&] { return InState<Corvalis::States::TierSelectorState>(); }, 10));
    // The tier selector was made with the fake windows, so its window change is counted there and
    // the harness's own menu is left alone.
    EXPECT_EQ(gameWindows.replaceCalls, 1);
}

TEST_F(MainMenuWindowTest, StateNameOutsideTheRegisteredStatesFailsAndChangesNothing) {
    Open();
    // The two failures name the state differently: an unknown name is repeated in full, while a
    // known type appears under its short name, without the namespaces.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Corvalis::States::NoSuchState",
         "Can't transition to non registered state Corvalis::States::NoSuchState."},
        // A state type of the program that this machine did not register.
        {"Corvalis::States::MatchmakingState", "Can't transition to non registered state MatchmakingState."},
    };
    (void)Orvex::StatesManager::StateTypes::Describe<Corvalis::States::MatchmakingState>();
    // The type in the second case has just been described to the program, though the setup never
    // registered it, so this case reaches the check against the machine's own states.
    for (const auto& c : cases) {
        auto* node = Platform::GameObject::Create("StateButton");
        auto* button = node->AddComponent<TransitionToStateButtonOnClick>();
        button->toStateString = c.name;
        button->Construct(states);
        try {
            button->Click();
            // Reached only if the click did not throw. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "no failure for " << c.name;
        } catch (const Platform::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A transition queued in spite of the failure would have run by now, so the state is
        // checked after these frames and the queue is checked for leftovers.
        Frames(3);
        EXPECT_TRUE(InState<HubState>()) << c.name;
        EXPECT_EQ(states.GetTransitionsQueueCount(), 0);
    }
    // Before the machine is set up.
    auto* other = Platform::GameObject::Create("Other")->AddComponent<ZQStatesManager>();
    auto* button =
        Platform::GameObject::Create("StateButton")->AddComponent<TransitionToStateButtonOnClick>();
    // The name is a valid one, so the failure can only come from the machine, which was created
    // but not initialised.
    button->toStateString = Corvalis::UI::MenuAndResultTemplates::TierSelectorStateName;
    button->Construct(*other);
    EXPECT_THROW(
        {
            try {
                button->Click();
            } catch (const Platform::InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "Manager not initialized.");
                // Thrown again after its text is compared, because EXPECT_THROW must see the
                // exception leave the block; swallowing it here would fail the test.
                throw;
            }
        },
        Platform::InvalidOperationException);
}

// The menu's side buttons as a player taps them: settings opens the
// settings popup over the menu and its exit closes it; the profile button
// shows the local player's short name and level and opens the profile
// window, whose back button brings the same menu back; the shop button and the two
// counters enter the shop (the counters at their own sections).
TEST_F(MainMenuWindowTest, SideButtonsOpenAndCloseSettingsAndProfileAndEnterTheShop) {
    // The bundled tables (the XP bars' levels, the settings' languages) and the local profile.
    (void)Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    // Clears the configuration when the test ends, also when an ASSERT returns early, so the
    // tables do not leak into later tests. It is declared before the profile and is therefore
    // destroyed after it.
    struct Uninstall {
        ~Uninstall() { Orvex::Configuration::ConfigurationService::Setup(nullptr); }
    } uninstall;
    MainMenuLocalProfile profiles;
    // Bound before the menu is opened, since the profile button takes its name and level from this
    // manager when the window is set up.
    ui.Container().Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles).AsSingle();
    MainMenuWindow* window = Open();
    ASSERT_NE(window, nullptr);
    using Templates = Corvalis::UI::MenuAndResultTemplates;
    // Looks the node up by name in the window and gives null when the node or its button component
    // is absent.
    const auto button = [&](const char* name) {
        Platform::GameObject* node = window->GetGameObject()->FindChild(name);
        return node != nullptr ? node->GetComponent<Platform::Button>() : nullptr;
    };
    Platform::GameObject* profileButton = window->GetGameObject()->FindChild(Templates::ProfileButtonName);
    ASSERT_NE(profileButton, nullptr);
    EXPECT_EQ(profileButton->FindChild("Username")->GetComponent<Platform::TextComponentBase>()->GetText(),
              "Me");
    EXPECT_EQ(profileButton->FindChild("XPBar")
                  ->FindChild("CurrentLevel")
                  ->GetComponent<Platform::TextComponentBase>()
                  ->GetText(),
              "3");

    // Settings is a popup, so the menu stays open beneath it, unlike the profile window further
    // down.
    ASSERT_TRUE(ui.Click(button(Templates::SettingsButtonName)));
    EXPECT_TRUE(Window::Settings()->IsOpen());
    EXPECT_TRUE(Window::MainMenu()->IsOpen());
    auto* settings = ui.Manager().GetInstanceFromType<Corvalis::UI::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(ui.Click(settings->exitButton.Get()));
    EXPECT_FALSE(Window::Settings()->IsOpen());

    ASSERT_TRUE(ui.Click(button(Templates::ProfileButtonName)));
    EXPECT_TRUE(Window::Profile()->IsOpen());
    // The profile window takes the menu's place. Its back button opens the menu again, and the
    // comparison at the end of this step shows that the kept instance returns, not a new one.
    EXPECT_FALSE(Window::MainMenu()->IsOpen());
    auto* profile = ui.Manager().GetInstanceFromType<Corvalis::UI::ProfileWindow>();
    ASSERT_NE(profile, nullptr);
    Platform::GameObject* back =
        profile->GetGameObject()->FindChild(Corvalis::UI::ProfileWindowTemplates::BackButtonName);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui.Click(back->GetComponent<Platform::Button>()));
    EXPECT_FALSE(Window::Profile()->IsOpen());
    EXPECT_TRUE(Window::MainMenu()->IsOpen());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<MainMenuWindow>(), window);

    ASSERT_TRUE(ui.Click(button(Templates::ShopButtonName)));
    ASSERT_TRUE(ui.Click(button(Templates::CoinsCounterName)));
    ASSERT_TRUE(ui.Click(button(Templates::GemsCounterName)));
    // The shop button enters with no section, giving -1; coins give 70 * 10 + 0 = 700 and gems 80
    // * 10 + 0 = 800, in the order of the clicks.
    EXPECT_EQ(shop.entered, (std::vector<std::int32_t>{-1, 700, 800}));
}

// The characters button carries the characters' badge: its tier-unlock mark
// follows the badge manager's characters node at each recomputation.
TEST_F(MainMenuWindowTest, TheCharactersButtonCarriesTheCharactersBadge) {
    using Orvex::UI::InGameNotificationType;
    Orvex::UI::InGameNotificationInfo characters;
    characters.Type = InGameNotificationType::CharactersNotification;
    // The manager gets its characters entry before the menu opens, so the badge finds it when the
    // button is built.
    badges->inGameNotifications = {characters};
    MainMenuWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Platform::GameObject* button =
        window->GetGameObject()->FindChild(Corvalis::UI::MenuAndResultTemplates::CharactersButtonTag);
    ASSERT_NE(button, nullptr);
    Platform::GameObject* mark = button->FindChild(Corvalis::UI::MenuAndResultTemplates::TierUnlockBadgeName);
    ASSERT_NE(mark, nullptr);
    // Hidden at first; each change below shows at once, with no frame in between, and switching
    // off is checked as well as switching on.
    EXPECT_FALSE(mark->ActiveSelf());
    badges->SetNotify(InGameNotificationType::CharactersNotification, true);
    EXPECT_TRUE(mark->ActiveSelf());
    badges->SetNotify(InGameNotificationType::CharactersNotification, false);
    EXPECT_FALSE(mark->ActiveSelf());
}

TEST_F(MainMenuWindowTest, BackOpensTheApplicationExitPopupAndKeepsTheMenu) {
    MainMenuWindow* window = Open();
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(Window::GenericPopup()->IsOpen());
    // The popup opens over the menu without discarding it, so the manager still finds the same
    // instance.
    EXPECT_EQ(ui.Manager().GetInstanceFromType<MainMenuWindow>(), window);
}

// Starts each test inside a match, with a bare exit button on its own node; the main menu is not
// opened. Yes and No are then told apart by the recorded calls and by the state that remains.
class ExitConfirmationTest : public MainMenuWindowTest {
protected:
    ExitConfirmationTest() {
        states.TransitionTo<Corvalis::States::MatchState>();
        EXPECT_TRUE(FramesUntil([&] { return InState<Corvalis::States::MatchState>(); }, 20));
        exitButton =
            Platform::GameObject::Create("ExitButton")->AddComponent<OpenExitGameConfirmationOnClick>();
        // Drops whatever reaching the match recorded, so the lists below hold only what the
        // popup's buttons cause.
        seams.calls.clear();
    }
    Corvalis::UI::GenericPopup* OpenPopup() {
        // The button also answers to the escape key, checked here so that each test using the
        // popup covers it. The click then opens the popup, and null is returned if it did not
        // appear.
        EXPECT_EQ(exitButton->Keycodes(), (std::vector<Platform::KeyCode>{Platform::KeyCode::Escape}));
        EXPECT_TRUE(ui.Click(exitButton));
        auto* popup = ui.Manager().GetInstanceFromType<Corvalis::UI::GenericPopup>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    OpenExitGameConfirmationOnClick* exitButton = nullptr;
};

TEST_F(ExitConfirmationTest, NoClosesOnlyThePopup) {
    Corvalis::UI::GenericPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->GetText(), "Exit");
    EXPECT_EQ(popup->body->GetText(), "Leave the match?");
    // The popup's own exit button is hidden, which leaves the player just the Yes and No buttons.
    EXPECT_FALSE(popup->exitButton->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(ui.Click(popup->cancelButton.Get()));
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    // Declining makes no call at all, and the match state stays active.
    EXPECT_TRUE(seams.calls.empty());
    EXPECT_TRUE(InState<Corvalis::States::MatchState>());
}

TEST_F(ExitConfirmationTest, YesLeavesTheMatchAndThePopupClosesWhenTheMatchStateIsLeft) {
    Corvalis::UI::GenericPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    // The order is part of the check: the three calls must come in this sequence, each with these
    // arguments, during the click itself.
    EXPECT_EQ(seams.calls, (std::vector<std::string>{"token 0 0 1", "end 1 1", "claim"}));
    EXPECT_TRUE(Window::GenericPopup()->IsOpen()) << "the popup waits for the state change";
    // Confirming does not move the machine in this test, so the test makes the transition itself;
    // leaving the match state is what lets the popup close.
    states.TransitionTo<HubState>();
    ASSERT_TRUE(FramesUntil([&] { return InState<HubState>(); }, 20));
    // Closing takes further work after the state has changed, so the harness runs until nothing is
    // pending before the popup is checked.
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
}

}  // namespace
