#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/install/GameUIManager.h"
#include "app/states/AppStateSeams.h"
#include "ui/UIManager.h"
#include "ui/WindowCollectionItem.h"

// The game's window manager as headless programs need it: its layers and
// groups, the manager itself and the registry entries of the windows the
// application states open. Only what the states and the match flow ask for
// is here; the game's own window manager and registry (issue 43) replace it.
namespace Platform {
class DiContainer;
class GameObject;
}  // namespace Platform
namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::Headless {

using Install::GameUIGroups;
using Install::GameUILayers;
using GameUIManager = Install::GameUIManager;

// The object templates of every window of the registry (registered once per
// process), and the catalog that addresses them by the windows' short names;
// the caller installs it in the asset system before the first window opens.
[[nodiscard]] std::shared_ptr<Platform::Assets::ContentCatalogData> GameWindowsTemplateCatalog();

// Makes the manager on its own node (kept across scene loads), registers
// every window of the registry and initialises it with the addressed
// template loader and the container instantiator over `container`, which
// outlives the manager. Main thread, with an engine running. The game
// installer makes its own manager from Window::GameRegistrations().
GameUIManager& CreateGameUIManager(Platform::DiContainer& container);

using Install::GameWindowItem;

// The window registry: one entry per window, looked up by its fixed
// identifier. The entries are data assets of the running engine, made at the
// first lookup in that engine (and made again in a later engine). Main thread.
class Window {
public:
    // One window of the registry: its fixed identifier, its class, layer and
    // caching mode, and how its object template fills the window's root node
    // (its canvas, canvas group, window component and what hangs under it).
    struct Registration {
        std::string Identifier;
        Orvex::UI::UIType Type;
        GameUILayers Layer = GameUILayers::Window;
        Orvex::UI::UICachingMode CachingMode = Orvex::UI::UICachingMode::NoCaching;
        void (*AddWindow)(Platform::GameObject& root) = nullptr;
    };

    Window() = delete;

    // Every window of the registry, in a fixed order.
    [[nodiscard]] static const std::vector<Registration>& Registrations();
    // The same entries as the game installer registers them (no template
    // identifier: the loader finds each template by its class's short name).
    [[nodiscard]] static std::vector<Install::GameWindowRegistration> GameRegistrations();

    [[nodiscard]] static const GameWindowItem& MatchMaking() { return Entry(States::GameWindow::MatchMaking); }
    [[nodiscard]] static const GameWindowItem& Match() { return Entry(States::GameWindow::Match); }
    [[nodiscard]] static const GameWindowItem& TutorialMatch() { return Entry(States::GameWindow::TutorialMatch); }
    [[nodiscard]] static const GameWindowItem& MatchResult() { return Entry(States::GameWindow::MatchResult); }
    [[nodiscard]] static const GameWindowItem& Replay() { return Entry(States::GameWindow::Replay); }
    [[nodiscard]] static const GameWindowItem& LoadingWindow() { return Entry(States::GameWindow::LoadingWindow); }
    [[nodiscard]] static const GameWindowItem& GenericPopup() { return Entry(States::GameWindow::GenericPopup); }
    [[nodiscard]] static const GameWindowItem& MainMenu() { return Entry(States::GameWindow::MainMenu); }
    [[nodiscard]] static const GameWindowItem& TierSelector() { return Entry(States::GameWindow::TierSelector); }
    [[nodiscard]] static const GameWindowItem& AccountDeletionPopup() {
        return Entry(States::GameWindow::AccountDeletionPopup);
    }
    // The set break's window, beside the match window on its layer.
    [[nodiscard]] static const GameWindowItem& SetBreak();
    // The tutorial's overlay ("Window.Overlay"), alone on its layer.
    [[nodiscard]] static const GameWindowItem& Overlay();
    // The reward cards' window ("Window.RewardsWindow"), on the popup layer.
    [[nodiscard]] static const GameWindowItem& RewardsWindow();

    [[nodiscard]] static const GameWindowItem& Entry(States::GameWindow window);

private:
    [[nodiscard]] static const GameWindowItem& Find(const std::string& identifier);
};

}  // namespace Corvalis::Headless
