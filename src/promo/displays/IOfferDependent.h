#pragma once

namespace Orvex::PromoSystem {

class Offer;

// A piece of an offer's layout that follows the offer it was bound to. The
// promotion component that instantiates a layout calls SetOffer on every
// such piece of the instance, active or not, before the instance is shown.
// The offer is owned by the promotion system and outlives the layout (the
// component destroys its layouts when the system is cleared). Main thread.
class IOfferDependent {
public:
    virtual ~IOfferDependent() = default;
    // True when the piece took the offer; null gives false.
    virtual bool SetOffer(Offer* offer) = 0;
};

}  // namespace Orvex::PromoSystem
