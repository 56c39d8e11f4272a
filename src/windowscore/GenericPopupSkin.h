#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

// The collection of the generic popup's skins. Adds nothing.
class GenericPopupSkins final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "GenericPopupSkins";
};

// A look of the generic popup: the localization keys of its four texts and
// optional pictures for its two main buttons, an item of the bundled
// "GenericPopupSkins" collection. Item data:
//   {"TitleText": "<key>", "BodyText": "<key>", "ConfirmButtonText": "<key>",
//    "CancelButtonText": "<key>", "ConfirmButtonSprite": "<sprite name>",
//    "CancelButtonSprite": "<sprite name>"}   (sprites optional)
// The fixed skins are found by fixed identifier on first use and cached; a
// cached skin of an engine that has gone is looked up again. Main thread.
class GenericPopupSkin final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "GenericPopupSkin";
    static constexpr const char* CollectionIdentifier = "9e1d4c7a2b6f4e08a5c3000000000200";
    static constexpr const char* AskPermissionIdentifier = "9e1d4c7a2b6f4e08a5c3000000000201";
    static constexpr const char* RevokeIdentifier = "9e1d4c7a2b6f4e08a5c3000000000202";
    static constexpr const char* GenericErrorIdentifier = "9e1d4c7a2b6f4e08a5c3000000000203";
    static constexpr const char* PreReviewIdentifier = "9e1d4c7a2b6f4e08a5c3000000000204";

    std::string TitleText;
    std::string BodyText;
    std::string ConfirmButtonText;
    std::string CancelButtonText;
    Platform::SpritePtr ConfirmButtonSprite;  // none: the template's picture stays
    Platform::SpritePtr CancelButtonSprite;

    void ReadData(const nlohmann::json& data) override;

    // Makes the skin and collection kinds known (once per process).
    static void RegisterTypes();

    // The skin collection; null when the registry has none.
    [[nodiscard]] static GenericPopupSkins* Values();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        GenericPopupSkins* values = Values();
        return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
    }

    // The fixed skins; null when the collection holds no such item.
    [[nodiscard]] static GenericPopupSkin* AskPermission();
    [[nodiscard]] static GenericPopupSkin* Revoke();
    [[nodiscard]] static GenericPopupSkin* GenericError();
    [[nodiscard]] static GenericPopupSkin* PreReview();
};

// A serialisable reference to a skin item. Adds nothing.
class GenericPopupSkinIndirectReference final
    : public Platform::Assets::DataAssetIndirectReference<GenericPopupSkin> {
public:
    using DataAssetIndirectReference::DataAssetIndirectReference;
};

}  // namespace Corvalis::UI
