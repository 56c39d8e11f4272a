/*
 * Adapts the static CorvaProducts registry to two interfaces, one for pictures and one for
 * consumables, looking the name up again at each call.
 */
#include "commerce/promo/CorvaProductCatalogue.h"

#include "commerce/promo/CorvaProducts.h"

namespace Corvalis::Commerce {

std::shared_ptr<const Platform::Sprite> CorvaProductCatalogue::SingleProductSprite(
    const std::string& productId) {
    const CorvaProduct* product = CorvaProducts::GetItem(productId);
    // Null stands both for an unknown product and for one without a picture; HasProductAsset tells
    // them apart.
    return product != nullptr ? product->SingleProductSprite() : nullptr;
}

bool CorvaProductCatalogue::HasProductAsset(const std::string& productId) {
    return CorvaProducts::GetItem(productId) != nullptr;
}

bool CorvaProductCatalogue::IsStackProduct(const std::string& productId) {
    // Uses the same typed lookup as StackProductSprite, so false here goes with a null picture
    // there.
    return CorvaProducts::GetItem<StackProduct>(productId) != nullptr;
}

std::shared_ptr<const Platform::Sprite> CorvaProductCatalogue::StackProductSprite(
    const std::string& productId) {
    const StackProduct* product = CorvaProducts::GetItem<StackProduct>(productId);
    return product != nullptr ? product->StackProductSprite() : nullptr;
}

std::shared_ptr<const Match::CorvaProduct> CorvaProductCatalogue::GetItem(const std::string& name) const {
    // The registry entry only proves that the product exists. Each call builds a new object from
    // the name, so compare results by name, not by pointer.
    if (CorvaProducts::GetItem(name) == nullptr) return nullptr;
    return std::make_shared<const Match::CorvaProduct>(Match::CorvaProduct{name});
}

}  // namespace Corvalis::Commerce
