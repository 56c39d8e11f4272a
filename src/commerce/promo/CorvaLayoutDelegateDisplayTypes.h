#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Corvalis::Promo {

// The game's display types (name and value each), the data asset the layout
// hook loads under "CorvaLayoutDelegateDisplayTypes". Content is
// {"displayTypes": [{"name", "value"}...]}, read as the engine reads any
// display-types asset.
class CorvaLayoutDelegateDisplayTypes {
public:
    CorvaLayoutDelegateDisplayTypes() = default;
    explicit CorvaLayoutDelegateDisplayTypes(std::vector<Orvex::PromoSystem::LayoutDelegateDisplayType> types)
        : layoutDelegateDisplayTypes(std::move(types)) {}

    // None for content the engine's reader refuses.
    [[nodiscard]] static std::optional<CorvaLayoutDelegateDisplayTypes> Read(std::string_view jsonText);

    [[nodiscard]] const std::vector<Orvex::PromoSystem::LayoutDelegateDisplayType>&
    LayoutDelegateDisplayTypes() const noexcept {
        return layoutDelegateDisplayTypes;
    }

private:
    std::vector<Orvex::PromoSystem::LayoutDelegateDisplayType> layoutDelegateDisplayTypes;
};

}  // namespace Corvalis::Promo
