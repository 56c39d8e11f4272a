/*
 * Runs the splash from entry to exit as one coroutine. OnUIEnter finds the static picture and
 * starts SplashRoutine, which starts the fake fill, removes the picture and waits for a first
 * interactive window. The final fill then calls OnFakeFillCompleted, which takes this window off
 * through the UI manager.
 */
#include "windows/menus/CorvaSplashArtWindow.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/util/ApplicationShell.h"
#include "ui/UIManager.h"
#include "windows/menus/FakeFillBar.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

bool IsOpen(const Window* entry) { return entry != nullptr && entry->IsOpen(); }

bool FirstInteractiveWindowOpen() {
    return IsOpen(Window::Login()) || IsOpen(Window::MainMenu()) || IsOpen(Window::TutorialMatch());
}

}  // namespace

Platform::Task<void> CorvaSplashArtWindow::OnUIEnter() {
    const std::vector<Platform::GameObject*> tagged =
        Platform::GameObject::FindGameObjectsWithTag(staticSplashArtTag);
    staticSplashArt = tagged.empty() ? nullptr : tagged.front();
    (void)StartCoroutine(SplashRoutine(Platform::Handle<CorvaSplashArtWindow>(this)));
    return UICanvasBasedUIComponent::OnUIEnter();
}

void CorvaSplashArtWindow::OnFakeFillCompleted() {
    if (!IsOpen(Window::CorvaSplashWindow())) return;
    // This very window leaves: a first screen pushed onto the same layer
    // may sit above it, and closing the top would close that screen.
    if (auto* manager = Orvex::UI::UIManager<GameUILayers, GameUIGroups>::Instance())
        (void)manager->ExitAsync(Platform::Handle<Orvex::UI::UIComponent>(this));
}

// Static and given a handle, since the window may be destroyed while the routine is suspended;
// `self` must be fetched again after a yield before it is used.
Platform::Enumerator CorvaSplashArtWindow::SplashRoutine(Platform::Handle<CorvaSplashArtWindow> window) {
    CorvaSplashArtWindow* self = window.Get();
    if (self == nullptr) co_return;
    if (FakeFillBar* bar = self->fillBar.Get()) bar->StartFilling();
    if (Platform::GameObject* art = self->staticSplashArt.Get()) Platform::Object::Destroy(art);
    self->staticSplashArt = nullptr;
    Platform::ApplicationShell::ReleaseUnusedAssets();
    // The two waits add up to the later moment: with the default 2 seconds, a login window open
    // after 1 second is acted on at about 2, one opened after 5 at about 5.
    co_yield Platform::WaitForSeconds{self->splashWindowMinActiveDuration};

    co_yield Platform::WaitUntil(&FirstInteractiveWindowOpen);

    self = window.Get();
    if (self == nullptr) co_return;
    FakeFillBar* bar = self->fillBar.Get();
    // With no bar there is no move whose completion could close the window, so it is closed
    // directly.
    if (bar == nullptr) {
        self->OnFakeFillCompleted();
        co_return;
    }
    bar->FillBarNormally(1, [window] {
        if (CorvaSplashArtWindow* splash = window.Get()) splash->OnFakeFillCompleted();
    });
}

}  // namespace Corvalis::UI
