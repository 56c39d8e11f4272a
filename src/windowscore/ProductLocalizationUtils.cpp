/*
 * Maps products and rarities to localized text. The product's name is tried before its type, and
 * an unknown kind gives no text; a rarity has no such check, as its key is built directly from the
 * name given.
 */
#include "windowscore/ProductLocalizationUtils.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "core/localization/LocalizationService.h"
#include "wallet/IBaseEntity.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

std::optional<std::string> ProductLocalizationUtils::GetLocalizedProductType(
    const Orvex::Qbx::IProduct& product) {
    const std::string& name = product.Name();
    // A product named "coin" gets the coins text even if its type is "power". The comparisons are
    // exact, so "Coin" falls through to the type.
    if (name == "coin") return LocalizationKeys::PRODUCT_TYPE_COINS().Localize();
    if (name == "gem") return LocalizationKeys::GEMS().Localize();
    const std::optional<std::string>& type = product.Type();
    if (!type.has_value()) return std::nullopt;
    if (*type == "character") return LocalizationKeys::PRODUCT_TYPE_CHARACTER().Localize();
    if (*type == "equipment") return LocalizationKeys::PRODUCT_TYPE_EQUIPMENT().Localize();
    if (*type == "power") return LocalizationKeys::PRODUCT_TYPE_POWER().Localize();
    return std::nullopt;
}

std::string ProductLocalizationUtils::RarityKey(std::string_view rarityName) {
    std::string key = "rarity_";
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(rarityName.begin(), rarityName.end(), std::back_inserter(key),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::string ProductLocalizationUtils::GetLocalizedRarity(std::string_view rarityName) {
    return Orvex::Localization::LocalizationService::GetLocalizedText(RarityKey(rarityName));
}

}  // namespace Corvalis::UI
