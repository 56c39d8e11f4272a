#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "CharactersTestSupport.h"
#include "ViewsFixture.h"
#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/UpgradeManager.h"
#include "platform/ui/Image.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "support/FakeHudServices.h"

namespace CardPacksTest {

// The product assets by name: each with its single picture and, for a
// stack product, its stack picture.
class FakeProductAssets final : public Corvalis::Characters::IProductCatalogue {
public:
    struct Asset {
        Platform::SpritePtr single;
        bool isStack = false;
        Platform::SpritePtr stack;
    };

    // A product asset whose pictures are named "<name>_single" and, for a
    // stack product, "<name>_stack".
    void Add(const std::string& name, bool isStack) {
        Asset asset;
        asset.single = std::make_shared<const Platform::Sprite>(name + "_single");
        asset.isStack = isStack;
        if (isStack) asset.stack = std::make_shared<const Platform::Sprite>(name + "_stack");
        assets[name] = std::move(asset);
    }

    std::shared_ptr<const Platform::Sprite> SingleProductSprite(const std::string& productId) override {
        auto it = assets.find(productId);
        return it != assets.end() ? it->second.single : nullptr;
    }
    bool HasProductAsset(const std::string& productId) override { return assets.contains(productId); }
    bool IsStackProduct(const std::string& productId) override {
        auto it = assets.find(productId);
        return it != assets.end() && it->second.isStack;
    }
    std::shared_ptr<const Platform::Sprite> StackProductSprite(const std::string& productId) override {
        auto it = assets.find(productId);
        return it != assets.end() ? it->second.stack : nullptr;
    }

    std::map<std::string, Asset> assets;
};

// The bundled tables over a temporary root (with a token and a pack-card
// product added), the wallet facade and a wallet mirror, the bundled data
// assets with the pack catalogue's kinds, the characters' and equipment
// registries loaded, the characters' services as fakes (the collection's
// wallet, settings, profile and the product assets) and a localization of
// the few keys a test sets (any other key reads as itself).
class CardPacksTest : public ViewsTest::ViewsTest {
protected:
    CardPacksTest() {
        Corvalis::Characters::RegisterCharacterDataAssetTypes();
        Orvex::Gacha::RegisterGachaDataAssetTypes();
        ResetRegistries();
        Corvalis::Characters::CharacterServices services;
        services.Wallet = &collectionWallet;
        services.UserSettings = &settings;
        services.PlayerProfile = &profile;
        services.Products = &products;
        Corvalis::Characters::CharacterServices::Install(services);
    }
    void TearDown() override {
        ResetRegistries();
        Corvalis::Characters::CharacterServices::Reset();
        ViewsTest::TearDown();
    }
    static void ResetRegistries() {
        Corvalis::Characters::Characters::ResetForTests();
        Corvalis::Characters::Equipments::ResetForTests();
        Corvalis::Characters::RewardCardRarities::ResetForTests();
        Corvalis::Characters::UpgradeManager::Instance().ResetForTests();
        Orvex::Gacha::GachaPacks::ResetForTests();
        Orvex::Gacha::GachaPackVisuals::ResetForTests();
    }
    // The registries of the bundled content.
    static void LoadRegistries() {
        ASSERT_TRUE(Corvalis::Characters::Characters::Load());
        ASSERT_TRUE(Corvalis::Characters::Equipments::Load());
    }

    CharactersTest::FakeWallet collectionWallet;
    CharactersTest::FakeSettings settings;
    CharactersTest::FakeProfile profile;
    FakeProductAssets products;
    CorvaTest::FakeLocalization localization{{}};
};

}  // namespace CardPacksTest
