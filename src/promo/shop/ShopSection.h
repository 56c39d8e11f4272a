#pragma once

#include <string>
#include <vector>

#include "promo/engine/OfferConfig.h"
#include "promo/shop/SectionSegment.h"

namespace Orvex::Shop {

// One section of the shop list: every active offer with a display of
// `displayType` is listed in it, laid out in `segments` in array order. A
// display type belongs to at most one section.
struct ShopSection {
    PromoSystem::DisplayType displayType;
    // The localization key of the section's tab caption.
    std::string nameTag;
    std::vector<SectionSegment> segments;

    [[nodiscard]] PromoSystem::DisplayType DisplayType() const noexcept { return displayType; }
    [[nodiscard]] const std::string& NameTag() const noexcept { return nameTag; }
    [[nodiscard]] const std::vector<SectionSegment>& Segments() const noexcept { return segments; }
};

}  // namespace Orvex::Shop
