#pragma once

#include <memory>

#include "platform/tasks/Task.h"
#include "windowscore/GameUILayers.h"

namespace Corvalis::UI {

class GenericPopupInfo;

// The widgets' seams towards the game's window registry, its generic popup
// and its loading window, which are built above them. The game's window
// manager implements them; tests install recording fakes. Every call comes
// from the main thread, inside a frame (a button's click); the returned
// tasks complete when the manager has run the command, and the buttons do
// not await them.

// One entry of the window registry, as a button set up in a template holds
// it: the entry is a data asset of the running engine and outlives the
// windows that name it.
class IWindowEntry {
public:
    virtual ~IWindowEntry() = default;
    // Replaces the top window of the entry's layer with the entry's window.
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopAsync() const = 0;
    // Pushes the entry's window onto its layer; `addToQueue` defers it into
    // the layer's queue.
    [[nodiscard]] virtual Platform::Task<void> EnterAsync(bool addToQueue) const = 0;
};

// The game's window manager as the widgets drive it. One is installed for
// the process (borrowed: it stays alive until it is replaced or reset);
// Current() throws Platform::NullReferenceException when none is, as the
// manager's static instance would be empty.
class IGameWindowCommands {
public:
    virtual ~IGameWindowCommands() = default;

    // Closes the top window of `layer`.
    [[nodiscard]] virtual Platform::Task<void> ExitTopAsync(GameUILayers layer) = 0;
    // Replaces the top window of the generic popup's layer with the generic
    // popup, set up with `info` (awaited) before it enters.
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopWithGenericPopupAsync(
        std::shared_ptr<const GenericPopupInfo> info) = 0;
    // The loading window over everything, and its hiding.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingAsync() = 0;
    [[nodiscard]] virtual Platform::Task<void> HideLoadingAsync() = 0;

    static void Install(IGameWindowCommands* commands) noexcept;
    [[nodiscard]] static IGameWindowCommands& Current();
    [[nodiscard]] static IGameWindowCommands* Installed() noexcept;
};

}  // namespace Corvalis::UI

#include <string>

namespace Corvalis::UI {

// The tutorial's side that the back button asks: the id of the tutorial
// that is running, empty when none is. The tutorial manager implements it;
// tests install a fake. One is installed for the process (borrowed, alive
// until replaced or reset); with none installed no tutorial runs. Main thread.
class ITutorialRunningId {
public:
    virtual ~ITutorialRunningId() = default;
    [[nodiscard]] virtual std::string RunningTutorialId() const = 0;

    static void Install(ITutorialRunningId* tutorial) noexcept;
    [[nodiscard]] static ITutorialRunningId* Installed() noexcept;
};

}  // namespace Corvalis::UI
