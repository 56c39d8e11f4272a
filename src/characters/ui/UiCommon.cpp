/*
 * Resolves scene handles before acting on them, and turns keys and ids into pictures, texts and
 * collection items for the collection's screens.
 */
#include "characters/ui/UiCommon.h"

#include <memory>

#include "characters/CharacterManager.h"
#include "characters/CollectionItem.h"
#include "core/localization/LocalizationService.h"

namespace Corvalis::Characters::UI {

void SetActive(const NodeHandle& node, bool active) {
    if (Platform::GameObject* target = node.Get()) target->SetActive(active);
}

void SetText(const TextHandle& text, std::string value) {
    if (Platform::TextComponentBase* target = text.Get()) target->SetText(std::move(value));
}

Platform::Graphics::Color ToUiColor(const Color& color) noexcept {
    return {color.r, color.g, color.b, color.a};
}

void SetColor(const ImageHandle& image, const Color& color) {
    if (Platform::Image* target = image.Get()) target->SetColor(ToUiColor(color));
}

// Every call with a non-empty key makes a new Sprite object; nothing is cached here.
Platform::SpritePtr PictureOf(const std::string& key) {
    return key.empty() ? nullptr : std::make_shared<const Platform::Sprite>(key);
}

// An empty key hands the image a null sprite, so the previous picture does not stay.
void SetPicture(const ImageHandle& image, const std::string& key) {
    if (Platform::Image* target = image.Get()) target->SetSprite(PictureOf(key));
}

std::string Localize(const std::string& key) {
    return Orvex::Localization::LocalizationService::GetLocalizedText(key);
}

CollectionItem* FindCollectionItem(TabID tab, const std::string& itemId) {
    // Every tab other than Characters goes to the equipment registry, including a tab added later
    // without its own branch.
    if (tab == TabID::Characters) return Characters::GetCharacterFromIdOrNull(itemId);
    return Equipments::GetEquipmentFromIdOrNull(itemId);
}

}  // namespace Corvalis::Characters::UI
