/*
 * Checks the registry of game windows from its data collection up to windows opened on screen.
 * Static accessors look entries up by name and keep them; an entry resolves its class from a type
 * name, and registration hands each resolved entry to a setup with its layer, caching mode and
 * template id. The later tests open and close windows through entries, the manager and click
 * buttons, load templates by id and listen on the global bus. Several of these services are
 * static, so tests that install, remove or subscribe something also put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WindowsCoreFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "ui/EnumTraits.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "windowscore/GameWindowCommands.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/Window.h"

using Corvalis::UI::GameUILayers;
using Corvalis::UI::Window;
using Orvex::UI::UICachingMode;
using Orvex::UI::UIType;
using namespace WindowsCoreTests;

namespace {

// The accessors in their order, with the entry each gives.
struct Named {
    const char* name;
    // The accessors are static member functions, so a plain function pointer holds them and no
    // window object is needed for the call.
    Window* (*accessor)();
};
// Built on the first call and shared afterwards. A new window needs a row here as well as its
// entry in the collection, because the row count is compared with both the registry's own count
// and the collection's size.
const std::vector<Named>& Accessors() {
    static const std::vector<Named> accessors = {
        {"AuthenticationPopup", &Window::AuthenticationPopup},
        {"ConnectionLost", &Window::ConnectionLost},
        {"LanguagePopup", &Window::LanguagePopup},
        {"LoadingConfig", &Window::LoadingConfig},
        {"Profile", &Window::Profile},
        {"Settings", &Window::Settings},
        {"LoadingWindow", &Window::LoadingWindow},
        {"Overlay", &Window::Overlay},
        {"GenericPopup", &Window::GenericPopup},
        {"GachaPremiumPackPopup", &Window::GachaPremiumPackPopup},
        {"Shop", &Window::Shop},
        {"CorvaSplashWindow", &Window::CorvaSplashWindow},
        {"LoginConflictPopup", &Window::LoginConflictPopup},
        {"MatchMaking", &Window::MatchMaking},
        {"LevelUp", &Window::LevelUp},
        {"GachaOpenPack", &Window::GachaOpenPack},
        {"EnvironmentSelector", &Window::EnvironmentSelector},
        {"TierSelector", &Window::TierSelector},
        {"MatchResult", &Window::MatchResult},
        {"Login", &Window::Login},
        {"PromoPopup", &Window::PromoPopup},
        {"PurchaseComplete", &Window::PurchaseComplete},
        {"RewardsWindow", &Window::RewardsWindow},
        {"Characters", &Window::Characters},
        {"Replay", &Window::Replay},
        {"PurchasePendingPopup", &Window::PurchasePendingPopup},
        {"Match", &Window::Match},
        {"Fade", &Window::Fade},
        {"AccountDeletionPopup", &Window::AccountDeletionPopup},
        {"MainMenu", &Window::MainMenu},
        {"GachaVictoryPackPopup", &Window::GachaVictoryPackPopup},
        {"GenericPopupWithScroll", &Window::GenericPopupWithScroll},
        {"MatchBackground", &Window::MatchBackground},
        {"TutorialMatch", &Window::TutorialMatch},
        {"SetBreak", &Window::SetBreak},
        {"CriticalGenericPopup", &Window::CriticalGenericPopup},
        {"GachaWindowNoButtons", &Window::GachaWindowNoButtons},
    };
    return accessors;
}

// Looks a window up through its accessor, so callers get the same cached entry. An unknown name
// gives null, and the rule checks below use the result directly, so their names must match the
// table to the letter.
Window* Named_(const std::string& name) {
    for (const Named& named : Accessors()) {
        if (name == named.name) return named.accessor();
    }
    return nullptr;
}

class WindowRegistry : public WindowsCoreTest {};

}  // namespace

TEST_F(WindowRegistry, EveryAccessorFindsItsEntryAndKeepsIt) {
    // A row missing from the table stops the test here, before the loop could pass over fewer
    // windows than the registry has.
    ASSERT_EQ(Accessors().size(), static_cast<std::size_t>(Window::EntryCount));
    ASSERT_NE(Window::Values(), nullptr);
    EXPECT_EQ(Window::Values(), Window::Values());
    std::set<Window*> distinct;
    for (const Named& named : Accessors()) {
        SCOPED_TRACE(named.name);
        Window* entry = named.accessor();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name(), named.name);
        EXPECT_EQ(named.accessor(), entry) << "the second call gives the cached entry";
        // Collected in a set so that two accessors giving the same entry would leave it smaller
        // than the table.
        distinct.insert(entry);
    }
    EXPECT_EQ(distinct.size(), Accessors().size());
    EXPECT_EQ(Window::GetValues<Window>().size(), Accessors().size());
}

// The layer and caching rules over the bundled collection: the layers the
// code fixes, full screens and back-closable popups where the back button
// expects them, the loading window alone on its layer, and a new instance
// per showing for the windows that run once per instance or add per set-up.
TEST_F(WindowRegistry, BundledEntriesKeepTheLayerAndCachingRules) {
    const std::vector<Window*> entries = Window::GetValues<Window>();
    // The literal count pins the bundled data itself; the set of names then shows that no two of
    // the 37 entries share a name.
    ASSERT_EQ(entries.size(), 37u);
    std::set<std::string> names;
    for (Window* entry : entries) {
        names.insert(entry->Name());
        EXPECT_EQ(entry->templateGuid, "Windows/" + entry->Name());
        EXPECT_FALSE(entry->templateType.empty()) << entry->Name();
    }
    EXPECT_EQ(names.size(), 37u);

    const std::vector<std::pair<const char*, GameUILayers>> fixed = {
        {"Shop", GameUILayers::Window},       {"MatchResult", GameUILayers::Window},
        {"Characters", GameUILayers::Window}, {"MatchMaking", GameUILayers::WindowOverlay},
        {"PromoPopup", GameUILayers::Popup},  {"MatchBackground", GameUILayers::Decorative},
    };
    for (const auto& [name, layer] : fixed) EXPECT_EQ(Named_(name)->layer, layer) << name;

    // A full screen may sit on any of three layers, so the check accepts each of them, whereas the
    // popups further down must be on exactly one.
    for (const char* name : {"MainMenu", "Login", "TierSelector", "Match", "TutorialMatch", "SetBreak",
                             "Replay", "Profile", "CorvaSplashWindow", "EnvironmentSelector", "LoadingConfig",
                             "LevelUp", "GachaOpenPack", "RewardsWindow"}) {
        const GameUILayers layer = Named_(name)->layer;
        EXPECT_TRUE(layer == GameUILayers::Window || layer == GameUILayers::WindowOverlay ||
                    layer == GameUILayers::Overlay)
            << name << " is a full screen";
    }
    for (const char* name :
         {"GenericPopup", "GenericPopupWithScroll", "AuthenticationPopup", "LanguagePopup", "Settings",
          "LoginConflictPopup", "PurchaseComplete", "PurchasePendingPopup", "AccountDeletionPopup",
          "GachaPremiumPackPopup", "GachaVictoryPackPopup", "GachaWindowNoButtons"}) {
        EXPECT_EQ(Named_(name)->layer, GameUILayers::Popup) << name << " is closed by the back button";
    }
    // The layer is read from the entry and not written out here, so the loading window may move to
    // another layer as long as no other entry is on it.
    const GameUILayers loadingLayer = Window::LoadingWindow()->layer;
    for (Window* entry : entries) {
        if (entry != Window::LoadingWindow()) {
            EXPECT_NE(entry->layer, loadingLayer) << entry->Name() << " shares the loading window's layer";
        }
    }
    for (const char* name :
         {"MatchMaking", "SetBreak", "LanguagePopup", "GachaPremiumPackPopup", "GachaVictoryPackPopup",
          "GachaWindowNoButtons", "GachaOpenPack", "PurchaseComplete"}) {
        EXPECT_EQ(Named_(name)->cachingMode, UICachingMode::NoCaching) << name << " needs a new instance";
    }
}

TEST_F(WindowRegistry, RegistrationFollowsTheCollectionWithPriorityZeroAndNoGroup) {
    // The installer's registration: every entry whose class is known, in
    // collection order; the others are left out and named.
    Window::Setup setup;
    // Cleared so that the warning count below covers the registration alone.
    log.Clear();
    const std::vector<std::string> skipped = Window::RegisterUIs(setup);
    // The expectation is built by walking the same collection: an entry with a class goes to the
    // registered list, the others to the skipped list as name and type name in brackets. Both are
    // compared as vectors, so a change of order fails too.
    std::vector<UIType> expected;
    std::vector<std::string> unknown;
    for (Window* entry : Window::GetValues<Window>()) {
        if (entry->Type()) {
            expected.push_back(entry->Type());
        } else {
            unknown.push_back(entry->Name() + " (" + entry->templateType + ")");
        }
    }
    EXPECT_EQ(setup.AllRegisteredTypes(), expected);
    EXPECT_FALSE(unknown.empty()) << "the windows of later libraries are not built yet";
    EXPECT_EQ(skipped, unknown);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
    // The comparison above would also hold if these classes stopped resolving, since they would
    // just move to the skipped list. Naming them here rules that out.
    for (const char* name : {"GenericPopup", "GenericPopupWithScroll", "CriticalGenericPopup",
                             "ConnectionLost", "LoadingWindow", "LoadingConfig"}) {
        SCOPED_TRACE(name);
        Window* entry = Named_(name);
        ASSERT_TRUE(entry->Type()) << "this library's class is known";
        auto registered = setup.GetUIEntry(entry->Type());
        ASSERT_TRUE(registered.has_value());
        EXPECT_EQ(registered->Priority, 0);
        EXPECT_TRUE(registered->Groups.empty());
        EXPECT_EQ(registered->Layer, entry->layer);
        EXPECT_EQ(registered->CachingMode, entry->cachingMode);
        EXPECT_EQ(registered->TemplateGuid, entry->templateGuid);
    }
}

TEST_F(WindowRegistry, ExitTopClosesWhateverWindowIsOnTopOfTheEntrysLayer) {
    // The popup is opened by class through the manager, not through the entry. The entry's exit
    // call still closes it, because it acts on the top of its layer and does not look for its own
    // class.
    auto open = manager().EnterAsync<PopupWindow>();
    ASSERT_TRUE(ui.Settle(open));
    auto close = Window::GenericPopup()->ExitTopAsync();
    ASSERT_TRUE(ui.Settle(close));
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<PopupWindow>()));
}

TEST_F(WindowRegistry, AnEntryIsOpenOnlyOnItsOwnLayer) {
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));
    EXPECT_TRUE(Window::GenericPopup()->IsOpen());
    // Another entry of the same class on another layer.
    auto* elsewhere = GetEngine().CreateAsset<Window>("Elsewhere");
    // Sharing the type name makes both entries resolve to the same class, which is open at this
    // point, so only the differing layer can make the answer false.
    elsewhere->templateType = Window::GenericPopup()->templateType;
    elsewhere->layer = GameUILayers::Critical;
    EXPECT_FALSE(elsewhere->IsOpen());
}

TEST_F(WindowRegistry, AnEntryNamingNoClassHasNoType) {
    // The windows of later libraries are not known yet: their entries stay
    // in the collection and resolve to no class.
    auto* entry = GetEngine().CreateAsset<Window>("Unknown");
    entry->templateType = "Corvalis::UI::NoSuchWindow";
    EXPECT_FALSE(entry->Type());
}

TEST_F(WindowRegistry, AStandInTakesAnEntryOnlyUntilItsOwnClassIsKnown) {
    Window* menu = Window::MainMenu();
    ASSERT_NE(menu, nullptr);
    // The rest needs an entry without a class of its own; once the main menu's class is linked in,
    // this assertion stops the test and another entry must be chosen.
    ASSERT_FALSE(menu->Type()) << "the main menu's class is built by a later library";
    EXPECT_FALSE(menu->StandIn(UIType())) << "no class";
    // An entry whose own class is known keeps it.
    Window* popup = Window::GenericPopup();
    EXPECT_FALSE(popup->StandIn(UIType::Of<ScreenA>()));
    EXPECT_EQ(popup->Type(), UIType::Of<Corvalis::UI::GenericPopup>());
    EXPECT_TRUE(popup->StandIn(UIType::Of<Corvalis::UI::GenericPopup>())) << "its own class is no change";

    ASSERT_TRUE(menu->StandIn(UIType::Of<ScreenA>()));
    EXPECT_EQ(menu->Type(), UIType::Of<ScreenA>());
    // A second class is refused even though the entry had none of its own, so the first caller
    // decides and later ones cannot swap the screen under it.
    EXPECT_FALSE(menu->StandIn(UIType::Of<ScreenB>())) << "the first stand-in holds";
    EXPECT_EQ(Window::MainMenu(), menu);

    // The entry's shortcuts and its registration now speak of the stand-in.
    ASSERT_TRUE(ui.Open(*menu, true));
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_NE(manager().GetInstanceFromType<ScreenA>(), nullptr);
    Window::Setup setup;
    (void)Window::RegisterUIs(setup);
    auto registered = setup.GetUIEntry(UIType::Of<ScreenA>());
    ASSERT_TRUE(registered.has_value());
    EXPECT_EQ(registered->Layer, menu->layer);
    EXPECT_EQ(registered->TemplateGuid, menu->templateGuid);
    auto close = menu->ExitTopAsync();
    ASSERT_TRUE(ui.Settle(close));
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(WindowRegistry, RegisteredTemplatesLoadThroughTheAddressedLoaderByTheirIds) {
    const std::string id = "Windows/Test/StandInScreen";
    // The registered function receives the root object and adds its components, the screen class
    // included; the loader later finds that class on the loaded result.
    Corvalis::UI::GameWindowTemplates::RegisterTemplate(id, [](Platform::GameObject& root) {
        root.AddComponent<Platform::Canvas>();
        root.AddComponent<Platform::CanvasGroup>();
        root.AddComponent<ScreenB>();
    });
    EXPECT_TRUE(Corvalis::UI::GameWindowTemplates::IsRegistered(id));
    EXPECT_TRUE(
        Corvalis::UI::GameWindowTemplates::IsRegistered(Corvalis::UI::GameWindowTemplates::LoadingWindowId));
    Corvalis::UI::GameWindowTemplates::InstallCatalog();
    Orvex::UI::UIAddressedTemplateLoader loader;
    auto screen = loader.LoadTemplate(UIType::Of<ScreenB>(), id);
    auto loading = loader.LoadTemplate(UIType::Of<Corvalis::UI::LoadingWindow>(),
                                       std::string(Corvalis::UI::GameWindowTemplates::LoadingWindowId));
    // Both loads are started first and then finish over several frames, so the results are read
    // only when both report completion.
    ASSERT_TRUE(FramesUntil([&] { return screen.IsCompleted() && loading.IsCompleted(); }));
    EXPECT_NE(dynamic_cast<ScreenB*>(screen.GetResult().Get()), nullptr);
    auto* window = dynamic_cast<Corvalis::UI::LoadingWindow*>(loading.GetResult().Get());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->loadingText.Get(), nullptr) << "the library's template, wired";
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

// A suite name of its own is needed because GoogleTest does not allow TEST and TEST_F in one
// suite. The test starts its own engines, as the collection has to be gone before the first one
// boots.
TEST(WindowRegistryLookup, AnUnknownCollectionGivesEmptyEntriesAndALaterEngineLooksAgain) {
    Window::RegisterTypes();
    Platform::Assets::DataAssetRegistry::Remove(Window::CollectionIdentifier);
    {
        // The block ends the first engine before the second starts. Inside it both the collection
        // and an entry are null, and that empty answer is what the second engine must not reuse.
        Platform::Engine engine;
        engine.Boot();
        EXPECT_EQ(Window::Values(), nullptr);
        EXPECT_EQ(Window::MainMenu(), nullptr);
    }
    // Puts back the collection removed above, both for the second engine and for tests that run
    // later in the same process.
    ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(std::string(CORVA_CONTENT_DIR) +
                                                                 "/DataAssets/Windows.json"));
    Platform::Engine engine;
    engine.Boot();
    ASSERT_NE(Window::MainMenu(), nullptr) << "an empty cached answer is looked up again";
    EXPECT_EQ(Window::MainMenu()->Name(), "MainMenu");
}

namespace {

// Adds nothing of its own; it joins a UI component with the interface that supplies the event,
// which is all the announcement needs.
class EnteredWindow final : public Orvex::UI::UIFoundationComponent, public IOnWindowEnterTriggerEvent {};

}  // namespace

TEST_F(WindowRegistry, AWindowAnnouncesItsEntryOnTheGlobalBus) {
    auto* window = Platform::GameObject::Create("Entered");
    window->AddComponent<Platform::Canvas>();
    window->AddComponent<Platform::CanvasGroup>();
    auto* entered = window->AddComponent<EnteredWindow>();
    std::vector<IOnWindowEnterTriggerEvent*> heard;
    // Only the address of this variable matters: it is the key under which the callback is added
    // and removed. The callback captures the local list by reference, so it has to be removed
    // before the function returns.
    int subscriber = 0;
    Orvex::Core::GlobalEventDispatcher::AddSubscriber<Orvex::Corvalis::Events::Windows::OnWindowEnter>(
        [&](const Orvex::Corvalis::Events::Windows::OnWindowEnter& event) {
            heard.push_back(event.Window.Get());
        },
        &subscriber);
    entered->FireEvent();
    Orvex::Core::GlobalEventDispatcher::RemoveSubscriber<Orvex::Corvalis::Events::Windows::OnWindowEnter>(
        &subscriber);
    EXPECT_EQ(heard, std::vector<IOnWindowEnterTriggerEvent*>{entered});
}

namespace {

class TermsButton final : public Corvalis::UI::OpenGenericPopupOnClick {};

// Connects the click buttons to the real window commands, so a click goes through the manager and
// changes which windows are open.
class ButtonsThroughTheManager : public WindowsCoreTest {
protected:
    ButtonsThroughTheManager() { Corvalis::UI::IGameWindowCommands::Install(&commands); }
    // Withdrawn in the destructor body, while the commands member still exists, so the installed
    // pointer never refers to a destroyed object.
    ~ButtonsThroughTheManager() override { Corvalis::UI::IGameWindowCommands::Install(nullptr); }

    // Creates a button on a node named after its class, with the click sound switched off because
    // these tests look only at windows.
    template <class T>
    T* Button() {
        auto* button = Platform::GameObject::Create(Platform::ShortTypeName<T>())->template AddComponent<T>();
        button->playAudioOnClick = false;
        return button;
    }

    Corvalis::UI::GameWindowCommands commands;
};

}  // namespace

// The window buttons reach the registry and the game's manager: an entry
// opens its window, the generic popup opens set up, a layer's top closes.
TEST_F(ButtonsThroughTheManager, EntriesPopupsAndLayersAnswerTheButtons) {
    auto* open = Button<Corvalis::UI::OpenWindowOnClick>();
    open->window = Window::LoadingConfig();
    open->replaceTop = true;
    auto* terms = Button<TermsButton>();
    auto info = std::make_shared<Corvalis::UI::GenericPopupInfo>();
    info->TitleText = "Terms";
    info->ConfirmCallback = [] {};
    terms->popupInfo = info;
    auto* close = Button<Corvalis::UI::CloseWindowOnLayerOnClick>();
    close->uiLayer = GameUILayers::Popup;
    // The fields are filled in first and a frame then passes before the first click.
    Frames(1);

    ASSERT_TRUE(ui.Click(open));
    EXPECT_TRUE(Window::LoadingConfig()->IsOpen());
    ASSERT_TRUE(ui.Click(terms));
    ASSERT_TRUE(Window::GenericPopup()->IsOpen());
    EXPECT_EQ(manager().GetInstanceFromType<Corvalis::UI::GenericPopup>()->title->GetText(), "Terms");
    // Closes only the top of the popup layer. The loading screen sits on another layer and must
    // stay open, which shows that the button does not close whatever window was opened last.
    ASSERT_TRUE(ui.Click(close));
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    EXPECT_TRUE(Window::LoadingConfig()->IsOpen());
}
