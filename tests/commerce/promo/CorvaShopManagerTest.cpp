#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShopManagerFixture.h"
#include "commerce/promo/CorvaShopEntry.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/CorvaShopTab.h"
#include "commerce/promo/CorvaSingleDisplayComponent.h"
#include "core/audio/AudioManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/CoreRuntime.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Toggle.h"
#include "support/FakeHudServices.h"
#include "support/GameWindowHarness.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/PromoPopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"
#include "windowscore/ZQToggle.h"

namespace {

namespace PS = Orvex::PromoSystem;
using Corvalis::UI::Window;
using Orvex::Corvalis::Shop::CorvaShopManager;

constexpr PS::DisplayType Coins{70};
constexpr PS::DisplayType Gems{80};
constexpr PS::DisplayType Bundles{120};

class FirstScreen final : public Orvex::UI::UIFoundationComponent {};

class RecordingMenuStates final : public Orvex::Corvalis::Shop::IShopMenuStateEvents {
public:
    void SendMenuStateEnterEvent(const std::string& menuState) override { states.push_back(menuState); }
    std::vector<std::string> states;
};

// Level-0 items as the test sets them; the unlock completes when the test says.
class ScriptedUnlocks final : public Orvex::Corvalis::Shop::ILevelZeroUnlocks {
public:
    [[nodiscard]] bool HasLevelZeroItemsToUnlock() const override { return hasItems; }
    bool UnlockAllLevelZeroItems(std::function<void()> onCompleted) override {
        ++unlocks;
        // The callback is kept and not run, which leaves the manager waiting until Complete is
        // called.
        pending = std::move(onCompleted);
        return hasItems;
    }
    // Empties pending before running the callback, so a new unlock asked for inside it is not
    // overwritten. Needs a callback to be pending; calling an empty std::function throws.
    void Complete() { std::exchange(pending, nullptr)(); }

    bool hasItems = false;
    int unlocks = 0;
    std::function<void()> pending;
};

// The game's shop window (ShopWindow with the game's manager and a shop
// list of sections 70, 80 and 120 in its template) under the game's window
// manager, the main menu below it played by FirstScreen, the bundled
// sounds, and the promotion engine of the shop tests.
class CorvaShopTest : public ShopManagerTest::ShopTest {
protected:
    // The windows need the core's main-thread dispatcher from the engine's boot on.
    static void SetUpTestSuite() { Orvex::Core::CoreRuntime::RegisterLoadHooks(); }

