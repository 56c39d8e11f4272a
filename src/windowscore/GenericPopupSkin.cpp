/*
 * Reads popup skins from JSON and finds the fixed ones in the skin collection. Each accessor keeps
 * its own static handle and passes it to Fixed, which goes through Values to the asset registry
 * when the handle is empty or stale. RegisterTypes tells the registry about the item and
 * collection types.
 */
#include "windowscore/GenericPopupSkin.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Corvalis::UI {

namespace {

// A missing member gives an empty string, but one that is present and not a string, null included,
// makes get throw.
std::string Text(const nlohmann::json& data, const char* member) {
    auto found = data.find(member);
    return found != data.end() ? found->get<std::string>() : std::string();
}

// Missing and null both mean no picture, which GenericPopup takes as leaving the button's image
// unchanged.
Platform::SpritePtr Picture(const nlohmann::json& data, const char* member) {
    auto found = data.find(member);
    if (found == data.end() || found->is_null()) return nullptr;
    return std::make_shared<const Platform::Sprite>(found->get<std::string>());
}

Platform::Handle<GenericPopupSkins>& CachedValues() {
    static Platform::Handle<GenericPopupSkins> values;
    return values;
}

// A failed lookup is not remembered as final: the handle stays empty, so the next call searches
// again and can find a collection loaded since.
GenericPopupSkin* Fixed(Platform::Handle<GenericPopupSkin>& cached, const char* identifier) {
    if (GenericPopupSkin* skin = cached.Get()) return skin;
    GenericPopupSkins* values = GenericPopupSkin::Values();
    GenericPopupSkin* found = values != nullptr ? values->FindItem<GenericPopupSkin>(identifier) : nullptr;
    cached = Platform::Handle<GenericPopupSkin>(found);
    return found;
}

}  // namespace

void GenericPopupSkin::ReadData(const nlohmann::json& data) {
    TitleText = Text(data, "TitleText");
    BodyText = Text(data, "BodyText");
    ConfirmButtonText = Text(data, "ConfirmButtonText");
    CancelButtonText = Text(data, "CancelButtonText");
    ConfirmButtonSprite = Picture(data, "ConfirmButtonSprite");
    CancelButtonSprite = Picture(data, "CancelButtonSprite");
}

void GenericPopupSkin::RegisterTypes() {
    // If a registration throws, call_once leaves the flag unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<GenericPopupSkin>(TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<GenericPopupSkins>(
            GenericPopupSkins::TypeName);
    });
}

GenericPopupSkins* GenericPopupSkin::Values() {
    if (GenericPopupSkins* cached = CachedValues().Get()) return cached;
    GenericPopupSkins* found =
        Platform::Assets::DataAssetRegistry::FindCollection<GenericPopupSkins>(CollectionIdentifier);
    // The handle yields null once its collection is gone, which sends the next call back to the
    // registry.
    CachedValues() = Platform::Handle<GenericPopupSkins>(found);
    return found;
}

GenericPopupSkin* GenericPopupSkin::AskPermission() {
    // One handle per accessor; sharing it would return whichever skin was looked up first.
    static Platform::Handle<GenericPopupSkin> cached;
    return Fixed(cached, AskPermissionIdentifier);
}

GenericPopupSkin* GenericPopupSkin::Revoke() {
    static Platform::Handle<GenericPopupSkin> cached;
    return Fixed(cached, RevokeIdentifier);
}

GenericPopupSkin* GenericPopupSkin::GenericError() {
    static Platform::Handle<GenericPopupSkin> cached;
    return Fixed(cached, GenericErrorIdentifier);
}

GenericPopupSkin* GenericPopupSkin::PreReview() {
    static Platform::Handle<GenericPopupSkin> cached;
    return Fixed(cached, PreReviewIdentifier);
}

}  // namespace Corvalis::UI
