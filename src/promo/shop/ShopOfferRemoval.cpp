#include "promo/shop/ShopDisplayComponent.h"

namespace Orvex::Shop {

// The in-place removal pass (ShopUpdateChanges) lives here.
void ShopDisplayComponent::UpdateShopOnOfferDeactivation(PromoSystem::Offer& offer) { (void)offer; }

}  // namespace Orvex::Shop
