#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/input/Pointer.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/ui/ScrollView.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Animator;
class RectTransform;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::UI {
class UIManagerBase;
}

namespace Corvalis::Match {

// How the overlay leaves: the top window of the layer of the window
// registry's "Overlay" entry is closed through the game's UI manager
// (GameUIManager.ExitTopAsync with that one layer). The task completes when
// the manager has carried the exit out. Main thread.
class IOverlayWindowExit {
public:
    virtual ~IOverlayWindowExit() = default;
    [[nodiscard]] virtual Platform::Task<void> ExitTopOfOverlayLayerAsync() = 0;
};

// IOverlayWindowExit over a UI manager and the layer value of the overlay's
// registry entry. The manager is held weakly: gone, the exit completes at once.
class UIManagerOverlayExit final : public IOverlayWindowExit {
public:
    UIManagerOverlayExit(Orvex::UI::UIManagerBase& manager, int overlayLayer);
    [[nodiscard]] Platform::Task<void> ExitTopOfOverlayLayerAsync() override;

private:
    Platform::Handle<Orvex::UI::UIManagerBase> manager;
    int layer;
};

// The options of one showing of the tutorial overlay.
struct OverlayInfo {
    enum class ArrowDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    // The node pointed at; none: the world origin.
    Platform::Handle<Platform::GameObject> TargetTransform;
    std::string BodyText;
    std::string CloseText;
    // A touch closes the overlay and the close text is shown.
    bool IsInteractable = true;
    // The full-screen layer catches touches.
    bool BlocksRaycast = true;
    // Seconds until the overlay closes itself; 0 or less: never.
    float DismissDelay = -1;
    // Added to the target point, in world units.
    Platform::Vector2 PositionOffset{};
    float MaxBubbleWidth = 0;
    ArrowDirection BubbleArrowDirection = ArrowDirection::None;
};

// The bubble of the overlay: its intro plays when it is created, its outro
// when it hides; the outro animation's end event (the message
// "OnOutroAnimationCompleted" to its node) reports that it is hidden.
class OverlaySpeechBubble final : public Platform::Component {
public:
    static constexpr const char* IntroTrigger = "triggerIntro";
    static constexpr const char* OutroTrigger = "triggerOutro";
    // The template's animation: the intro state, then the outro state on the
    // outro trigger, whose end event comes OutroSeconds after it starts (on
    // unscaled time, so a frozen game still sees the bubble go).
    static constexpr const char* IntroState = "SpeechBubble_Intro";
    static constexpr const char* OutroState = "SpeechBubble_Outro";
    static constexpr float OutroSeconds = 0.25f;

    // Set in the template; on this node or below when not set.
    Platform::Handle<Platform::Animator> animator;

    // Sets the outro trigger and waits until the outro has finished.
    [[nodiscard]] Platform::Enumerator HideEnumerator();
    // The outro animation's end event.
    void OnOutroAnimationCompleted() noexcept { isHidden = true; }
    [[nodiscard]] bool IsHidden() const noexcept { return isHidden; }

    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

protected:
    void Awake() override;

private:
    bool isHidden = false;
};

// The tutorial's overlay window: a speech bubble with a body text, an
// optional close text and an arrow, next to a target (an interface element
// or a world point), over a full-screen layer that may catch touches. A
// touch closes it when it is interactable, or it closes itself after a
// delay; the tutorial may close it too. Every close goes through one
// guarded exit that hides the bubble and then has the UI manager close the
// top window of the overlay's layer. The back button does nothing while it
// is on top. Main thread.
class Overlay final : public Orvex::UI::UICanvasBasedUIComponent, public Platform::IPointerDownHandler {
public:
    // Set in the template.
    Platform::Handle<Platform::TextComponentBase> bodyText;
    Platform::Handle<Platform::TextComponentBase> closeText;
    Platform::Handle<Platform::GameObject> topBubbleArrow;
    Platform::Handle<Platform::GameObject> rightBubbleArrow;
    Platform::Handle<Platform::GameObject> bottomBubbleArrow;
    Platform::Handle<Platform::GameObject> leftBubbleArrow;
    Platform::Handle<OverlaySpeechBubble> overlaySpeechBubble;
    Platform::Handle<Platform::RectTransform> speechBubble;
    // Borrowed: whoever installs the window keeps it alive while the window lives.
    IOverlayWindowExit* windowExit = nullptr;

    // Setup, then completes at once. The tutorial opens the window and then calls it.
    [[nodiscard]] Platform::Task<void> SetupAsync(OverlayInfo info);
    // New options: the exit guard is cleared, the touch catcher follows
    // BlocksRaycast and the overlay is shown. A pending dismiss timer of
    // earlier options is dropped.
    void Setup(OverlayInfo info);
    // Closes the overlay: it stops following its target, the bubble hides,
    // then the overlay's layer loses its top window.
    [[nodiscard]] Platform::Enumerator ExitEnumerator();
    // Starts ExitEnumerator on the window unless an exit is already running.
    void ExitIfNotAlready();
    // Interactable options: the touch starts the guarded exit.
    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    // The back button is taken and does nothing.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }

    // The window's template: on `root` a canvas, a canvas group and the
    // overlay; a full-screen touch catcher; the bubble (rectangle, animator,
    // OverlaySpeechBubble) with the body text under its own node, the close
    // text and the four arrows. The exit seam is left to whoever installs
    // the window.
    static void BuildTemplate(Platform::GameObject& root);

    [[nodiscard]] const std::optional<OverlayInfo>& Info() const noexcept { return info; }
    [[nodiscard]] bool IsExiting() const noexcept { return isExiting; }
    // How many exits started (through the guard or by the tutorial).
    [[nodiscard]] int ExitCount() const noexcept { return exitCount; }

protected:
    // Follows the target, after every update of the frame, while options are set.
    void LateUpdate() override;

private:
    void ShowOverlay();
    void PositionBubble();
    static Platform::Enumerator DismissAfter(Platform::Handle<Overlay> overlay, float seconds);

    std::optional<OverlayInfo> info;
    bool isExiting = false;
    int exitCount = 0;
    Platform::Coroutine dismissTimer;
};

}  // namespace Corvalis::Match
