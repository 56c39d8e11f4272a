#pragma once

#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/ui/Image.h"

namespace Corvalis::Ads {

// The picture of one rewarded video's reward, with how it is scaled and
// shifted on the offer screens: an item of the ProgressiveAdsIcons
// collection, {"productId": "coin0", "productTexture": "<sprite key>",
// "scale": 1.2, "positionOffset": {"x": 0, "y": -8}}. The product id is the
// look-up key (unique in the collection). Main thread.
class ProgressiveAdsIcon final : public Platform::Assets::DataAssetItem {
public:
    struct Vector2 {
        float x = 0;
        float y = 0;
    };

    static constexpr const char* TypeName = "ProgressiveAdsIcon";
    static constexpr const char* Coin0Identifier = "0ad51c0e000000000000000000000001";
    static constexpr const char* Coin1Identifier = "0ad51c0e000000000000000000000002";
    static constexpr const char* GemIdentifier = "0ad51c0e000000000000000000000003";
    static constexpr const char* BasicIdentifier = "0ad51c0e000000000000000000000004";
    static constexpr const char* SuperIdentifier = "0ad51c0e000000000000000000000005";
    static constexpr const char* GoldIdentifier = "0ad51c0e000000000000000000000006";

    [[nodiscard]] const std::string& ProductId() const noexcept { return productId; }
    [[nodiscard]] const Platform::SpritePtr& ProductTexture() const noexcept { return productTexture; }
    [[nodiscard]] float Scale() const noexcept { return scale; }
    [[nodiscard]] Vector2 PositionOffset() const noexcept { return positionOffset; }

    // The six fixed items; null when the content has no such item.
    [[nodiscard]] static ProgressiveAdsIcon* Coin0();
    [[nodiscard]] static ProgressiveAdsIcon* Coin1();
    [[nodiscard]] static ProgressiveAdsIcon* Gem();
    [[nodiscard]] static ProgressiveAdsIcon* Basic();
    [[nodiscard]] static ProgressiveAdsIcon* Super();
    [[nodiscard]] static ProgressiveAdsIcon* Gold();

    void ReadData(const nlohmann::json& data) override;

private:
    std::string productId;
    Platform::SpritePtr productTexture;
    float scale = 1;
    Vector2 positionOffset;
};

// The collection of the reward pictures, looked up by product id.
class ProgressiveAdsIcons final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "ProgressiveAdsIcons";
    static constexpr const char* CollectionIdentifier = "0ad51c0e9c4b4f27a1e6d3b8f5c20a10";

    // The collection of the current engine; null when the content has none.
    [[nodiscard]] static ProgressiveAdsIcons* Values();
    // The items of the collection, in collection order.
    [[nodiscard]] static std::vector<ProgressiveAdsIcon*> GetValues();
    // The item whose product id is `name`; null when none. The map from
    // product id to item is built on the first call from every item in
    // collection order and kept while its engine lives.
    [[nodiscard]] static ProgressiveAdsIcon* GetItem(const std::string& name);
    // Registers both kinds with the data-asset registry (idempotent; every
    // look-up does it first).
    static void RegisterTypes();
};

// A serialisable reference to one ProgressiveAdsIcon.
class ProgressiveAdsIconIndirectReference
    : public Platform::Assets::DataAssetIndirectReference<ProgressiveAdsIcon> {
public:
    ProgressiveAdsIconIndirectReference() = default;
    explicit ProgressiveAdsIconIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(ProgressiveAdsIcons::CollectionIdentifier, std::move(itemIdentifier)) {}
};

}  // namespace Corvalis::Ads
