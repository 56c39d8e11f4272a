#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "promo/displays/IPromotionComponentManager.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Orvex::PromoSystem {

class SingleDisplayComponent;

// The display manager of a single display: puts the offer's layout into a
// placeholder rectangle and adds the component's exit button to it. A
// component on the same node as its SingleDisplayComponent. Main thread only.
class DefaultSingleDisplayManager : public Platform::Component, public IPromotionComponentManager {
public:
    // Set in the screen's layout (borrowed, held weakly): the rectangle under
    // which a layout is shown and the component it serves.
    Platform::Handle<Platform::RectTransform> displayPlaceholderTransform;
    Platform::Handle<SingleDisplayComponent> component;

    // False when the layout hook does not allow the component to show;
    // otherwise the holder goes under the placeholder keeping its local
    // placement, is activated and gets the exit button at its centre
    // offset (half its width and height), and the layout hook is told.
    bool ShowDisplay(Platform::GameObject* displayHolder) override;
    // Tells the layout hook and detaches the shown holder from its parent
    // (the component destroys it).
    void RemoveDisplay(bool forceExit) override;
    // A new exit button from the component's exitButtonTemplate, its click
    // bound to OnExitButtonPress; none without a template or when the
    // instance has no button (the instance is then destroyed).
    [[nodiscard]] Platform::GameObject* GetExitButton();
    // A close click event, then the component closes its display.
    void OnExitButtonPress();

    [[nodiscard]] Platform::GameObject* DisplayHolder() const noexcept { return displayHolder.Get(); }

private:
    Platform::Handle<Platform::GameObject> displayHolder;
    Platform::Subscription exitButtonClick;
};

}  // namespace Orvex::PromoSystem
