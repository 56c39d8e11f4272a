/*
 * Covers two halves of the promo commerce code. The first loads product lists from JSON
 * collections, looks products up by name and type, and fetches their pictures through asset
 * addressing, where a picture has to be ready within the call. The second feeds wallet updates to
 * an actions delegate and checks whether they open card packs, the purchase-complete screen or the
 * error popup. The product registry, the sprite registry and the wallet data model provider are
 * static, so the fixtures reset what they put there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CharactersTestSupport.h"
#include "ServiceTestSupport.h"
#include "commerce/promo/CorvaProductCatalogue.h"
#include "commerce/promo/CorvaProducts.h"
#include "commerce/promo/CorvaWalletUpdateActionsDelegate.h"
#include "commerce/promo/QbxUpdateExtensions.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "support/FakeRewardsSeams.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/QbxHolders.h"

namespace {

namespace Commerce = Corvalis::Commerce;
namespace Assets = Platform::Assets;
using Orvex::AddressedAssets::ZQAddressedAssets;

// Serves sprites one frame late: a load that cannot complete within the call.
class NextFrameSpriteProvider final : public Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Tests.NextFrameSpriteProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    // Completion is put off to the next frame, so a caller that looks at its handle straight after
    // asking finds the load unfinished.
    void Provide(const Assets::ProvideHandle& handle) override {
        ++provided;
        handle.CompleteInNextFrame(
            std::make_shared<Assets::SpriteAsset>(
                std::make_shared<const Platform::Sprite>(handle.Location().InternalId())),
            true);
    }
    int provided = 0;
};

// Product lists read from collection documents, with pictures made in code
// behind asset-addressing keys.
class CorvaProductsTest : public CharactersTest::CollectionTest {
protected:
    // The product registry outlives a test, so it is emptied here as well as in TearDown. The
    // handle of the addressing start-up is released at once, because later checks expect no active
    // resources.
    CorvaProductsTest() {
        Commerce::RegisterProductDataAssetTypes();
        Commerce::CorvaProducts::ResetForTests();
        auto& system = ZQAddressedAssets::System();
        system.Release(system.InitializeAsync());
    }
    // Takes back the names that Picture registered, since the sprite registry is static and would
    // carry them into the next test.
    void TearDown() override {
        for (const std::string& name : sprites) Assets::SpriteAssets::Unregister(name);
        Commerce::CorvaProducts::ResetForTests();
        CollectionTest::TearDown();
    }

    // A sprite behind the key `key`.
    Platform::SpritePtr Picture(const std::string& key) {
        auto sprite = std::make_shared<const Platform::Sprite>(key);
        // The registered name differs from the key, so a sprite is found through the catalogue
        // entry: the key "coin_one" leads to "products-test-coin_one".
        const std::string name = "products-test-" + key;
        Assets::SpriteAssets::Register(name, sprite);
        sprites.push_back(name);
        auto catalog = std::make_shared<Assets::ContentCatalogData>();
        catalog->AddEntry(
            {key}, std::make_shared<Assets::ResourceLocation>(key, name, Assets::GraphicAssetProvider::Id,
                                                              Assets::SpriteAsset::TypeName));
        auto& system = ZQAddressedAssets::System();
        system.Release(system.InitializeCatalog(catalog));
        return sprite;
    }

    std::vector<std::string> sprites;
};

// Names are settled by order, first within a list and then across lists. Four entries are loaded
// under two names, so two products remain.
TEST_F(CorvaProductsTest, TheFirstProductOfANameStaysRegistered) {
    AddCollection("products-a", "CorvaProducts",
                  {{"StackProduct", "coin", R"({"singleProductAssetReference": "coin_one"})"},
                   {"CorvaProduct", "coin", R"({"singleProductAssetReference": "coin_other"})"},
                   {"GachaProduct", "pack_basic", "{}"}});
    AddCollection("products-b", "CorvaProducts", {{"CorvaProduct", "pack_basic", "{}"}});
    ASSERT_TRUE(Commerce::CorvaProducts::Load("products-a"));
    ASSERT_TRUE(Commerce::CorvaProducts::Load("products-b"));

    Commerce::CorvaProduct* coin = Commerce::CorvaProducts::GetItem("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->SingleProductAssetReference().AssetKey, "coin_one");
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::StackProduct>("coin"), nullptr);
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::GachaProduct>("pack_basic"), nullptr)
        << "the later list's product of the same name is skipped";
    // The name exists but belongs to a StackProduct, so asking for a GachaProduct gives null and
    // not a wrongly cast pointer.
    EXPECT_EQ(Commerce::CorvaProducts::GetItem<Commerce::GachaProduct>("coin"), nullptr);
    EXPECT_EQ(Commerce::CorvaProducts::GetItem("gem"), nullptr);
    EXPECT_EQ(Commerce::CorvaProducts::Values().size(), 2U);
}

TEST_F(CorvaProductsTest, PicturesLoadWithinTheCallAndFollowTheSelectedCharacter) {
    AddCollection("characters-a", "Characters",
                  {{"CharacterData", "char_m", R"({"productId": "char_m", "Gender": 0})"},
                   {"CharacterData", "char_f", R"({"productId": "char_f", "Gender": 1})"}});
    // The characters have to be loaded first, because the equipment picture depends on the gender
    // of the character named in the settings.
    ASSERT_TRUE(Corvalis::Characters::Characters::Load("characters-a"));
    AddCollection(
        "products-pictures", "CorvaProducts",
        {{"EquipmentProduct", "shoes_1",
          R"({"MaleAtlasedSpriteAssetReference": "shoes_m", "FemaleAtlasedSpriteAssetReference": "shoes_f"})"},
         {"StackProduct", "coin",
          R"({"singleProductAssetReference": "coin_one", "stackProductAssetReference": "coin_pile"})"},
         {"CorvaProduct", "ghost", R"({"singleProductAssetReference": "nowhere"})"}});
    ASSERT_TRUE(Commerce::CorvaProducts::Load("products-pictures"));
    const auto male = Picture("shoes_m");
    const auto female = Picture("shoes_f");
    const auto coinOne = Picture("coin_one");
    const auto coinPile = Picture("coin_pile");
    auto* shoes = Commerce::CorvaProducts::GetItem<Commerce::EquipmentProduct>("shoes_1");
    ASSERT_NE(shoes, nullptr);

    settings.settings["character_id"] = "char_m";
    EXPECT_EQ(shoes->SingleProductSprite(), male);
    // The same product object now gives the other sprite, so the choice is made at each call and
    // not stored at the first.
    settings.settings["character_id"] = "char_f";
    EXPECT_EQ(shoes->SingleProductSprite(), female);

    auto* coin = Commerce::CorvaProducts::GetItem<Commerce::StackProduct>("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->SingleProductSprite(), coinOne);
    EXPECT_EQ(coin->StackProductSprite(), coinPile);
    EXPECT_EQ(Commerce::CorvaProducts::GetItem("ghost")->SingleProductSprite(), nullptr)
        << "a key nothing serves gives no picture";
    EXPECT_EQ(ZQAddressedAssets::System().Manager().ActiveResourceCount(), 0U)
        << "every load handle is released";

    Commerce::CorvaProductCatalogue catalogue;
    EXPECT_EQ(catalogue.SingleProductSprite("shoes_1"), female);
    EXPECT_TRUE(catalogue.IsStackProduct("coin"));
    EXPECT_FALSE(catalogue.IsStackProduct("shoes_1"));
    EXPECT_EQ(catalogue.StackProductSprite("coin"), coinPile);
    EXPECT_EQ(catalogue.StackProductSprite("shoes_1"), nullptr);
    EXPECT_FALSE(catalogue.HasProductAsset("gem"));
    ASSERT_NE(catalogue.GetItem("coin"), nullptr);
    EXPECT_EQ(catalogue.GetItem("coin")->ProductId, "coin");
    EXPECT_EQ(catalogue.GetItem("gem"), nullptr);
}

// A load that misses the call gives null, and its handle must still be given back once the
// provider finishes.
TEST_F(CorvaProductsTest, APictureStillLoadingIsNotWaitedForAndItsLoadIsReleased) {
    auto provider = std::make_shared<NextFrameSpriteProvider>();
    auto& system = ZQAddressedAssets::System();
    system.Manager().AddProvider(provider);
    auto catalog = std::make_shared<Assets::ContentCatalogData>();
    catalog->AddEntry({"remote_coin"}, std::make_shared<Assets::ResourceLocation>(
                                           "remote_coin", "remote_coin", NextFrameSpriteProvider::Id,
                                           Assets::SpriteAsset::TypeName));
    system.Release(system.InitializeCatalog(catalog));

    EXPECT_EQ(Commerce::CorvaProduct::LoadProductSprite({"remote_coin", {}}), nullptr);
    // One call to Provide shows that the null came from an unfinished load and not from a key that
    // was never found.
    EXPECT_EQ(provider->provided, 1);
    // The provider completes in the next frame; the active count is read after that, when a kept
    // handle would still be counted.
    Frames(2);
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 0U) << "the pending load was released, not kept";
}

// Reads the bundled list and needs no fixture documents. The total of 62 is exact, so adding or
// removing a product in the content has to be matched here.
TEST_F(CorvaProductsTest, TheBundledListHasAProductOfTheRightKindPerWalletProduct) {
    UseBundledContent();
    ASSERT_TRUE(Commerce::CorvaProducts::Load());
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::GachaProduct>("pack_tier1_silver"), nullptr);
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::StackProduct>("coin"), nullptr);
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::StackProduct>("gem"), nullptr);
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::EquipmentProduct>("shoes_001"), nullptr);
    // The extra card's placeholder, a character product of no character.
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::CorvaProduct>("character_01"), nullptr);
    EXPECT_EQ(Commerce::CorvaProducts::Values().size(), 62U);
}

// ---- the wallet glue ----------------------------------------------------------------

namespace Qbx = Orvex::Qbx;

class RecordingPurchaseComplete final : public Commerce::IPurchaseCompleteEntry {
public:
    Platform::Task<void> EnterPurchaseCompleteAsync(std::string transactionId, bool replaceTop) override {
        opened.emplace_back(std::move(transactionId), replaceTop);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::pair<std::string, bool>> opened;
};

// A wallet catalogue with two card packs (type "gacha") and a character.
class WalletGlueTest : public CorvaTest::CoreTest {
protected:
    // buy_packs holds packs alone while buy_bundle adds coins; that difference decides which
    // screen opens. The catalogue is installed as a raw pointer to a fixture member, which is why
    // TearDown clears it before the member goes away.
    WalletGlueTest() {
        for (auto [name, type] :
             {std::pair{"pack_a", "gacha"}, std::pair{"pack_b", "gacha"}, std::pair{"char_x", "character"}}) {
            catalogue.products.push_back(std::make_shared<ServiceTest::Product>(name, type));
        }
        catalogue.AddSoft("buy_packs", {{"pack_a", "amount", 2}, {"pack_b", "amount", 1}}, {});
        catalogue.AddSoft("buy_bundle", {{"pack_a", "amount", 1}, {"coins", "amount", 500}}, {});
        Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
    }
    void TearDown() override {
        Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    // A successful update of the transaction with (product, from, to) amount changes.
    Qbx::QbxUpdate Update(const std::string& transaction,
                          const std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>& changes) {
        auto container = std::make_shared<Qbx::ChangeContainer>();
        for (const auto& [product, from, to] : changes) {
            container->SetValue(std::make_shared<Qbx::DefaultProductPropertyValueChange>(
                catalogue.GetProduct(product), catalogue.GetProperty("amount"), from, to));
        }
        auto result =
            std::make_shared<Qbx::TransactionResult>(catalogue.GetTransaction(transaction), true, nullptr);
        return Qbx::QbxUpdate(result, std::nullopt, container, std::nullopt);
    }

    // The callbacks capture this, so gachaRunning and gacha are read when the delegate asks for
    // the service. A test can therefore switch the service off, and the fixture must outlive the
    // delegate.
    Commerce::CorvaWalletUpdateActionsDelegate Delegate() {
        return Commerce::CorvaWalletUpdateActionsDelegate({&purchaseComplete,
                                                           [this] { return gachaRunning ? &gacha : nullptr; },
                                                           [this] {
                                                               ++errorPopups;
                                                               return Platform::Task<void>::CompletedTask();
                                                           }});
    }

    ServiceTest::Catalogue catalogue;
    RecordingPurchaseComplete purchaseComplete;
    CorvaTest::FakeCorvaGachaService gacha;
    bool gachaRunning = true;
    int errorPopups = 0;
};

// The gain of each pack gives its number of openings: 2 - 0 = 2 times pack_a and 1 - 0 = 1 time
// pack_b, all in a single call that keeps the order of the changes.
TEST_F(WalletGlueTest, APackOnlyPurchaseOpensOnePackPerChangedUnit) {
    auto glue = Delegate();
    glue.ProcessRewards(Update("buy_packs", {{"pack_a", 0, 2}, {"pack_b", 0, 1}}));

    ASSERT_EQ(gacha.openedPacks.size(), 1U);
    EXPECT_EQ(gacha.openedPacks[0], (std::vector<std::string>{"pack_a", "pack_a", "pack_b"}));
    EXPECT_TRUE(purchaseComplete.opened.empty());
}

// The 500 coins make the purchase more than packs, so pack_a is not opened here and the
// purchase-complete entry gets the transaction id with replaceTop false.
TEST_F(WalletGlueTest, AMixedBundleGoesToPurchaseCompleteWithoutOpeningPacks) {
    auto glue = Delegate();
    glue.ProcessRewards(Update("buy_bundle", {{"pack_a", 0, 1}, {"coins", 10, 510}}));

    EXPECT_TRUE(gacha.openedPacks.empty());
    EXPECT_EQ(purchaseComplete.opened, (std::vector<std::pair<std::string, bool>>{{"buy_bundle", false}}));
}

// With the service getter returning null, the pack purchase ends quietly; it does not fall back to
// purchase complete. A failed transaction takes its own path to the error popup, which needs no
// pack service.
TEST_F(WalletGlueTest, NoRunningCardPackServiceOpensNothingAndFailuresShowTheErrorPopup) {
    gachaRunning = false;
    auto glue = Delegate();
    glue.ProcessRewards(Update("buy_packs", {{"pack_a", 0, 2}}));
    EXPECT_TRUE(gacha.openedPacks.empty());
    EXPECT_TRUE(purchaseComplete.opened.empty());

    glue.ProcessFailedTransaction(Update("buy_packs", {}));
    EXPECT_EQ(errorPopups, 1);
}

TEST_F(WalletGlueTest, AnUpdateFromAStoreThreadIsHandledOnTheMainThreadAtTheNextFrame) {
    auto glue = Delegate();
    std::thread store([&] { glue.ProcessRewards(Update("buy_packs", {{"pack_b", 0, 1}})); });
    // Joining first means that ProcessRewards has returned, so an empty list shows that the work
    // was posted and not merely late.
    store.join();
    EXPECT_TRUE(gacha.openedPacks.empty()) << "nothing runs on the store's thread";
    Frames(1);
    ASSERT_EQ(gacha.openedPacks.size(), 1U);
    EXPECT_EQ(gacha.openedPacks[0], std::vector<std::string>{"pack_b"});
}

// The failure is posted from another thread, and the delegate is destroyed at the end of the block
// before a frame runs it. The posted work must notice this, or it would use a dead object.
TEST_F(WalletGlueTest, WorkPostedForADelegateThatIsGoneIsSkipped) {
    {
        auto glue = Delegate();
        std::thread store([&] { glue.ProcessFailedTransaction(Update("buy_packs", {})); });
        store.join();
    }
    Frames(1);
    EXPECT_EQ(errorPopups, 0);
}

// A change of 1 000 000 000 packs would otherwise build a list of that many strings. A falling
// amount, 3 to -4, is a change of -7 and gives an empty list, not a huge unsigned count.
TEST_F(WalletGlueTest, AnOversizedServerCountOpensAtMostTheCap) {
    const auto packs = Commerce::CorvaWalletUpdateActionsDelegate::PacksToOpen(
        Update("buy_packs", {{"pack_a", 0, 1'000'000'000}}));
    EXPECT_EQ(packs.size(), Commerce::CorvaWalletUpdateActionsDelegate::MaxPacksPerPurchase);
    EXPECT_TRUE(
        Commerce::CorvaWalletUpdateActionsDelegate::PacksToOpen(Update("buy_packs", {{"pack_a", 3, -4}}))
            .empty());
}

// One change of a character product is enough, even when it is not the first. An update with no
// result and no change container counts as having none.
TEST_F(WalletGlueTest, CharacterCardsAreFoundAmongTheChanges) {
    EXPECT_TRUE(Commerce::QbxUpdateExtensions::HasCharacterCards(
        Update("buy_packs", {{"coins", 0, 5}, {"char_x", 0, 1}})));
    EXPECT_FALSE(Commerce::QbxUpdateExtensions::HasCharacterCards(Update("buy_packs", {{"pack_a", 0, 1}})));
    EXPECT_FALSE(Commerce::QbxUpdateExtensions::HasCharacterCards(
        Qbx::QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt)));
}

}  // namespace
