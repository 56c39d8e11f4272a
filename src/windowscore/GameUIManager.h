#pragma once

#include "ui/UIManager.h"
#include "windowscore/GameUILayers.h"

namespace Corvalis::UI {

// The game's window manager: the UI manager over the game's layers and
// groups. It adds no state, only the static access to the one instance.
class GameUIManager final : public Orvex::UI::UIManager<GameUILayers, GameUIGroups> {
public:
    // The manager's node name.
    static constexpr const char* NodeName = "MainUIManager";

    // The one manager of the game's layers and groups: set when its object
    // is created, null before then and once that object is destroyed.
    [[nodiscard]] static Orvex::UI::UIManager<GameUILayers, GameUIGroups>* Instance() {
        return Orvex::UI::UIManager<GameUILayers, GameUIGroups>::Instance();
    }
};

}  // namespace Corvalis::UI
