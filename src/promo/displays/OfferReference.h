#pragma once

#include <string>

namespace Orvex::PromoSystem {

class Offer;

// A view component's hold on the offer it shows. The promotion system owns
// its offers and deletes them on a clean-up or a reload of the campaigns,
// while a layout may stay alive for frames after that; the reference then
// reads as null instead of dangling. It names the offer and reads it back
// from the system each time, so an offer the system does not hold (one never
// added to it) reads as null too. Main thread only.
class OfferReference {
public:
    OfferReference() = default;
    explicit OfferReference(Offer* offer);

    // The offer while the system still holds it, else null.
    [[nodiscard]] Offer* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() noexcept;

private:
    Offer* offer_ = nullptr;
    std::string offerName_;
};

}  // namespace Orvex::PromoSystem