    // Works in order: the sample list type is registered before it is loaded, the templates before
    // the windows initialise, and the services before a shop can open. It ends with the main menu
    // open, which is the state that tests on this fixture start from.
    CorvaShopTest() {
        Corvalis::Match::AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* samples = Platform::Resources::Load<Corvalis::Match::AudioSampleList>(
            Corvalis::Match::AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.soundEffectSources =
            Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::SoundEffect, 8);
        settings.sampleDictionary = samples != nullptr ? samples->Dictionary() : nullptr;
        Platform::GameObject::Create("Audio")->AddComponent<Orvex::Audio::AudioManager>(std::move(settings));

        Corvalis::UI::MenusShopTemplates::Register();
        // Registered after the game's own templates, so ShopId now builds the small shop below.
        // The lambda captures this, so the fixture must still be alive when a shop is opened.
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            Corvalis::UI::MenusShopTemplates::ShopId,
            [this](Platform::GameObject& root) { BuildShop(root); });
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/MainMenu", [](Platform::GameObject& root) {
                (void)Corvalis::UI::WindowTemplateParts::AddWindow<FirstScreen>(root);
            });
        (void)Window::MainMenu()->StandIn(Orvex::UI::UIType::Of<FirstScreen>());
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        CorvaShopManager::InstallServices({&menuStates, &unlocks});
        EXPECT_TRUE(ui.Open(*Window::MainMenu()));
    }
    void TearDown() override {
        // The installed services point at fixture members, so they are cleared before those
        // members are destroyed.
        CorvaShopManager::InstallServices({});
        ShopTest::TearDown();
    }

    // Makes a small tree for the shop: the window, a promotion area, a list 1000 × 1000 in size
    // and a manager tied to that list. The numbers here feed the tests: the size and the spacing
    // of 10 decide the scroll positions they expect.
    void BuildShop(Platform::GameObject& root) {
        auto* window = Corvalis::UI::WindowTemplateParts::AddWindow<Corvalis::UI::ShopWindow>(root);
        window->popupPromotionComponent = Platform::Prefab::CreateChild(root, "PromotionArea");
        Platform::GameObject* listNode = Platform::Prefab::CreateChild(root, "List");
        listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 1000};
        auto* list = listNode->AddComponent<Orvex::Shop::ShopDisplayComponent>();
        list->parameters.orientation = Platform::ScrollOrientation::Vertical;
        list->parameters.contentSpacing = 10;
        list->parameters.snapToItems = false;
        list->backgroundPaddingObject = padding;
        // The list's display types follow the same order as the manager's sections, coins, gems,
        // bundles, which puts the bundles right after the coins when there are no gem offers.
        list->displayTypes = {Coins, Gems, Bundles};
        auto* manager = Platform::Prefab::CreateChild(root, "Manager")->AddComponent<CorvaShopManager>();
        manager->sections = {Section(Coins, "TAB_COINS", {Simple()}), Section(Gems, "TAB_GEMS", {Simple()}),
                             Section(Bundles, "TAB_BUNDLES", {Simple()})};
        manager->displayComponent = list;
    }

    // Gives the open window of type T, or null if none is open; the tests use the null to check
    // that a window has gone.
    template <class T>
    [[nodiscard]] T* Open() {
        return ui.Manager().template GetInstanceFromType<T>();
    }
    // Found through the open shop window, so it is null once the shop has closed; a test that
    // needs the list during closing takes the pointer beforehand.
    [[nodiscard]] Orvex::Shop::ShopDisplayComponent* List() {
        auto* shop = Open<Corvalis::UI::ShopWindow>();
        return shop != nullptr
                   ? shop->GetGameObject()->GetComponentInChildren<Orvex::Shop::ShopDisplayComponent>(true)
                   : nullptr;
    }
    [[nodiscard]] CorvaShopManager* Manager() {
        auto* shop = Open<Corvalis::UI::ShopWindow>();
        return shop != nullptr ? shop->GetGameObject()->GetComponentInChildren<CorvaShopManager>(true)
                               : nullptr;
    }
    [[nodiscard]] static bool ButtonSoundPlaying() {
        auto* sound = Corvalis::Match::AudioEvents::ButtonInEvent();
        return sound != nullptr && sound->IsPlaying();
    }

    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Platform::GameObject* padding = PaddingTemplate();
    RecordingMenuStates menuStates;
    ScriptedUnlocks unlocks;
};

// A missing section is no error: with coins and bundles but no gems, the gem counter's request
// leaves the list at position 0 and does not jump to another section.
TEST_F(CorvaShopTest, TheGemCounterWithoutAGemOfferOpensTheShopAtItsStart) {
    Offers({"C0", "C1", "C2", "C3", "C4", "C5"}, {70});
    Offers({"B0", "B1"}, {120});
    Orvex::Corvalis::Shop::CorvaShopEntry entry;
    Corvalis::UI::ICurrencyShopEntry& counter = entry;
    auto open = counter.EnterShopAsync(Corvalis::UI::CorvaCurrencyUpdater::shopGemsDisplayTypeId, 0);
    ASSERT_TRUE(ui.Settle(open));
    Frames(5);
    ASSERT_NE(Open<Corvalis::UI::ShopWindow>(), nullptr);
    EXPECT_EQ(Open<FirstScreen>(), nullptr) << "the shop replaced the main menu";
    EXPECT_EQ(Open<Corvalis::UI::LoadingWindow>(), nullptr);
    EXPECT_EQ(menuStates.states, std::vector<std::string>{"SHOP"});
    Orvex::Shop::ShopDisplayComponent* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SectionsInformation().count(Gems), 0u) << "no section without offers";
    EXPECT_EQ(list->SectionsInformation().count(Bundles), 1u);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
}

