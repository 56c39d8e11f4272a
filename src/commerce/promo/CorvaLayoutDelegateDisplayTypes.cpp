/*
 * Reads a display-types asset through the engine's own reader and moves the resulting list into
 * the game's type.
 */
#include "commerce/promo/CorvaLayoutDelegateDisplayTypes.h"

#include "promo/engine/CampaignContent.h"

namespace Corvalis::Promo {

std::optional<CorvaLayoutDelegateDisplayTypes> CorvaLayoutDelegateDisplayTypes::Read(
    std::string_view jsonText) {
    std::optional<Orvex::PromoSystem::UpdatableLayoutDelegateDisplayTypes> types =
        Orvex::PromoSystem::CampaignContent::ReadDisplayTypes(jsonText);
    // Keeps refused content distinct from an accepted list with no entries.
    if (!types) return std::nullopt;
    return CorvaLayoutDelegateDisplayTypes(std::move(types->displayTypes));
}

}  // namespace Corvalis::Promo
