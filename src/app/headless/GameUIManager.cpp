/*
 * Describes the windows in one static table and derives from it what the UI manager needs: a node
 * template that builds each window, a catalog entry that leads to the template, and the layer and
 * caching mode. CreateGameUIManager adds the catalog to the asset system first, then registers the
 * window types with a new manager. The Window lookups read the same table by identifier and create
 * a window's asset on first use. Identifiers serve those lookups, while the short type name links
 * catalog keys to templates.
 */
#include "app/headless/GameUIManager.h"

#include <map>
#include <mutex>

#include "app/headless/HeadlessLoginWindow.h"
#include "app/headless/HeadlessRewards.h"
#include "app/headless/HeadlessWindows.h"
#include "core/environment/ZQAddressedAssets.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/Overlay.h"
#include "match/results/RewardsWindow.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "ui/UIContainerInstantiator.h"

namespace Corvalis::Headless {

namespace {

using Orvex::UI::UICachingMode;
using Orvex::UI::UIType;

// Used both when a template is registered and when its catalog location is made; the two names
// must agree or the location leads to no template.
constexpr const char* TemplatePrefix = "HeadlessWindows.";
// These three identifiers are spelt out here and not taken from States::GameWindowName, and each
// has its own accessor beside Window::Entry.
constexpr const char* SetBreakIdentifier = "SetBreak";
constexpr const char* OverlayIdentifier = "Overlay";
constexpr const char* RewardsWindowIdentifier = "RewardsWindow";

// The window component goes on last, so the canvas and the canvas group are already on the node
// when T is attached.
template <class T>
void AddWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<T>();
}

// The match window shows the score and carries the touch controls and the
// presenters, so programs drive player 0 by pointer events on them.
void AddMatchWindow(Platform::GameObject& root) {
    AddWindow<MatchWindow>(root);
    Match::MatchHudScene::AttachScoreDisplay(root);
    Match::MatchControls::Attach(root);
}

// Takes the same touch controls as the match window but no score display.
void AddTutorialMatchWindow(Platform::GameObject& root) {
    AddWindow<TutorialMatchWindow>(root);
    Match::MatchControls::Attach(root);
}

void AddSetBreakWindow(Platform::GameObject& root) {
    AddWindow<SetBreakWindow>(root);
    Match::SetBreakControls::Attach(root);
}

// The matchmaking window's cancel control.
void AddMatchMakingWindow(Platform::GameObject& root) {
    // Repeats the steps of AddWindow because the cancel control needs the pointer to the new
    // window component, which AddWindow does not return.
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* window = root.AddComponent<MatchMakingWindow>();
    Match::AttachMatchMakingCancel(root, window);
}

// The overlay's own template, and the binding that gives it the window
// manager's exit when the window is made.
void AddOverlay(Platform::GameObject& root) {
    Match::Overlay::BuildTemplate(root);
    root.AddComponent<OverlayExitBinding>();
}

// T supplies both the registered type and the default builder, so the two cannot drift apart. A
// builder passed in replaces AddWindow<T> entirely and therefore has to put the window component
// on the node itself.
template <class T>
Window::Registration Registered(std::string identifier, GameUILayers layer,
                                UICachingMode mode = UICachingMode::NoCaching,
                                void (*addWindow)(Platform::GameObject&) = &AddWindow<T>) {
    return {std::move(identifier), UIType::Of<T>(), layer, mode, addWindow};
}

std::string Name(States::GameWindow window) { return std::string(States::GameWindowName(window)); }

}  // namespace

const std::vector<Window::Registration>& Window::Registrations() {
    using States::GameWindow;
    // Built once, on first use, and kept for the life of the program, so references and pointers
    // into it stay valid. A new window needs a row here with an identifier and a short type name
    // that no other row uses: Find searches by the first, and the catalog and templates are keyed
    // by the second.
    static const std::vector<Registration> registrations = {
        Registered<MainMenuWindow>(Name(GameWindow::MainMenu), GameUILayers::Window, UICachingMode::CacheInstance),
        Registered<TierSelectorWindow>(Name(GameWindow::TierSelector), GameUILayers::Window),
        Registered<MatchMakingWindow>(Name(GameWindow::MatchMaking), GameUILayers::Window,
                                      UICachingMode::NoCaching, &AddMatchMakingWindow),
        Registered<MatchWindow>(Name(GameWindow::Match), GameUILayers::Window, UICachingMode::NoCaching,
                                &AddMatchWindow),
        Registered<TutorialMatchWindow>(Name(GameWindow::TutorialMatch), GameUILayers::Window,
                                        UICachingMode::NoCaching, &AddTutorialMatchWindow),
        Registered<SetBreakWindow>(SetBreakIdentifier, GameUILayers::Window, UICachingMode::NoCaching,
                                   &AddSetBreakWindow),
        Registered<MatchResultWindow>(Name(GameWindow::MatchResult), GameUILayers::Window),
        Registered<ReplayWindow>(Name(GameWindow::Replay), GameUILayers::Window),
        Registered<Headless::GenericPopup>(Name(GameWindow::GenericPopup), GameUILayers::Popup),
        Registered<Headless::AccountDeletionPopup>(Name(GameWindow::AccountDeletionPopup), GameUILayers::Popup),
        Registered<Match::RewardsWindow>(RewardsWindowIdentifier, GameUILayers::Popup, UICachingMode::NoCaching,
                                         &AddRewardsWindow),
        Registered<Match::Overlay>(OverlayIdentifier, GameUILayers::Overlay, UICachingMode::NoCaching, &AddOverlay),
        Registered<Headless::LoadingWindow>(Name(GameWindow::LoadingWindow), GameUILayers::Loading),
        Registered<HeadlessLoginWindow>(Name(GameWindow::Login), GameUILayers::Window),
    };
    return registrations;
}

