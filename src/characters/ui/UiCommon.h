#pragma once

#include <string>

#include "characters/CollectionCatalogues.h"
#include "characters/CollectionTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"

namespace Corvalis::Characters {
class IAvatarItem;
class CollectionItem;
}  // namespace Corvalis::Characters

namespace Corvalis::Characters::UI {

// Small helpers the collection's screens share. Every node, text and picture
// argument may be null (an optional scene reference); the helper then does
// nothing.

using TextHandle = Platform::Handle<Platform::TextComponentBase>;
using NodeHandle = Platform::Handle<Platform::GameObject>;
using ImageHandle = Platform::Handle<Platform::Image>;

void SetActive(const NodeHandle& node, bool active);
void SetText(const TextHandle& text, std::string value);
void SetColor(const ImageHandle& image, const Color& color);
// The picture of an asset-addressing key; none for an empty key.
[[nodiscard]] Platform::SpritePtr PictureOf(const std::string& key);
void SetPicture(const ImageHandle& image, const std::string& key);
[[nodiscard]] Platform::Graphics::Color ToUiColor(const Color& color) noexcept;
// The localized text of a key (the key itself when no language has it).
[[nodiscard]] std::string Localize(const std::string& key);
// The collection item behind an item of a tab, read from the registries; null when none.
[[nodiscard]] CollectionItem* FindCollectionItem(TabID tab, const std::string& itemId);

}  // namespace Corvalis::Characters::UI
