/*
 * Checks that the product registry keeps the first product loaded under a name, both within one
 * collection and across two, and that typed lookups respect the product's class.
 */
#include "promo/game/CorvaProducts.h"

#include <gtest/gtest.h>

#include "CharactersTestSupport.h"
#include "platform/assets/AssetTypes.h"

namespace {

namespace Commerce = Corvalis::Commerce;

class CorvaProductsTest : public CharactersTest::CollectionTest {
protected:
    // The registry is static and outlives a test, so it is emptied before and after each one.
    CorvaProductsTest() {
        Commerce::RegisterProductDataAssetTypes();
        Commerce::CorvaProducts::ResetForTests();
    }
    void TearDown() override {
        Commerce::CorvaProducts::ResetForTests();
        CollectionTest::TearDown();
    }
};

TEST_F(CorvaProductsTest, TheFirstProductOfANameStaysRegistered) {
    // The second coin repeats a name inside one collection, and products-b repeats pack_basic
    // across collections. Four entries therefore leave two products.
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
    EXPECT_NE(Commerce::CorvaProducts::GetItem<Commerce::GachaProduct>("pack_basic"), nullptr);
    // A name that exists under another product class yields null, just as an unknown name does.
    EXPECT_EQ(Commerce::CorvaProducts::GetItem<Commerce::GachaProduct>("coin"), nullptr);
    EXPECT_EQ(Commerce::CorvaProducts::GetItem("gem"), nullptr);
    EXPECT_EQ(Commerce::CorvaProducts::Values().size(), 2U);
}

}  // namespace