std::vector<Install::GameWindowRegistration> Window::GameRegistrations() {
    std::vector<Install::GameWindowRegistration> entries;
    for (const Registration& registration : Registrations()) {
        // The identifier and the builder are left out because the manager works by type. The empty
        // template id makes the template loader fall back on the type's short name, which is the
        // key the catalog uses.
        entries.push_back({registration.Type, registration.Layer, registration.CachingMode, std::nullopt});
    }
    return entries;
}

// A GameWindow value without a row in the table makes Find throw.
const GameWindowItem& Window::Entry(States::GameWindow window) { return Find(Name(window)); }

const GameWindowItem& Window::SetBreak() { return Find(SetBreakIdentifier); }

const GameWindowItem& Window::Overlay() { return Find(OverlayIdentifier); }

const GameWindowItem& Window::RewardsWindow() { return Find(RewardsWindowIdentifier); }

const GameWindowItem& Window::Find(const std::string& identifier) {
    // The entries of the running engine; an entry of an engine that has gone reads null.
    static std::map<std::string, Platform::Handle<GameWindowItem>> entries;
    // The index operator creates a null handle for an identifier not seen before, so a first
    // lookup and an entry left from an earlier engine take the same path below. An unknown
    // identifier leaves its handle null and throws again on the next call.
    Platform::Handle<GameWindowItem>& entry = entries[identifier];
    if (entry == nullptr) {
        const Registration* found = nullptr;
        for (const Registration& registration : Registrations()) {
            // Points into the static table, so it remains valid after the loop.
            if (registration.Identifier == identifier) found = &registration;
        }
        if (found == nullptr) throw Platform::ArgumentException("No window " + identifier + " in the registry.");
        auto* item = Platform::Engine::Current().CreateAsset<GameWindowItem>("Window." + identifier);
        item->templateType = found->Type.FullName();
        item->layer = found->Layer;
        item->cachingMode = found->CachingMode;
        // Stored only once the fields are filled, so a later lookup gets a complete item.
        entry = Platform::Handle<GameWindowItem>(item);
    }
    return *entry.Get();
}

std::shared_ptr<Platform::Assets::ContentCatalogData> GameWindowsTemplateCatalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    static std::once_flag once;
    // The templates are registered once per process, while the catalog below is built anew on each
    // call. If a registration throws, call_once leaves the flag unset and the next call runs the
    // block again.
    std::call_once(once, [] {
        for (const Window::Registration& registration : Window::Registrations()) {
            auto addWindow = registration.AddWindow;
            const std::string name = registration.Type.ShortName();
            // The closure holds its own copies of the builder pointer and the name, since it runs
            // long after the loop has ended. It creates a new node each time it is called.
            Platform::Assets::NodeTemplates::Register(
                TemplatePrefix + name, [addWindow, name](Platform::GameObject* parent) {
                    Platform::GameObject* root = Platform::GameObject::Create(name);
                    // The parent is set before the components are added, so the builder works on a
                    // node that already has its place in the hierarchy.
                    root->SetParent(parent);
                    addWindow(*root);
                    return root;
                });
        }
    });
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    for (const Window::Registration& registration : Window::Registrations()) {
        // The template loader's key: the window type's short name (no template id is set).
        const std::string key = registration.Type.ShortName();
        // For a type with the short name MatchWindow, the key "MatchWindow" leads to
        // "HeadlessWindows.MatchWindow", the name its template was registered under above.
        catalog->AddEntry({key}, std::make_shared<ResourceLocation>(key, TemplatePrefix + key, NodeTemplateProvider::Id,
                                                                    NodeTemplate::TypeName));
    }
    return catalog;
}

GameUIManager& CreateGameUIManager(Platform::DiContainer& container) {
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    // The asset system is shared and may already be running, so it is initialised only when
    // needed. The operation handles are released at once because their results are not read here.
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    // Comes before the manager is set up, because its template loader finds the windows through
    // these catalog keys.
    assets.Release(assets.InitializeCatalog(GameWindowsTemplateCatalog()));

    Platform::GameObject* node = Platform::GameObject::Create(GameUIManager::NodeName);
    // Keeps the node, and the manager on it, alive when scenes change.
    Platform::Engine::Current().DontDestroyOnLoad(node);
    auto* manager = node->AddComponent<GameUIManager>();
    auto setup = std::make_shared<GameUIManager::Setup>();
    // The setup is filled with every window type before Initialize receives it.
    for (const Install::GameWindowRegistration& entry : Window::GameRegistrations()) {
        setup->RegisterUI(entry.Type, entry.Layer, 0, entry.CachingMode, entry.TemplateId, {});
    }
    manager->Initialize(std::make_shared<Orvex::UI::UIAddressedTemplateLoader>(),
                        std::make_shared<Orvex::UI::UIContainerInstantiator>(container), setup);
    // The component belongs to its node, so the caller gets a reference and must not delete it.
    return *manager;
}

}  // namespace Corvalis::Headless
