#pragma once

#include <string>

#include "core/events/EventRecords.h"
#include "match/hud/MatchButtons.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Corvalis::UI {
class GameUIManager;
}

// The stand-ins of the game's windows whose classes are not built yet: each
// does only what the application states rely on, and shows nothing. Every one is a canvas window that knows
// the application's states manager (filled when the window is copied
// through the container instantiator). They stand in for the classes their
// registry entries name (Corvalis::UI::Window::StandIn), so the entries
// open, find and close them; the game's own window classes retire them
// one by one. Main thread.
namespace Corvalis::Headless {

// Registers the match-flow windows' templates (main menu, tier selector,
// matchmaking, match and its background, tutorial match, set break, match
// result) and the replay window's, and registers the templates of the two
// entries whose classes are built but whose templates are not ("Overlay",
// the tutorial overlay's own template with its exit binding, and
// "RewardsWindow", with the headless card animation). An entry whose own
// class has landed keeps it (and its template is not replaced). Makes the
// registry's kinds and the windows core's templates known first; needs the
// registry's data ("Windows") added and an engine running. Main thread.
void InstallStandInWindows();

// Makes the game's window manager on its own node "MainUIManager" (kept
// across scene loads) with the windows core's and the stand-ins' templates
// put into the addressed assets, every registry entry registered and the
// addressed template loader and the container instantiator over
// `container`, which outlives the manager. The game installer makes its own
// manager; this one is for programs and tests without it. Main thread.
UI::GameUIManager& CreateGameUIManager(Platform::DiContainer& container);

// Beside the tutorial's overlay on its window: when the window is made
// through the container instantiator, gives the overlay the container's
// exit (Match::IOverlayWindowExit), which outlives the window.
class OverlayExitBinding final : public Platform::Component, public Platform::IInjectable {
public:
    void Inject(Platform::DiContainer& container) override;
};

}  // namespace Corvalis::Headless
