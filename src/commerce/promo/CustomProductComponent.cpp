/*
 * Turns a product name into something visible on a promotion layout, either a sprite on the node's
 * own image or a whole display object. The image kinds take their picture in Awake, so a
 * ReloadComponent without one changes nothing. The avatar kind keeps its objects by name and
 * switches between them.
 */
#include "commerce/promo/CustomProductComponent.h"

#include "commerce/promo/CorvaProducts.h"
#include "rewards/gacha/GachaPackVisual.h"

namespace Corvalis::Promo {

void CustomProductImageComponent::Awake() {
    image_ = GetGameObject()->GetComponent<Platform::Image>();
    // A product picture keeps its proportions and never takes a touch from
    // the offer's buttons around it.
    if (Platform::Image* picture = image_.Get()) {
        picture->preserveAspect = true;
        picture->raycastTarget = false;
    }
}

void CorvaDefaultComponent::ReloadComponent() {
    Platform::Image* picture = image_.Get();
    Commerce::CorvaProduct* product = Commerce::CorvaProducts::GetItem(productName);
    if (picture == nullptr || product == nullptr) return;
    // isStack alone does not pick the stack sprite: on a product that is no StackProduct the cast
    // gives null and the single picture is used.
    auto* stack = dynamic_cast<Commerce::StackProduct*>(product);
    picture->SetSprite(isStack && stack != nullptr ? stack->StackProductSprite()
                                                   : product->SingleProductSprite());
}

void CorvaGachaPackComponent::ReloadComponent() {
    Platform::Image* picture = image_.Get();
    Orvex::Gacha::GachaPackVisual* visual = Orvex::Gacha::GachaPackVisuals::Get(productName);
    if (picture == nullptr || visual == nullptr) return;
    picture->SetSprite(visual->PackSprite());
}

void CorvaAvatarComponent::ReloadComponent() {
    if (Platform::GameObject* focused = focusedObject.Get()) focused->SetActive(false);
    auto known = instancesDict.find(productName);
    if (known != instancesDict.end() && known->second) {
        known->second->SetActive(true);
        focusedObject = known->second;
        return;
    }
    // Emptied first, so that when InstantiateDisplayObject makes nothing, the object just hidden
    // is not stored under the new name.
    focusedObject.Reset();
    InstantiateDisplayObject();
    if (focusedObject) instancesDict[productName] = focusedObject;
}

}  // namespace Corvalis::Promo
