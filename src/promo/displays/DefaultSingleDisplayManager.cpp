#include "promo/displays/DefaultSingleDisplayManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "promo/displays/SingleDisplayComponent.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

SingleDisplayComponent* Served(const DefaultSingleDisplayManager& manager) {
    if (SingleDisplayComponent* set = manager.component.Get()) return set;
    return manager.GetComponent<SingleDisplayComponent>();
}

}  // namespace

bool DefaultSingleDisplayManager::ShowDisplay(Platform::GameObject* holder) {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr || holder == nullptr) return false;
    LayoutDelegate* layout = PromoManager::LayoutDelegate();
    if (layout != nullptr && !layout->CanShowPromotionDisplayForComponent(*served)) return false;
    Platform::GameObject* exitButton = GetExitButton();
    displayHolder = Platform::Handle<Platform::GameObject>(holder);
    Platform::RectTransform* placeholder = displayPlaceholderTransform.Get();
    holder->SetParent(placeholder != nullptr ? placeholder->GetGameObject() : nullptr, false);
    holder->SetActive(true);
    if (exitButton != nullptr) {
        exitButton->SetParent(holder, false);
        Platform::Vector2 size{};
        if (const auto* rect = holder->GetComponent<Platform::RectTransform>()) size = rect->Size();
        exitButton->SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0});
        exitButton->SetLocalScale({1, 1, 0});
    }
    if (layout != nullptr) layout->ComponentWillShowDisplay(*served);
    return true;
}

void DefaultSingleDisplayManager::RemoveDisplay(bool forceExit) {
    (void)forceExit;
    Platform::GameObject* holder = displayHolder.Get();
    if (holder == nullptr) return;
    if (SingleDisplayComponent* served = Served(*this)) {
        if (LayoutDelegate* layout = PromoManager::LayoutDelegate()) layout->ComponentClosedDisplay(*served);
    }
    holder->SetParent(nullptr);
    displayHolder.Reset();
    exitButtonClick.Reset();
}

Platform::GameObject* DefaultSingleDisplayManager::GetExitButton() {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr) return nullptr;
    const Platform::GameObject* buttonTemplate = served->exitButtonTemplate.Get();
    if (buttonTemplate == nullptr) return nullptr;
    Platform::GameObject* instance = Platform::Prefab::Instantiate(buttonTemplate, nullptr);
    auto* button = instance->GetComponentInChildren<Platform::Button>(true);
    if (button == nullptr) {
        Platform::Object::Destroy(instance);
        return nullptr;
    }
    exitButtonClick = button->SubscribeClick([this] { OnExitButtonPress(); });
    return instance;
}

void DefaultSingleDisplayManager::OnExitButtonPress() {
    SingleDisplayComponent* served = Served(*this);
    if (served == nullptr) return;
    served->OnBackButtonPress();
    served->CloseDisplay();
}

}  // namespace Orvex::PromoSystem