TEST_F(CorvaShopTest, TheBundleBadgeCentresItsOfferThenRunsTheOpenerOnceTheListIsBuilt) {
    Offers({"C0", "C1", "C2", "C3", "C4", "C5"}, {70});
    Offers({"B0", "B1", "B2", "B3", "B4", "B5"}, {120});
    // A vector rather than one number, so a callback that ran twice would show up as a second
    // entry.
    std::vector<float> positionsAtCallback;
    auto open = CorvaShopManager::EnterShopAsync(Bundles, 0, &OfferNamed("B2"), [&] {
        auto* list = GetEngine().FindObjectOfType<Orvex::Shop::ShopDisplayComponent>();
        positionsAtCallback.push_back(list != nullptr ? list->ScrollPosition() : -1);
    });
    ASSERT_TRUE(ui.Settle(open));
    ASSERT_TRUE(FramesUntil([&] { return !positionsAtCallback.empty(); }, 20));
    Frames(5);
    ASSERT_EQ(positionsAtCallback.size(), 1u);
    // Six coin cards of 200 and 10 apart, then B0, B1: B2 starts at 8 × 210;
    // its centre minus half the 1000-long viewport.
    EXPECT_FLOAT_EQ(positionsAtCallback[0], 8 * 210 + 100 - 500);
    // The centred position comes to 1680 + 100 - 500 = 1280, and the list must still be there five
    // frames later, with no later step moving it.
    EXPECT_FLOAT_EQ(List()->ScrollPosition(), positionsAtCallback[0]);
}

// ExitShop hides the list at once, but the window change hangs on the unlock callback. Until
// Complete is called the shop stays open along with the loading window; afterwards both close and
// the menu returns.
TEST_F(CorvaShopTest, LeavingWithItemsToUnlockWaitsBehindTheLoadingWindowThenReturns) {
    Offers({"C0"}, {70});
    ASSERT_TRUE(ui.Settle(CorvaShopManager::EnterShopAsync()));
    Frames(5);
    unlocks.hasItems = true;
    CorvaShopManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    Orvex::Shop::ShopDisplayComponent* list = List();
    manager->ExitShop();
    EXPECT_TRUE(ButtonSoundPlaying());
    EXPECT_FALSE(list->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(unlocks.unlocks, 1);
    EXPECT_NE(Open<Corvalis::UI::LoadingWindow>(), nullptr);
    Frames(30);
    EXPECT_NE(Open<Corvalis::UI::ShopWindow>(), nullptr) << "the shop waits for the unlocks";
    EXPECT_NE(Open<Corvalis::UI::LoadingWindow>(), nullptr);

    unlocks.Complete();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(Open<Corvalis::UI::LoadingWindow>(), nullptr);
    EXPECT_EQ(Open<Corvalis::UI::ShopWindow>(), nullptr);
    EXPECT_NE(Open<FirstScreen>(), nullptr);
}

// Both ways out run in one fixture, so the second pass also shows that the shop can be entered
// again. hasItems stays false, and the unlock count of 0 shows that the unlock step was skipped.
TEST_F(CorvaShopTest, LeavingWithNothingToUnlockReturnsAtOnceAndTheBackButtonLeavesToo) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back button" : "exit");
        ASSERT_TRUE(ui.Settle(CorvaShopManager::EnterShopAsync()));
        if (back) {
            ASSERT_TRUE(ui.PressBack());
        } else {
            Manager()->ExitShop();
            ASSERT_TRUE(ui.PumpUntilIdle());
        }
        EXPECT_EQ(unlocks.unlocks, 0);
        EXPECT_EQ(Open<Corvalis::UI::ShopWindow>(), nullptr);
        EXPECT_NE(Open<FirstScreen>(), nullptr);
    }
}

