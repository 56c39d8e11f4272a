/*
 * Shows a product by handing its name to a picture component that the first successful reload adds
 * to the same node. Later reloads reuse that component and only pass the current name on.
 */
#include "commerce/promo/ReloadableProductComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Corvalis::Promo {

Platform::Task<bool> ReloadableProductComponent::ReloadComponentAsync() {
    SetIsReady(false);
    if (!focusedComponent) {
        CustomProductComponent* added = nullptr;
        switch (componentProductType) {
            case SpriteComponentProductType::Gacha:
                added = GetGameObject()->AddComponent<CorvaGachaPackComponent>();
                break;
            case SpriteComponentProductType::Default:
                added = GetGameObject()->AddComponent<CorvaDefaultComponent>();
                break;
        }
        // SetProductType casts any number, so 2 matches no case and leaves this null. Nothing is
        // stored then, and the next reload tries again with the type set by that time.
        if (added == nullptr) {
            Platform::Log::Error(InvalidTypeError);
            SetIsReady(true);
            return Platform::Task<bool>::FromResult(true);
        }
        // Copied only at creation; changing isStack afterwards does not reach the component.
        added->isStack = isStack;
        focusedComponent = added;
    }
    // The name must go in before the reload that uses it.
    focusedComponent->SetProductName(productName);
    focusedComponent->ReloadComponent();
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

const Orvex::UI::ReloadableSetters& ReloadableProductComponent::Setters() const {
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(Orvex::UI::ReloadableComponent::Setters())
            .Add("SetProductName", &ReloadableProductComponent::SetProductName)
            .Add("SetProductType", static_cast<void (ReloadableProductComponent::*)(std::int32_t)>(
                                       &ReloadableProductComponent::SetProductType));
    return setters;
}

}  // namespace Corvalis::Promo
