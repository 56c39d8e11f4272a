#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

// A picture that texts show inline: an item of the text-image collection
// with one field, its sprite (data "sprite": the picture's addressing key).
// No code reads them; they are data for the templates' texts.
class TextImage final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "TextImage";

    Platform::SpritePtr Sprite;

    void ReadData(const nlohmann::json& data) override;
    // Registers the item kind with the data-asset registry (once per process).
    static void Register();
};

// The collection of text images.
class TextImages final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "TextImages";
};

// A reference to one text image by the identifiers of its collection and item.
using TextImageIndirectReference = Platform::Assets::DataAssetIndirectReference<TextImage>;

}  // namespace Corvalis::UI
