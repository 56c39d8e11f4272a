/*
 * Reads the reward pictures from JSON and finds them by fixed identifier or by product id. The
 * look-ups register both types with the data-asset registry before they touch content. Product-id
 * look-ups go through one process-wide map that is filled on demand and refilled once the
 * collection it came from is gone. The map has no lock of its own, so it relies on callers staying
 * on the main thread.
 */
#include "commerce/ads/ProgressiveAdsIcons.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/assets/DataAssetReading.h"
#include "platform/engine/Object.h"

namespace Corvalis::Ads {

namespace {

using Platform::Assets::FixedDataAsset;
using Platform::Assets::ReadMember;

FixedDataAsset<ProgressiveAdsIcon> FixedIcon(const char* identifier) {
    return FixedDataAsset<ProgressiveAdsIcon>(ProgressiveAdsIcons::CollectionIdentifier, identifier);
}

// builtFrom ties the cached items to one collection: when its handle no longer resolves, the
// entries are stale and GetItem builds the map anew.
struct ProductMap {
    bool hasInitialized = false;
    Platform::Handle<ProgressiveAdsIcons> builtFrom;
    std::map<std::string, Platform::Handle<ProgressiveAdsIcon>> nameToProduct;
};

ProductMap& TheProductMap() {
    static ProductMap map;
    return map;
}

}  // namespace

void ProgressiveAdsIcon::ReadData(const nlohmann::json& data) {
    ReadMember(data, "productId", productId);
    std::string texture;
    ReadMember(data, "productTexture", texture);
    // An empty texture key gives a null sprite, so users of ProductTexture must allow for null.
    productTexture = texture.empty() ? nullptr : std::make_shared<const Platform::Sprite>(texture);
    ReadMember(data, "scale", scale);
    // Without a positionOffset object the shift keeps its earlier value, which is (0, 0) on a new
    // item.
    if (auto offset = data.find("positionOffset"); offset != data.end()) {
        ReadMember(*offset, "x", positionOffset.x);
        ReadMember(*offset, "y", positionOffset.y);
    }
}

ProgressiveAdsIcon* ProgressiveAdsIcon::Coin0() {
    // The reference is made once, on the first call, but resolved by Get on each call. The types
    // are registered before that, as the item is looked up by its kind; the other fixed items
    // follow the same steps.
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(Coin0Identifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}
ProgressiveAdsIcon* ProgressiveAdsIcon::Coin1() {
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(Coin1Identifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}
ProgressiveAdsIcon* ProgressiveAdsIcon::Gem() {
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(GemIdentifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}
ProgressiveAdsIcon* ProgressiveAdsIcon::Basic() {
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(BasicIdentifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}
ProgressiveAdsIcon* ProgressiveAdsIcon::Super() {
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(SuperIdentifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}
ProgressiveAdsIcon* ProgressiveAdsIcon::Gold() {
    static FixedDataAsset<ProgressiveAdsIcon> item = FixedIcon(GoldIdentifier);
    ProgressiveAdsIcons::RegisterTypes();
    return item.Get();
}

ProgressiveAdsIcons* ProgressiveAdsIcons::Values() {
    RegisterTypes();
    return Platform::Assets::DataAssetRegistry::FindCollection<ProgressiveAdsIcons>(CollectionIdentifier);
}

std::vector<ProgressiveAdsIcon*> ProgressiveAdsIcons::GetValues() {
    ProgressiveAdsIcons* collection = Values();
    return collection != nullptr ? collection->ItemsOf<ProgressiveAdsIcon>()
                                 : std::vector<ProgressiveAdsIcon*>{};
}

ProgressiveAdsIcon* ProgressiveAdsIcons::GetItem(const std::string& name) {
    ProductMap& map = TheProductMap();
    if (!map.hasInitialized || map.builtFrom.Get() == nullptr) {
        map.nameToProduct.clear();
        map.builtFrom.Reset();
        ProgressiveAdsIcons* collection = Values();
        // A missing collection leaves the flag false, so the next call tries again instead of
        // keeping an empty map for good.
        map.hasInitialized = collection != nullptr;
        if (collection != nullptr) {
            map.builtFrom = Platform::Handle<ProgressiveAdsIcons>(collection);
            for (ProgressiveAdsIcon* icon : collection->ItemsOf<ProgressiveAdsIcon>()) {
                // try_emplace keeps the first entry: if two items share a product id, the one
                // earlier in collection order is found.
                map.nameToProduct.try_emplace(icon->ProductId(), icon);
            }
        }
    }
    auto it = map.nameToProduct.find(name);
    return it == map.nameToProduct.end() ? nullptr : it->second.Get();
}

// call_once makes repeated calls cheap and harmless, so a new look-up can simply call this first.
void ProgressiveAdsIcons::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<ProgressiveAdsIcon>(
            ProgressiveAdsIcon::TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<ProgressiveAdsIcons>(
            ProgressiveAdsIcons::TypeName);
    });
}

}  // namespace Corvalis::Ads
