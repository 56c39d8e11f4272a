/*
 * Holds the process-wide pointers through which widgets reach the window manager and the tutorial.
 * Neither is owned here, so whoever installs an object must reset the pointer before destroying
 * it.
 */
#include "windowscore/WindowSeams.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::UI {

namespace {
IGameWindowCommands* installedCommands = nullptr;
}

// Passing null uninstalls the manager, after which Current throws.
void IGameWindowCommands::Install(IGameWindowCommands* commands) noexcept { installedCommands = commands; }

IGameWindowCommands& IGameWindowCommands::Current() {
    if (installedCommands == nullptr)
        throw Platform::NullReferenceException("No game window manager exists.");
    return *installedCommands;
}

// Lets a caller test for a manager without handling an exception.
IGameWindowCommands* IGameWindowCommands::Installed() noexcept { return installedCommands; }

}  // namespace Corvalis::UI

namespace Corvalis::UI {

namespace {
ITutorialRunningId* installedTutorial = nullptr;
}

void ITutorialRunningId::Install(ITutorialRunningId* tutorial) noexcept { installedTutorial = tutorial; }

ITutorialRunningId* ITutorialRunningId::Installed() noexcept { return installedTutorial; }

}  // namespace Corvalis::UI