TEST_F(CorvaShopTest, AReconnectWhileOpenOnlyDeactivatesTheList) {
    Offers({"C0"}, {70});
    ASSERT_TRUE(ui.Settle(CorvaShopManager::EnterShopAsync()));
    Frames(5);
    // Items to unlock are set up so that a reconnect taking the exit path would give itself away
    // through the unlock count or the loading window.
    unlocks.hasItems = true;
    Orvex::Shop::ShopDisplayComponent* list = List();
    ASSERT_TRUE(list->GetGameObject()->ActiveSelf());
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnReconnect{});
    EXPECT_FALSE(list->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ButtonSoundPlaying());
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(unlocks.unlocks, 0);
    EXPECT_NE(Open<Corvalis::UI::ShopWindow>(), nullptr);
    EXPECT_EQ(Open<Corvalis::UI::LoadingWindow>(), nullptr);

    // Once the shop is gone, a reconnect reaches no manager.
    Manager()->ExitShop();
    ASSERT_TRUE(ui.PumpUntilIdle());
    unlocks.Complete();
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_EQ(Open<Corvalis::UI::ShopWindow>(), nullptr);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnReconnect{});
}

// The expected values lie on a line from 1 at 16:9 to 1.45 at 4:3. An aspect of 1.5 is 0.625 of
// the way, (1.7778 - 1.5) / 0.4444, which gives 1 + 0.625 × 0.45 = 1.28125. The wider aspect of 2
// stays at 1.
TEST(CorvaShopScale, NarrowScreensScaleTheListUpAndWideOnesKeepIt) {
    struct Case {
        float aspect;
        float scale;
    };
    for (const Case& c :
         {Case{2.0f, 1.0f}, Case{1.5f, 1.28125f}, Case{16.0f / 9.0f, 1.0f}, Case{4.0f / 3.0f, 1.45f}}) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(CorvaShopManager::ContentScaleForAspect(c.aspect), c.scale, 1e-4f);
    }
}

TEST_F(CorvaShopTest, TheBuiltListIsFittedToTheMainCamerasAspect) {
    Platform::GameObject* cameraNode = Node("Camera");
    // The camera is found by this tag, and its aspect is set before the shop opens because the
    // list is fitted when it is built.
    cameraNode->SetTag(Platform::GameObject::MainCameraTag);
    cameraNode->AddComponent<Platform::Camera>()->SetAspect(1.5f);
    cameraNode->SetActive(true);
    Offers({"C0"}, {70});
    ASSERT_TRUE(ui.Settle(CorvaShopManager::EnterShopAsync()));
    Frames(5);
    auto* rect = List()->GetGameObject()->GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.28125f);
    EXPECT_FLOAT_EQ(rect->LocalScale().y, 1.28125f);
    EXPECT_FLOAT_EQ(rect->LocalScale().z, 1.0f);
    // The width shrinks to offset the scale: the size delta is about -219.5, and (1000 - 219.5) ×
    // 1.28125 is 1000 again. The height delta keeps its 1000 and is not offset.
    EXPECT_NEAR(rect->sizeDelta.x, 1000 * (1 - 1.28125f) / 1.28125f, 1e-3f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 1000);
}

// ---- the game's shop tab ---------------------------------------------------------

