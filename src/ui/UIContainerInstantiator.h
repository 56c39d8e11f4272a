#pragma once

#include "ui/UIComponentFactory.h"

namespace Platform {
class DiContainer;
}

namespace Orvex::UI {

// Copies a window template with the engine and injects the copy from the
// application's container: every injectable component of the new tree
// (Platform::IInjectable, such as UIFoundationComponent) gets its members.
class UIContainerInstantiator final : public IUIInstantiator {
public:
    // The container outlives the instantiator.
    explicit UIContainerInstantiator(Platform::DiContainer& container) : container_(container) {}

    // The copy is attached under `parent`; the engine has no world placement,
    // so there is nothing to reset. Throws "The Object you want to
    // instantiate is null." for a null template.
    [[nodiscard]] UIComponent* Instantiate(UIComponent* windowTemplate,
                                           Platform::GameObject* parent) override;

private:
    Platform::DiContainer& container_;
};

}  // namespace Orvex::UI
