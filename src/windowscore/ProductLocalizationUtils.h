#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvex::Qbx {
class IProduct;
}

namespace Corvalis::UI {

// The texts built from a product: the name of its kind and the name of a
// rarity, localized through the game's keys. Main thread (the localization
// service's).
class ProductLocalizationUtils {
public:
    ProductLocalizationUtils() = delete;

    // The localized name of the product's kind, by the first rule that
    // holds: named "coin": "product_type_coins"; named "gem": "gems"; of type
    // "character": "product_type_character"; "equipment":
    // "product_type_equipment"; "power": "product_type_power"; otherwise no
    // text.
    [[nodiscard]] static std::optional<std::string> GetLocalizedProductType(
        const Orvex::Qbx::IProduct& product);
    // "rarity_" + the rarity name in lower case ("Legendary": "rarity_legendary").
    [[nodiscard]] static std::string RarityKey(std::string_view rarityName);
    // The localized text of RarityKey(rarityName).
    [[nodiscard]] static std::string GetLocalizedRarity(std::string_view rarityName);
};

}  // namespace Corvalis::UI
