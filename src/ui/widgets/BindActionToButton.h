#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"

namespace Orvex::UI {

// The sound a button plays when it is clicked (the game's "ButtonIn" sound
// event, at volume 1 from the start). The sound-event catalogue implements
// it; the installed one is borrowed and kept alive until it is replaced or
// reset. With none installed a click plays nothing. Main thread.
class IButtonClickSound {
public:
    virtual ~IButtonClickSound() = default;
    virtual void PlayClickSound() = 0;

    static void Install(IButtonClickSound* sound) noexcept;
    [[nodiscard]] static IButtonClickSound* Current() noexcept;
};

// The highlight of an interface element: highlight elements shown or hidden
// and background images faded. Main thread only.
class Highlighter : public Platform::Component {
public:
    static constexpr float DeemphasizedAlpha = 0.35f;

    // Set in the scene; held weakly.
    std::vector<Platform::Handle<Platform::GameObject>> highlightElements;
    std::vector<Platform::Handle<Platform::Graphic>> backgroundImages;

    // Shows or hides the highlight elements; showing also makes the
    // background images fully opaque.
    void Highlight(bool highlight);
    // The background images' alpha goes to DeemphasizedAlpha.
    void Deemphasize();
};

// The base of the game's touch buttons: it turns pointer events into enter,
// exit and click hooks, tints the button's pictures for the pressed, normal
// and disabled looks and plays the click sound.
//
// A Continuous button follows the pointer entering and leaving it (enter
// and exit hooks); another follows the pointer going down and up on it.
// Each pointer event counts only while the button is active and
// interactable. The canvas renderers below the node (inactive ones
// included) and the node's Highlighter are gathered once, when the button
// is created: later ones are not tinted, shown or hidden. Main thread only.
class BindActionToButton : public Platform::Button {
public:
    // Tint only the target graphic instead of every gathered canvas renderer.
    bool applyColorsToTargetGraphicOnly = false;
    bool playAudioOnClick = true;

    // The click event: listeners called on every accepted click, after the
    // button's own click listeners and the click sound, before OnClick.
    [[nodiscard]] Platform::EventSource<>& OnClickEvent() noexcept { return onClickEvent; }

    // The keys bound to the button; none unless a button binds some.
    [[nodiscard]] virtual std::vector<Platform::KeyCode> Keycodes() const { return {}; }
    [[nodiscard]] virtual bool Continuous() const = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void OnClick() {}
    virtual void SetChildImagesColor(const Platform::Graphics::Color& color);

    // Sets the interactable flag; switched off, the button is released
    // (OnExitInternal). Then the normal look when interactable, else the
    // disabled look.
    void SetInteractable(bool isInteractable) override;
    // Every gathered canvas renderer stops or starts being culled.
    void Show();
    void Hide();
    // Passed to the node's Highlighter; nothing without one.
    void Highlight(bool highlight);
    void Deemphasize();

    [[nodiscard]] const std::vector<Platform::Handle<Platform::CanvasRenderer>>& CanvasRenderers()
        const noexcept {
        return canvasRenderers;
    }

    void OnPointerEnter(const Platform::PointerEventData& eventData) override;
    void OnPointerExit(const Platform::PointerEventData& eventData) override;
    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    void OnPointerUp(const Platform::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnClicked() final { OnClickInternal(); }

    // The pressed look, then OnEnter.
    void OnEnterInternal();
    // The normal look, then OnExit.
    void OnExitInternal();
    // The click sound (when playAudioOnClick), the click event, then OnClick.
    void OnClickInternal();

private:
    Platform::EventSource<> onClickEvent;
    std::vector<Platform::Handle<Platform::CanvasRenderer>> canvasRenderers;
    Platform::Handle<Highlighter> highlighter;
};

// The plain clickable button: not continuous, nothing on enter and exit; the
// base of the one-purpose buttons, which override OnClick.
class OnClickButton : public BindActionToButton {
public:
    [[nodiscard]] bool Continuous() const override { return false; }
    void OnEnter() override {}
    void OnExit() override {}
};

}  // namespace Orvex::UI
