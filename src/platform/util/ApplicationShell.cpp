/*
 * Routes quit and clean-up requests through one borrowed shell pointer, a plain global that starts
 * null.
 */
#include "platform/util/ApplicationShell.h"

#include "platform/engine/Application.h"

namespace Platform {

namespace {
IApplicationShell* installedShell = nullptr;
}  // namespace

void ApplicationShell::Quit() {
    if (installedShell != nullptr) {
        installedShell->Quit();
        // An installed shell replaces the engine's own quit, so Application::Quit is not called as
        // well.
        return;
    }
    Application::Quit();
}

void ApplicationShell::ReleaseUnusedAssets() {
    if (installedShell != nullptr) installedShell->ReleaseUnusedAssets();
}

void ApplicationShell::SetCurrent(IApplicationShell* shell) noexcept { installedShell = shell; }

}  // namespace Platform
