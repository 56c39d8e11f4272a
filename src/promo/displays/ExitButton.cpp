/*
 * Creates an exit button from a template and places it on a shown layout; the caller holds the
 * click subscription and so decides how long the button answers.
 */
#include "promo/displays/ExitButton.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace Orvex::PromoSystem {

Platform::GameObject* MakeExitButton(const Platform::GameObject* buttonTemplate,
                                     std::function<void()> onPress, Platform::Subscription& click) {
    if (buttonTemplate == nullptr) return nullptr;
    Platform::GameObject* instance = Platform::Prefab::Instantiate(buttonTemplate);
    auto* button = instance->GetComponentInChildren<Platform::Button>(true);
    if (button == nullptr) {
        Platform::Object::Destroy(instance);
        return nullptr;
    }
    // Assigned only once a button is found, so a failed call leaves the caller's earlier
    // subscription in place.
    click = button->SubscribeClick(std::move(onPress));
    return instance;
}

void AttachExitButton(Platform::GameObject& exitButton, Platform::GameObject& holder) {
    Platform::Vector2 size{};
    // Without a rectangle the size stays zero and the button sits on the holder's pivot; a 400 by
    // 300 holder gives (200, 150).
    if (const auto* rectangle = holder.GetComponent<Platform::RectTransform>()) size = rectangle->Size();
    exitButton.SetParent(&holder, false);
    exitButton.SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0});
    exitButton.SetLocalScale({1, 1, 0});
}

}  // namespace Orvex::PromoSystem
