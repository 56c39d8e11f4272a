/*
 * Checks a remembered offer against the promotion system before handing it out.
 */
#include "promo/displays/OfferReference.h"

#include "promo/engine/Offer.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

OfferReference::OfferReference(Offer* offer) : offer_(offer) {
    if (offer != nullptr) offerName_ = offer->OfferName();
}

Offer* OfferReference::Get() const {
    if (offer_ == nullptr) return nullptr;
    // Only the address is compared, never dereferenced; a different offer under the same name
    // reads as null.
    return PromoSystem::Instance().GetOffer(offerName_) == offer_ ? offer_ : nullptr;
}

void OfferReference::Reset() noexcept {
    offer_ = nullptr;
    offerName_.clear();
}

}  // namespace Orvex::PromoSystem
