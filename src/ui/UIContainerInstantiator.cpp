/*
 * Copies the window's whole node, then has the container inject the copy before its window
 * component is returned.
 */
#include "ui/UIContainerInstantiator.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "ui/UIComponent.h"

namespace Orvex::UI {

UIComponent* UIContainerInstantiator::Instantiate(UIComponent* windowTemplate, Platform::GameObject* parent) {
    // A null template is passed on as a null original, leaving the engine to raise the error.
    Platform::GameObject* original = windowTemplate != nullptr ? windowTemplate->GetGameObject() : nullptr;
    Platform::GameObject* copy = Platform::Prefab::Instantiate(original, parent);
    container_.InjectGameObject(*copy);
    return copy->GetComponent<UIComponent>();
}

}  // namespace Orvex::UI
