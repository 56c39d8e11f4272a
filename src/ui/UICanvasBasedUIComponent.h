#pragma once

#include <any>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "ui/UIComponent.h"

namespace Platform {
class Canvas;
class CanvasGroup;
}  // namespace Platform

namespace Orvex::StatesManager {
class ZQStatesManager;
}

namespace Orvex::UI {

// A window drawn on its own canvas: its node carries a canvas and a canvas
// group, both taken when the window is created. Creating one on a node
// without them fails with "canvas component not found." or
// "canvasGroup component not found." (logged by the engine; the window
// then has no canvas and SetDrawOrder does nothing).
class UICanvasBasedUIComponent : public UIComponent {
public:
    // Sets the canvas's sorting order; does nothing once the canvas is gone.
    void SetDrawOrder(int position) override;

    [[nodiscard]] Platform::Canvas* canvas() const noexcept { return canvas_.Get(); }
    [[nodiscard]] Platform::CanvasGroup* canvasGroup() const noexcept { return canvasGroup_.Get(); }

protected:
    // Stops the transitions (the base), then takes the canvas and the group.
    void Awake() override;

private:
    Platform::Handle<Platform::Canvas> canvas_;
    Platform::Handle<Platform::CanvasGroup> canvasGroup_;
};

// A canvas window that knows the application's states manager: the
// container fills it when the window is copied through UIContainerInstantiator
// (its Inject), and GetState answers the manager's active state, so that a
// window in history remembers the state it was left in.
class UIFoundationComponent : public UICanvasBasedUIComponent, public Platform::IInjectable {
public:
    // Takes the states manager bound in `container`, if any.
    void Inject(Platform::DiContainer& container) override;

    // The active state (an Orvex::StatesManager::ZQState*) when a states
    // manager was injected and has one; otherwise empty.
    [[nodiscard]] std::any GetState() override;

    [[nodiscard]] StatesManager::ZQStatesManager* zqStatesManager() const noexcept {
        return zqStatesManager_.Get();
    }

private:
    Platform::Handle<StatesManager::ZQStatesManager> zqStatesManager_;
};

}  // namespace Orvex::UI
