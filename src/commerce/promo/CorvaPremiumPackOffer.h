#pragma once

#include <string>

#include "commerce/promo/PromoGameSeams.h"

namespace Corvalis::Promo {

// The premium-pack popup of the running card-pack service for the premium
// pack with that identifier (not awaited). Main thread only.
class CorvaPremiumPackOffer final : public IPremiumPackOffer {
public:
    [[nodiscard]] bool OpenGachaPremiumPackPopup(const std::string& gachaPackId) override;
};

}  // namespace Corvalis::Promo
