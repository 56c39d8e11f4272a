#include "platform/util/ApplicationShell.h"

#include "platform/engine/Application.h"

namespace Platform {

namespace {
IApplicationShell* installed = nullptr;
}  // namespace

void ApplicationShell::Quit() {
    if (installed != nullptr) {
        installed->Quit();
        return;
    }
    Application::Quit();
}

void ApplicationShell::ReleaseUnusedAssets() {
    if (installed != nullptr) installed->ReleaseUnusedAssets();
}

void ApplicationShell::SetCurrent(IApplicationShell* shell) noexcept { installed = shell; }

}  // namespace Platform
