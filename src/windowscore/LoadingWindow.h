#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Orvex::Framework::Routines {
class Routine;
}

namespace Corvalis::UI {

// What a show hands to the loading window's set-up.
struct LoadingParameters {
    LoadingParameters() = default;
    LoadingParameters(std::optional<std::string> text, Platform::Graphics::Color color,
                      bool useSplashBackGround, float timeoutInSeconds, bool hasTimeoutMessage)
        : Text(std::move(text)),
          Color(color),
          UseSplashBackGround(useSplashBackGround),
          TimeoutInSeconds(timeoutInSeconds),
          HasTimeoutMessage(hasTimeoutMessage) {}

    std::optional<std::string> Text;  // none: the localized "loading_label"
    Platform::Graphics::Color Color;  // of the opaque background image
    bool UseSplashBackGround = false;
    float TimeoutInSeconds = 0;      // 0 or less: no automatic hide
    bool HasTimeoutMessage = false;  // an automatic hide is followed by the generic error popup
};

// The game's busy indicator: a window over the screen with a translucent
// background (or the splash picture) and a text. Every operation is static;
// at most one automatic hide is pending, on the scaled game clock, and every
// show, hide or new HideAfterTimeout cancels it. The back button does
// nothing while it is the top-most window. Main thread; the game's window
// manager and the "Window" registry must exist.
class LoadingWindow final : public Orvex::UI::UIFoundationComponent {
public:
    static constexpr Platform::Graphics::Color defaultBackgroundColor{0.03204f, 0.03850f, 0.15094f, 0.47059f};

    // Set in the template; held weakly.
    Platform::Handle<Platform::TextComponentBase> loadingText;
    Platform::Handle<Platform::Image> opaqueBackground;
    Platform::Handle<Platform::GameObject> splashBackground;

    // Cancels the pending automatic hide, then pushes the window onto its
    // layer (not queued) with the default colour, no splash and no time-out;
    // completes once it is open and set up. A window already open stays as
    // it is (the manager does not enter a class twice).
    [[nodiscard]] static Platform::Task<void> ShowAsync(
        std::optional<std::string> loadingText = std::nullopt);
    // The same over the splash background.
    [[nodiscard]] static Platform::Task<void> ShowSplashAsync(
        std::optional<std::string> loadingText = std::nullopt);
    // Cancels the pending automatic hide; when a loading window is open,
    // closes the top of its entry's layer and completes with that close.
    [[nodiscard]] static Platform::Task<void> HideAsync();
    // Cancels the pending automatic hide and, for a positive time-out,
    // starts a new one. Does not show the window.
    static void HideAfterTimeout(float timeoutInSeconds, bool hasTimeoutMessage);
    // Whether an automatic hide is pending.
    [[nodiscard]] static bool HasPendingHide();

    Platform::Task<void> SetupAsTask(const LoadingParameters& loadingParameters);
    // `textOverride` when present (an empty text counts), else the
    // localized "loading_label".
    [[nodiscard]] static std::string FetchLoadingText(const std::optional<std::string>& textOverride);

    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }

private:
    [[nodiscard]] static Platform::Task<void> Show(LoadingParameters parameters);
    static void StopPendingHide();
    [[nodiscard]] static Platform::Enumerator HideWithTimeout(float timeoutInSeconds, bool hasTimeoutMessage);
};

// A window whose template holds all it shows; opened by no code.
class LoadingConfigWindow final : public Orvex::UI::UICanvasBasedUIComponent {};

}  // namespace Corvalis::UI
