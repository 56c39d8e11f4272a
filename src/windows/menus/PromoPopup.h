#pragma once

#include <functional>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

// What a promotion display gives its popup: the promotion's layout
// template, how to make an instance of a template under a parent, and how
// to make the layout's exit button for a parent and size.
struct PromoPopupInfo {
    Platform::GameObject* popupTemplate = nullptr;
    std::function<Platform::GameObject*(Platform::GameObject* original, Platform::GameObject* parent)>
        instantiateCallback;
    std::function<Platform::Button*(Platform::GameObject* parent, float width, float height)>
        instantiateExitButtonCallback;
};

// The promotion popup (registry entry PromoPopup): one promotion's layout
// with its exit button; the layout's own exit closes it. The back key
// presses the exit button when it is shown and enabled, and is consumed in
// every case.
class PromoPopup final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    // Completes at once: the layout under this window, its exit button under
    // the layout, then the layout shown.
    [[nodiscard]] Platform::Task<void> SetupAsync(const PromoPopupInfo& popupInfo);

    [[nodiscard]] Platform::Button* exitButton() const { return exitButton_.Get(); }

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

private:
    Platform::Handle<Platform::Button> exitButton_;
    bool blurRequested_ = false;
};

}  // namespace Corvalis::UI
