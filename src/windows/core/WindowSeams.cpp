/*
 * Keeps one borrowed pointer to the window commands: Current throws when none is installed, while
 * Installed returns null.
 */
#include "windows/core/WindowSeams.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::UI {

namespace {
IGameWindowCommands* installedCommands = nullptr;
}

// Replaces the earlier pointer without deleting it; null uninstalls.
void IGameWindowCommands::Install(IGameWindowCommands* commands) noexcept { installedCommands = commands; }

IGameWindowCommands& IGameWindowCommands::Current() {
    if (installedCommands == nullptr)
        throw Platform::NullReferenceException("No game window manager exists.");
    return *installedCommands;
}

IGameWindowCommands* IGameWindowCommands::Installed() noexcept { return installedCommands; }

}  // namespace Corvalis::UI
