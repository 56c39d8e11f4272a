/*
 * Turns pointer events into the pressed and normal looks and the enter, exit and click hooks of a
 * button. Awake gathers the canvas renderers and the highlighter that the tinting, culling and
 * highlight calls later walk through. Continuous() decides which pair of pointer handlers is live,
 * and both pairs meet in OnEnterInternal and OnExitInternal. The click sound is one process-wide
 * pointer shared by the buttons.
 */
#include "ui/widgets/BindActionToButton.h"

#include "platform/engine/GameObject.h"

namespace Orvex::UI {

namespace {
IButtonClickSound* installedClickSound = nullptr;
}

void IButtonClickSound::Install(IButtonClickSound* sound) noexcept { installedClickSound = sound; }

IButtonClickSound* IButtonClickSound::Current() noexcept { return installedClickSound; }

void Highlighter::Highlight(bool highlight) {
    for (const auto& element : highlightElements) {
        if (auto* node = element.Get()) node->SetActive(highlight);
    }
    // Switching the highlight off leaves the images' alpha as it is; fading them is a separate
    // call to Deemphasize.
    if (!highlight) return;
    for (const auto& image : backgroundImages) {
        if (auto* graphic = image.Get()) {
            Platform::Graphics::Color color = graphic->GetColor();
            color.a = 1;
            graphic->SetColor(color);
        }
    }
}

void Highlighter::Deemphasize() {
    for (const auto& image : backgroundImages) {
        if (auto* graphic = image.Get()) {
            // Read, change and write back, so that only the alpha moves and the image keeps its
            // tint.
            Platform::Graphics::Color color = graphic->GetColor();
            color.a = DeemphasizedAlpha;
            graphic->SetColor(color);
        }
    }
}

void BindActionToButton::Awake() {
    for (Platform::CanvasRenderer* renderer :
         GetGameObject()->GetComponentsInChildren<Platform::CanvasRenderer>(true)) {
        canvasRenderers.emplace_back(renderer);
    }
    highlighter = Platform::Handle<Highlighter>(GetComponent<Highlighter>());
}

void BindActionToButton::OnPointerEnter(const Platform::PointerEventData& eventData) {
    if (!Continuous() || !IsInteractableHere()) return;
    Button::OnPointerEnter(eventData);
    OnEnterInternal();
}

void BindActionToButton::OnPointerExit(const Platform::PointerEventData& eventData) {
    if (!Continuous() || !IsInteractableHere()) return;
    Button::OnPointerExit(eventData);
    OnExitInternal();
}

void BindActionToButton::OnPointerDown(const Platform::PointerEventData& eventData) {
    if (Continuous() || !IsInteractableHere()) return;
    Button::OnPointerDown(eventData);
    OnEnterInternal();
}

void BindActionToButton::OnPointerUp(const Platform::PointerEventData& eventData) {
    // A release that arrives after the button was switched off stops here; SetInteractable(false)
    // has already run OnExitInternal for it.
    if (Continuous() || !IsInteractableHere()) return;
    Button::OnPointerUp(eventData);
    OnExitInternal();
}

void BindActionToButton::OnEnterInternal() {
    SetChildImagesColor(colors.pressedColor);
    OnEnter();
}

void BindActionToButton::OnExitInternal() {
    SetChildImagesColor(colors.normalColor);
    OnExit();
}

void BindActionToButton::OnClickInternal() {
    if (playAudioOnClick) {
        if (IButtonClickSound* sound = IButtonClickSound::Current()) sound->PlayClickSound();
    }
    onClickEvent.Raise();
    OnClick();
}

void BindActionToButton::SetInteractable(bool isInteractable) {
    Button::SetInteractable(isInteractable);
    // Must come before the tint below: OnExitInternal paints the normal colour, which would
    // otherwise cover the disabled one. OnExit runs here even if the button was not pressed, so an
    // override has to cope with an exit that had no enter.
    if (!isInteractable) OnExitInternal();
    SetChildImagesColor(isInteractable ? colors.normalColor : colors.disabledColor);
}

void BindActionToButton::SetChildImagesColor(const Platform::Graphics::Color& color) {
    if (applyColorsToTargetGraphicOnly) {
        // Without a target graphic nothing is tinted; there is no fallback to the gathered
        // renderers.
        if (auto* graphic = targetGraphic.Get()) graphic->SetColor(color);
        return;
    }
    for (const auto& held : canvasRenderers) {
        if (auto* renderer = held.Get()) renderer->SetColor(color);
    }
}

void BindActionToButton::Show() {
    for (const auto& held : canvasRenderers) {
        // Handles are resolved on each use, so a renderer destroyed since Awake is skipped. The
        // active and interactable flags are not touched here.
        if (auto* renderer = held.Get()) renderer->SetCull(false);
    }
}

void BindActionToButton::Hide() {
    for (const auto& held : canvasRenderers) {
        if (auto* renderer = held.Get()) renderer->SetCull(true);
    }
}

void BindActionToButton::Highlight(bool highlight) {
    if (auto* h = highlighter.Get()) h->Highlight(highlight);
}

void BindActionToButton::Deemphasize() {
    if (auto* h = highlighter.Get()) h->Deemphasize();
}

}  // namespace Orvex::UI