TEST_F(CorvaShopTest, ATabShowsItsLocalizedCaptionJoinsTheGroupAndSoundsOnlyWhenTurnedOn) {
    CorvaTest::FakeLocalization localization{{{"TAB_GEMS", "Gems"}, {"TAB_COINS", "Coins"}}};
    Platform::GameObject* tabs = Node("Tabs");
    // The group is a child of the tabs node, and the tabs are handed just that node; they have to
    // find the group below it to join it.
    auto* group = Platform::Prefab::CreateChild(*tabs, "Group")->AddComponent<Platform::ToggleGroup>();
    std::vector<Orvex::Corvalis::Shop::CorvaShopTab*> made;
    std::vector<std::string> presses;
    for (const char* tag : {"TAB_GEMS", "TAB_COINS"}) {
        Platform::GameObject* node = Platform::Prefab::CreateChild(*tabs, tag);
        node->AddComponent<Platform::Toggle>();
        node->AddComponent<Corvalis::UI::ZQToggle>();
        auto* tab = node->AddComponent<Orvex::Corvalis::Shop::CorvaShopTab>();
        tab->textComponentOn = Platform::Prefab::CreateChild(*node, "On")->AddComponent<Platform::RichText>();
        tab->textComponentOff =
            Platform::Prefab::CreateChild(*node, "Off")->AddComponent<Platform::RichText>();
        made.push_back(tab);
    }
    // Activated after both tabs have their toggles and texts, so no component wakes up with
    // missing parts.
    tabs->SetActive(true);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string tag = i == 0 ? "TAB_GEMS" : "TAB_COINS";
        made[i]->SetTabSettings(i == 0 ? Gems : Coins, tabs, tag,
                                [&presses, tag] { presses.push_back(tag); });
    }
    EXPECT_EQ(made[0]->textComponentOn->GetText(), "Gems");
    EXPECT_EQ(made[0]->textComponentOff->GetText(), "Gems");
    EXPECT_EQ(made[1]->textComponentOn->GetText(), "Coins");
    EXPECT_EQ(made[0]->zqToggle()->Toggle()->Group(), group);

    // Sets the toggle from code: it turns on, but neither the press callback nor the sound
    // follows.
    made[1]->ToggleTabWithoutButtonPress(true);
    EXPECT_TRUE(made[1]->zqToggle()->Toggle()->IsOn());
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(ButtonSoundPlaying());

    // This goes through the toggle itself, so the callback and the sound do follow. The group
    // turns the coin tab off in the same step, and that change must not count as a press.
    made[0]->zqToggle()->Toggle()->SetIsOn(true);
    EXPECT_EQ(presses, std::vector<std::string>{"TAB_GEMS"}) << "the other tab's turning off presses nothing";
    EXPECT_FALSE(made[1]->zqToggle()->Toggle()->IsOn()) << "one tab at a time";
    EXPECT_TRUE(ButtonSoundPlaying());
}

// ---- the promotion popup display ---------------------------------------------------

// A game single display of the popup type (automatic, no cooldown) on the
// game's window manager; its layouts are 300 × 200.
class CorvaPopupDisplayTest : public CorvaShopTest {
protected:
    // Sets the fields and loads the offer before it activates the node, so that the automatic
    // display finds its settings and an offer ready. The exit template is given just when asked
    // for, which leaves the popup without a button otherwise.
    Corvalis::Promo::CorvaSingleDisplayComponent* Make(bool shouldOverlap, bool withExitButton) {
        Platform::GameObject* node = Node("PromoPopupDisplay");
        auto* component = node->AddComponent<Corvalis::Promo::CorvaSingleDisplayComponent>();
        component->displayTypes = {PromoDisplayTest::Popup};
        component->promotionComponentName = "popup";
        component->showsAutoDisplays = true;
        component->autoCooldownSeconds = 0;
        component->shouldOverlap = shouldOverlap;
        if (withExitButton) {
            Platform::GameObject* exit =
                Platform::Prefab::MakeTemplate("PromoExit", [](Platform::GameObject* parent) {
                    Platform::GameObject* root = Platform::GameObject::Create("PromoExit");
                    root->SetParent(parent);
                    root->AddComponent<Platform::Button>();
                    return root;
                });
            nodes.emplace_back(exit);
            component->exitButtonTemplate = exit;
        }
        Load({Config("A", ShopManagerTest::TimeBased, 1, true)},
             PromoDisplayTest::LayoutParts{.size = {300, 200}});
        node->SetActive(true);
        return component;
    }
};

