#pragma once

#include <cstdint>
#include <optional>

#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {
class Offer;
}

namespace Orvex::Shop {

// Where the shop list goes when the shop opens. The offer is borrowed from
// the promotion system for the opening only.
class ShopRedirectOptions {
public:
    ShopRedirectOptions() = default;
    ShopRedirectOptions(std::optional<PromoSystem::DisplayType> targetDisplayType,
                        std::int32_t targetSegmentId, PromoSystem::Offer* targetOffer) noexcept
        : TargetDisplayType(targetDisplayType), TargetSegmentId(targetSegmentId), TargetOffer(targetOffer) {}

    // The section to show; none: no redirect.
    std::optional<PromoSystem::DisplayType> TargetDisplayType;
    // The segment within that section; negative: the whole section.
    std::int32_t TargetSegmentId = -1;
    // An offer to centre instead of a section or segment; may be null.
    PromoSystem::Offer* TargetOffer = nullptr;
};

}  // namespace Orvex::Shop
