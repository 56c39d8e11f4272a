/*
 * Loads an inline text picture from JSON and registers its item and collection types.
 */
#include "windowscore/TextImage.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Corvalis::UI {

void TextImage::ReadData(const nlohmann::json& data) {
    auto sprite = data.find("sprite");
    // A missing or null "sprite" leaves the current Sprite untouched; a value that is not a string
    // makes get throw.
    if (sprite == data.end() || sprite->is_null()) return;
    Sprite = std::make_shared<const Platform::Sprite>(sprite->get<std::string>());
}

void TextImage::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<TextImage>(TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<TextImages>(TextImages::TypeName);
    });
}

}  // namespace Corvalis::UI
