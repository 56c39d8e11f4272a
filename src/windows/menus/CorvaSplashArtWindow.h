#pragma once

#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::UI {

class FakeFillBar;

// The splash screen of the start: it takes over from the first scene's
// static splash picture (the node tagged StaticSplashArtTag, destroyed on
// entry, after which the unused assets are released), fakes progress on
// its fill bar while the start-up runs, and, once the login window, the
// main menu or the tutorial match is open and at least
// splashWindowMinActiveDuration seconds have passed, fills the bar to the
// end and closes itself. The back button does nothing here. Main thread.
class CorvaSplashArtWindow final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr const char* staticSplashArtTag = "StaticSplash";

    Platform::Handle<FakeFillBar> fillBar;
    float splashWindowMinActiveDuration = 2;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }
    // Closes this splash window when the splash entry is open.
    void OnFakeFillCompleted();

private:
    static Platform::Enumerator SplashRoutine(Platform::Handle<CorvaSplashArtWindow> window);

    Platform::Handle<Platform::GameObject> staticSplashArt;
};

}  // namespace Corvalis::UI
