/*
 * Binds a window to the canvas and canvas group on its own node, and lets a foundation window
 * report the application's active state.
 */
#include "ui/UICanvasBasedUIComponent.h"

#include "core/states/ZQStatesManager.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"

namespace Orvex::UI {

void UICanvasBasedUIComponent::SetDrawOrder(int position) {
    if (auto* target = canvas_.Get()) target->SetSortingOrder(position);
}

void UICanvasBasedUIComponent::Awake() {
    UIComponent::Awake();
    canvas_ = Platform::Handle<Platform::Canvas>(GetComponent<Platform::Canvas>());
    canvasGroup_ = Platform::Handle<Platform::CanvasGroup>(GetComponent<Platform::CanvasGroup>());
    // Both handles are filled before either check, so a node that lacks only the group still keeps
    // its canvas.
    if (!canvas_) throw Platform::InvalidOperationException("canvas component not found.");
    if (!canvasGroup_) throw Platform::InvalidOperationException("canvasGroup component not found.");
}

void UIFoundationComponent::Inject(Platform::DiContainer& container) {
    zqStatesManager_ = Platform::Handle<StatesManager::ZQStatesManager>(
        container.TryResolve<StatesManager::ZQStatesManager>());
}

std::any UIFoundationComponent::GetState() {
    auto* manager = zqStatesManager_.Get();
    // A null state must become an empty value here: a std::any holding a null pointer would still
    // count as having one.
    if (manager == nullptr || manager->GetActiveState() == nullptr) return {};
    return manager->GetActiveState();
}

}  // namespace Orvex::UI