// The display and its popup are separate steps: the layout exists while the popup is still queued,
// and it is moved under the popup once that opens.
TEST_F(CorvaPopupDisplayTest, WithoutOverlapThePopupWaitsForTheOpenPopupToClose) {
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));
    Corvalis::Promo::CorvaSingleDisplayComponent* display = Make(false, true);
    ASSERT_TRUE(ui.PumpUntilIdle());
    ASSERT_NE(display->CurrentDisplayObject(), nullptr) << "the display is up, its popup queued";
    EXPECT_EQ(Open<Corvalis::UI::PromoPopup>(), nullptr);

    ASSERT_TRUE(ui.Close<Corvalis::UI::GenericPopup>());
    ASSERT_TRUE(ui.PumpUntilIdle());
    auto* popup = Open<Corvalis::UI::PromoPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(display->CurrentDisplayObject()->Parent(), popup->GetGameObject())
        << "the layout moved under it";
    EXPECT_TRUE(display->CurrentDisplayObject()->ActiveSelf());
}

TEST_F(CorvaPopupDisplayTest, WithOverlapThePopupOpensOverTheOpenPopup) {
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));
    (void)Make(true, false);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_NE(Open<Corvalis::UI::PromoPopup>(), nullptr);
    EXPECT_NE(Open<Corvalis::UI::GenericPopup>(), nullptr);
}

TEST_F(CorvaPopupDisplayTest, TheExitButtonClosesTheDisplayThenRaisesTheCustomAction) {
    Corvalis::Promo::CorvaSingleDisplayComponent* display = Make(false, true);
    ASSERT_TRUE(ui.PumpUntilIdle());
    auto* popup = Open<Corvalis::UI::PromoPopup>();
    ASSERT_NE(popup, nullptr);
    Platform::Button* exit = popup->exitButton();
    ASSERT_NE(exit, nullptr);
    // Positions count from the centre of the 300 × 200 layout, so the corner is at 300 / 2 = 150
    // and 200 / 2 = 100.
    EXPECT_EQ(exit->GetGameObject()->LocalPosition().x, 150) << "the layout's top-right corner";
    EXPECT_EQ(exit->GetGameObject()->LocalPosition().y, 100);
    EXPECT_EQ(exit->GetGameObject()->Parent(), display->CurrentDisplayObject());

    // A copy of the state at the moment the action is raised. Looking after the click would show
    // the end state and say nothing about the order of steps.
    struct Seen {
        std::size_t closedByLayoutHook;
        bool displayUp;
        std::vector<std::string> analytics;
    };
    std::vector<Seen> atCustomAction;
    Platform::Subscription custom = display->SubscribeCustomAction([&] {
        atCustomAction.push_back(
            {layout->closed.size(), display->CurrentDisplayObject() != nullptr, analytics->names});
    });
    // No close may have been recorded yet, or the count of 1 below would not belong to this click.
    ASSERT_TRUE(layout->closed.empty());
    const std::size_t eventsBefore = analytics->names.size();
    ASSERT_TRUE(ui.Click(exit));
    ASSERT_EQ(atCustomAction.size(), 1u);
    EXPECT_EQ(atCustomAction[0].closedByLayoutHook, 1u) << "the popup's close was asked first";
    EXPECT_FALSE(atCustomAction[0].displayUp);
    EXPECT_GT(atCustomAction[0].analytics.size(), eventsBefore) << "the back-button report came first";
    EXPECT_EQ(display->GetCurrentOffer(), nullptr);
}

// Back is pressed with no exit button present: the same popup object stays open and its layout
// stays up.
TEST_F(CorvaPopupDisplayTest, WithoutAnExitTemplateThePopupHasNoButtonAndBackDoesNothing) {
    Corvalis::Promo::CorvaSingleDisplayComponent* display = Make(true, false);
    ASSERT_TRUE(ui.PumpUntilIdle());
    auto* popup = Open<Corvalis::UI::PromoPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->exitButton(), nullptr);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(Open<Corvalis::UI::PromoPopup>(), popup);
    EXPECT_NE(display->CurrentDisplayObject(), nullptr);
}

}  // namespace
