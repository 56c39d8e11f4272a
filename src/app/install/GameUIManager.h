#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "ui/UIType.h"
#include "ui/WindowCollectionItem.h"

namespace Corvalis::Install {

// The screen layers, bottom to top: the full-screen windows (menus and the
// match), the popups over them, the tutorial's overlay over the popups and
// the loading overlay over everything.
enum class GameUILayers {
    Window = 0,
    Popup = 1,
    Overlay = 2,
    Loading = 3,
};

// The groups that can be preloaded or purged together.
enum class GameUIGroups {
    Menus = 0,
    Match = 1,
};

// The game's window manager: the UI manager over the game's layers and
// groups, on the root installer's node "MainUIManager".
class GameUIManager final : public Orvex::UI::UIManager<GameUILayers, GameUIGroups> {
public:
    static constexpr const char* NodeName = "MainUIManager";
};

using GameWindowItem = Orvex::UI::WindowCollectionItem<GameUILayers, GameUIGroups>;

// One entry of the window registry as the game installer registers it: the
// window's class, layer, caching mode and template identifier (none: the
// template loader uses the class's short name).
struct GameWindowRegistration {
    Orvex::UI::UIType Type;
    GameUILayers Layer = GameUILayers::Window;
    Orvex::UI::UICachingMode CachingMode = Orvex::UI::UICachingMode::NoCaching;
    std::optional<std::string> TemplateId;
};

}  // namespace Corvalis::Install
