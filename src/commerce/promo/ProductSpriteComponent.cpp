/*
 * Puts a product's picture on the image of the component's own node at each reload. The base class
 * looks the product up by productId; the derived class first works that id out from a wallet
 * transaction, then runs the base reload. Awake fills the image handle, so a reload before it
 * changes no picture.
 */
#include "commerce/promo/ProductSpriteComponent.h"

#include "characters/CharacterData.h"
#include "characters/Equipment.h"
#include "commerce/promo/CorvaProducts.h"
#include "commerce/promo/PromoComponentHelper.h"
#include "platform/engine/GameObject.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Promo {

void ProductSpriteComponent::Awake() { image = GetGameObject()->GetComponent<Platform::Image>(); }

Platform::Task<bool> ProductSpriteComponent::ReloadComponentAsync() {
    SetIsReady(false);
    Platform::Image* picture = image.Get();
    // Needs both a known product and a live image; without either, the reload still ends ready
    // with true.
    if (Commerce::CorvaProduct* product = Commerce::CorvaProducts::GetItem(productId); product && picture) {
        auto* stack = dynamic_cast<Commerce::StackProduct*>(product);
        picture->SetSprite(stack != nullptr ? stack->StackProductSprite() : product->SingleProductSprite());
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

const Orvex::UI::ReloadableSetters& ProductSpriteComponent::Setters() const {
    // Built once, on first use, from the parent's table, so setters added there stay reachable by
    // name.
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetProductId", &ProductSpriteComponent::SetProductId);
    return setters;
}

Platform::Task<bool> EquipmentSpriteComponent::ReloadComponentAsync() {
    SetIsReady(false);
    const auto transaction = Orvex::Qbx::QbxHelper::GetTransaction(transactionId);
    std::string found;
    if (tabId == Characters::TabID::Characters) {
        if (::CharacterData* character = PromoComponentHelper::GetCharacterFromTransaction(transaction))
            found = character->ProductId();
    } else {
        // The first piece on the tab wins: with pieces on tabs A, B, B and tabId B, the second
        // piece's id is taken.
        for (Characters::Equipment* piece : PromoComponentHelper::GetEquipmentsFromTransaction(transaction)) {
            if (piece->GetTabID() != tabId) continue;
            found = piece->ProductId();
            break;
        }
    }
    // Nothing of the tab in the bundle: the picture stays as it was.
    if (found.empty()) {
        SetIsReady(true);
        return Platform::Task<bool>::FromResult(true);
    }
    // Replaces an id stored through SetProductId; the base reload then draws it and sets the ready
    // flag again.
    productId = std::move(found);
    return ProductSpriteComponent::ReloadComponentAsync();
}

const Orvex::UI::ReloadableSetters& EquipmentSpriteComponent::Setters() const {
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ProductSpriteComponent::Setters())
            .Add("SetTransactionId", &EquipmentSpriteComponent::SetTransactionId);
    return setters;
}

}  // namespace Corvalis::Promo
