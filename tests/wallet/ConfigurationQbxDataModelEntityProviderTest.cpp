/*
 * Checks the catalogue that turns the wallet's configuration tables into products, bundles, costs,
 * transactions and in-app purchases. The fixture writes a small set of tables as JSON, with some
 * broken references left in on purpose, and the catalogue reads them when first asked. Entities
 * follow their references late and keep what they find, so the tests compare object identity as
 * well as values. Later tests cover what the catalogue caches, what a full fetch or a refresh
 * replaces, and how long its configuration plugin stays registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "WalletTestSupport.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/TableRuntimeInfo.h"
#include "wallet/ConfigurationEntities.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"

using namespace Orvex::Qbx;
using Orvex::Configuration::ConfigurationService;
using Orvex::Configuration::KeyNotFoundException;
using Orvex::Configuration::TableRuntimeInfo;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;

namespace {

class CatalogueTest : public WalletTest::WalletTablesTest {
protected:
    // Writes the tables shared by the tests. Names with "ghost", "lost" or "nowhere" mark
    // references whose target row is absent; the tests on missing rows depend on them staying
    // absent.
    CatalogueTest() {
        Write("products", R"([{"name": "coin", "type": "currency", "external_product_identifier": null,
                               "analytics_tag": "soft", "value_in_units": 0},
                              {"name": "gem", "type": "currency"}, {"name": "hero", "type": "character"}])");
        // "coin" is also the name of a product, which lets the equality test compare two entities
        // that differ only in class.
        Write("properties", R"([{"name": "amount"}, {"name": "level"}, {"name": "coin"}])");
        Write("bundles", R"([{"name": "b_gems"}, {"name": "b_hero"}, {"name": "b_ghost"}])");
        // The rows of b_hero are split by one of b_gems, so collecting a bundle's values has to
        // pick its rows out and still keep their order.
        Write("bundle_products", R"([
            {"bundle_name": "b_hero", "product_name": "hero", "property_name": "level", "value": 1},
            {"bundle_name": "b_gems", "product_name": "gem", "property_name": "amount", "value": 100},
            {"bundle_name": "b_hero", "product_name": "coin", "property_name": "amount", "value": 5},
            {"bundle_name": "b_ghost", "product_name": "ghost", "property_name": "amount", "value": 1}])");
        // c_unused has no row in either cost table, and c_ghost, used further down, has no row
        // here.
        Write("costs", R"([{"name": "c_coins"}, {"name": "c_both"}, {"name": "c_iap"}, {"name": "c_unused"},
                           {"name": "c_lost_iap"}])");
        // c_both stands here and among the in-app costs, so the order in which the two are tried
        // decides the kind of cost.
        Write("products_costs", R"([
            {"cost_name": "c_coins", "product_name": "coin", "property_name": "amount", "value": 30},
            {"cost_name": "c_both", "product_name": "coin", "property_name": "amount", "value": 10},
            {"cost_name": "c_ghost", "product_name": "coin", "property_name": "amount", "value": 1}])");
        // The purchases vary in the spelling of the type, in whether a price tier is given and in
        // whether the default bundle exists.
        Write("inapps", R"([
            {"name": "com.gems", "type": "consumable", "default_bundle": "b_gems", "inapp_price_tier_name": "tier1"},
            {"name": "com.capital", "type": "Consumable", "default_bundle": "b_gems", "inapp_price_tier_name": "tier1"},
            {"name": "com.nc", "type": "non-consumable", "default_bundle": "b_gems", "inapp_price_tier_name": "tier2"},
            {"name": "com.sub", "type": "subscription", "default_bundle": "b_gems"},
            {"name": "com.none", "type": null, "default_bundle": "nowhere"}])");
        Write("inapp_costs", R"([{"cost_name": "c_iap", "inapp_name": "com.gems"},
                                 {"cost_name": "c_both", "inapp_name": "com.gems"},
                                 {"cost_name": "c_lost_iap", "inapp_name": "com.missing"}])");
        Write("inapp_price_tiers",
              R"([{"name": "tier1", "value_in_units": 99}, {"name": "tier2", "value_in_units": 199}])");
        // tier2 has no USD row, so a purchase in that tier has a euro price but no dollar price.
        Write("inapp_price_tier_locales", R"([
            {"inapp_price_tier_name": "tier1", "currency_code": "EUR", "amount": 1.09},
            {"inapp_price_tier_name": "tier1", "currency_code": "USD", "amount": 0.99},
            {"inapp_price_tier_name": "tier2", "currency_code": "EUR", "amount": 2.29}])");
        // Each transaction stands for one case of deriving a bundle and a cost: both present, both
        // null, or one of them pointing at nothing.
        Write("transactions", R"([
            {"name": "t_coins", "bundle_name": "b_hero", "cost_name": "c_coins", "claims_limit": 3,
             "condition_expression": "_current.coin.amount > 2", "analytics_tag": "tag"},
            {"name": "t_both", "bundle_name": "b_gems", "cost_name": "c_both"},
            {"name": "t_iap", "bundle_name": "b_gems", "cost_name": "c_iap"},
            {"name": "t_nothing", "bundle_name": null, "cost_name": null},
            {"name": "t_unused_cost", "bundle_name": "b_gems", "cost_name": "c_unused"},
            {"name": "t_ghost_bundle", "bundle_name": "nowhere", "cost_name": "c_coins"},
            {"name": "t_ghost_cost", "bundle_name": "b_gems", "cost_name": "c_ghost"}])");
    }

    ConfigurationQbxDataModelEntityProvider catalogue;
};

}  // namespace

TEST_F(CatalogueTest, TheTwelveTablesAreRegisteredUnderTheirWalletNames) {
    struct Case {
        Orvex::Configuration::Type type;
        const char* name;
    };
    const Case cases[] = {
        {Orvex::Configuration::Type::Of<Products>(), "products"},
        {Orvex::Configuration::Type::Of<Properties>(), "properties"},
        {Orvex::Configuration::Type::Of<Bundles>(), "bundles"},
        {Orvex::Configuration::Type::Of<BundleProducts>(), "bundle_products"},
        {Orvex::Configuration::Type::Of<Costs>(), "costs"},
        {Orvex::Configuration::Type::Of<ProductsCosts>(), "products_costs"},
        {Orvex::Configuration::Type::Of<Inapps>(), "inapps"},
        {Orvex::Configuration::Type::Of<InappCosts>(), "inapp_costs"},
        {Orvex::Configuration::Type::Of<InappPriceTiers>(), "inapp_price_tiers"},
        {Orvex::Configuration::Type::Of<InappPriceTierLocales>(), "inapp_price_tier_locales"},
        {Orvex::Configuration::Type::Of<Transactions>(), "transactions"},
        {Orvex::Configuration::Type::Of<Settings>(), "settings"},
    };
    RegisterQbxTables();  // a second call registers nothing twice
    std::vector<TableRuntimeInfo> registered = TableRuntimeInfo::AllTablesRuntimeInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = TableRuntimeInfo::GetTableRuntimeFromType(c.type);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->Schema.TableName, std::string("qbx.") + c.name);
        EXPECT_EQ(info->Schema.FileName, std::string("table_qbx.") + c.name);
        EXPECT_EQ(info->Schema.SchemaVersion, Orvex::Configuration::Version::Parse("0.6.0"));
        // The table must be listed exactly once, although the registration has run more than once
        // by now.
        EXPECT_EQ(std::count(registered.begin(), registered.end(), *info), 1);
    }
}

TEST_F(CatalogueTest, CompositeKeysParseFromTheirColumnNames) {
    auto bundleProducts = ConfigurationService::Get<BundleProducts>();
    auto productsCosts = ConfigurationService::Get<ProductsCosts>();
    auto locales = ConfigurationService::Get<InappPriceTierLocales>();
    // The first rows are b_hero/hero/level, c_coins/coin/amount and tier1/EUR; the keys parsed
    // below name the same columns and must equal the keys taken from these rows.
    const auto& bundleRow = *bundleProducts->Entries().front().Row;
    const auto& costRow = *productsCosts->Entries().front().Row;
    const auto& localeRow = *locales->Entries().front().Row;

    const std::any bundleKey = bundleProducts->ParsePrimaryKey(Map{{"bundle_name", Value("b_hero")},
                                                                   {"product_name", Value("hero")},
                                                                   {"property_name", Value("level")}});
    EXPECT_EQ(std::any_cast<BundleProducts::Key>(bundleKey), bundleProducts->GetPrimaryKey(bundleRow));
    // The columns are named in another order than in the table's rows, which must make no
    // difference: parts of a key are found by name.
    const std::any costKey = productsCosts->ParsePrimaryKey(Map{{"property_name", Value("amount")},
                                                                {"cost_name", Value("c_coins")},
                                                                {"product_name", Value("coin")}});
    EXPECT_EQ(std::any_cast<ProductsCosts::Key>(costKey), productsCosts->GetPrimaryKey(costRow));
    const std::any localeKey = locales->ParsePrimaryKey(
        Map{{"inapp_price_tier_name", Value("tier1")}, {"currency_code", Value("EUR")}});
    EXPECT_EQ(std::any_cast<InappPriceTierLocales::Key>(localeKey), locales->GetPrimaryKey(localeRow));
    EXPECT_EQ(std::any_cast<InappPriceTierLocales::Key>(localeKey).CurrencyCode(), "EUR");

    // A key with a column missing is refused instead of being filled with a default.
    EXPECT_THROW((void)locales->ParsePrimaryKey(Map{{"currency_code", Value("EUR")}}),
                 Platform::ArgumentException);
    // The key rebuilt from its columns finds the row for a run-time replacement.
    ConfigurationService::ReplaceValueInTable(Orvex::Configuration::Type::Of<ProductsCosts>(), costKey,
                                              "value", Value(45));
    // The row was taken before the replacement and showed 30; the new value is visible through the
    // same reference, so the row is changed in place.
    EXPECT_EQ(costRow.Value(), 45);
}

TEST_F(CatalogueTest, TransactionsDeriveTheirBundleAndCostInOrder) {
    // Holds references to type_info objects, which live until the program ends, so the table of
    // cases can compare exact classes.
    struct Case {
        const char* transaction;
        const std::type_info& bundleClass;
        const char* bundleName;
        const std::type_info& costClass;
        const char* costName;
    };
    const Case cases[] = {
        {"t_coins", typeid(ConfigurationBundle), "b_hero", typeid(ConfigurationProductCost), "c_coins"},
        // In-app costs win over product costs of the same name.
        {"t_both", typeid(ConfigurationBundle), "b_gems", typeid(ConfigurationInAppPurchaseCost), "c_both"},
        {"t_iap", typeid(ConfigurationBundle), "b_gems", typeid(ConfigurationInAppPurchaseCost), "c_iap"},
        {"t_nothing", typeid(ConfigurationEmptyBundle), "", typeid(ConfigurationEmptyProductCost), ""},
        // A cost named in neither the in-app nor the product costs.
        {"t_unused_cost", typeid(ConfigurationBundle), "b_gems", typeid(ConfigurationEmptyProductCost), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transaction);
        TransactionPtr transaction = catalogue.GetTransaction(std::string(c.transaction));
        ASSERT_NE(transaction, nullptr);
        BundlePtr bundle = transaction->Bundle();
        CostPtr cost = transaction->Cost();
        // Applied to a reference to a polymorphic object, typeid gives the class of the object
        // itself, not that of the interface.
        const IBundle& bundleObject = *bundle;
        const ICost& costObject = *cost;
        EXPECT_EQ(typeid(bundleObject), c.bundleClass);
        EXPECT_EQ(bundle->Name(), c.bundleName);
        EXPECT_EQ(typeid(costObject), c.costClass);
        EXPECT_EQ(cost->Name(), c.costName);
        // The second call must return the same object, not merely an equal one.
        EXPECT_EQ(transaction->Bundle(), bundle) << "derived once";
        EXPECT_EQ(transaction->Cost(), cost) << "derived once";
        if (const auto* productCost = dynamic_cast<const IProductCost*>(cost.get());
            productCost && !*c.costName) {
            EXPECT_TRUE(productCost->ProductPropertyValues().GetValues(nullptr, nullptr).empty());
        }
    }
    auto both =
        std::dynamic_pointer_cast<const IInAppPurchaseCost>(catalogue.GetTransaction("t_both")->Cost());
    ASSERT_NE(both->InAppPurchase(), nullptr);
    EXPECT_EQ(both->InAppPurchase()->Name(), "com.gems");
    // The in-app purchase behind a cost is looked up once and kept as well.
    EXPECT_EQ(both->InAppPurchase(), both->InAppPurchase());

    TransactionPtr coins = catalogue.GetTransaction("t_coins");
    EXPECT_EQ(coins->ClaimsLimit(), 3);
    EXPECT_EQ(coins->ConditionExpression(), "_current.coin.amount > 2");
    EXPECT_EQ(coins->AnalyticsTag(), "tag");
    EXPECT_EQ(coins->CostOverrideExpression(), std::nullopt);
    // The row leaves the column out, and an absent limit is reported as no value, not as a limit
    // of zero.
    EXPECT_EQ(catalogue.GetTransaction("t_both")->ClaimsLimit(), std::nullopt);
}

TEST_F(CatalogueTest, BundleAndCostValuesFollowTableOrderAndFindAnyObjectOfTheRow) {
    const auto& hero = catalogue.GetBundle("b_hero")->ProductPropertyValues();
    // The product rows come out in table order, hero before coin, with the b_gems row between them
    // skipped.
    EXPECT_EQ(WalletTest::Dump(hero.GetValues(nullptr, nullptr)), "hero.level=1 coin.amount=5");
    EXPECT_EQ(&catalogue.GetBundle("b_hero")->ProductPropertyValues(), &hero) << "built once";

    // Objects built separately for the same rows find the stored values.
    ProductPtr coin = catalogue.Products()[0];
    PropertyPtr amount = catalogue.GetAmountProperty();
    // The two coin objects are different, yet the lookup below finds the value, because entities
    // are matched by class and name and not by address.
    ASSERT_NE(hero.Products()[1], coin) << "the bundle built its own product objects";
    ASSERT_NE(hero.GetValue(coin, amount), nullptr);
    EXPECT_EQ(hero.GetValue(coin, amount)->Value(), 5);

    // The pointer made by the cast is gone after this statement. The reference stays usable
    // because the catalogue keeps the transaction, and the transaction keeps the cost it derived.
    const auto& cost =
        std::dynamic_pointer_cast<const IProductCost>(catalogue.GetTransaction("t_coins")->Cost())
            ->ProductPropertyValues();
    EXPECT_EQ(WalletTest::Dump(cost.GetValues(nullptr, nullptr)), "coin.amount=30");
    EXPECT_EQ(coin->Type(), "currency");
    EXPECT_EQ(coin->AnalyticsTag(), "soft");
    EXPECT_EQ(coin->ExternalId(), std::nullopt);
}

TEST_F(CatalogueTest, InAppPurchasesReadTheirTypeAndPrices) {
    struct Case {
        const char* name;
        InAppPurchaseType type;
        double usd;
        double eur;
    };
    // The prices are float literals on purpose: the amounts come from float values widened to
    // double, and 0.99f widened is not equal to the double 0.99, which an exact comparison would
    // notice.
    const Case cases[] = {
        {"com.gems", InAppPurchaseType::Consumable, 0.99f, 1.09f},
        {"com.capital", InAppPurchaseType::Unknown, 0.99f, 1.09f},  // type texts are case-sensitive
        {"com.nc", InAppPurchaseType::NonConsumable, 0.0, 2.29f},   // no "USD" row
        {"com.sub", InAppPurchaseType::Subscription, 0.0, 0.0},     // no price tier
        {"com.none", InAppPurchaseType::Unknown, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InAppPurchasePtr inApp = catalogue.GetInAppPurchase(std::string(c.name));
        ASSERT_NE(inApp, nullptr);
        EXPECT_EQ(inApp->Type(), c.type);
        // The amount without a currency is the USD one; a missing row or a missing tier gives 0
        // and not an error.
        EXPECT_EQ(inApp->GetAmount(), c.usd);
        EXPECT_EQ(inApp->GetAmountForCurrency("EUR"), c.eur);
        EXPECT_EQ(inApp->GetAmountForCurrency("JPY"), 0.0);
    }
    BundlePtr bundle = catalogue.GetInAppPurchase("com.gems")->DefaultBundle();
    EXPECT_EQ(bundle->Name(), "b_gems");
    EXPECT_EQ(WalletTest::Dump(bundle->ProductPropertyValues().GetValues(nullptr, nullptr)),
              "gem.amount=100");
}

TEST_F(CatalogueTest, AReferenceToAMissingRowFailsWhenFirstFollowedAndEveryTime) {
    // No transaction uses this cost, so the entity is built by hand from its row. Building it
    // succeeds; only asking for the purchase fails.
    auto lostIap = std::make_shared<ConfigurationInAppPurchaseCost>(
        ConfigurationService::Get<Costs>()->At("c_lost_iap"));
    // Each entry follows one broken reference. The entity holding it can be fetched without
    // trouble, so the exception comes from the last call.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"bundle values", [&] { (void)catalogue.GetBundle("b_ghost")->ProductPropertyValues(); }},
        {"transaction bundle", [&] { (void)catalogue.GetTransaction("t_ghost_bundle")->Bundle(); }},
        {"transaction cost", [&] { (void)catalogue.GetTransaction("t_ghost_cost")->Cost(); }},
        {"default bundle", [&] { (void)catalogue.GetInAppPurchase("com.none")->DefaultBundle(); }},
        {"cost's in-app purchase", [&] { (void)lostIap->InAppPurchase(); }},
    };
    for (const auto& [name, follow] : cases) {
        SCOPED_TRACE(name);
        // The second attempt shows that a failed lookup leaves no half-built or null result behind
        // that a later call would return.
        EXPECT_THROW(follow(), KeyNotFoundException);
        EXPECT_THROW(follow(), KeyNotFoundException) << "a failure keeps nothing";
    }
    // The rest of the entity still works.
    EXPECT_EQ(catalogue.GetTransaction("t_ghost_bundle")->Cost()->Name(), "c_coins");
}

TEST_F(CatalogueTest, LookupsCacheUntilAFullFetchReplacesTheObjects) {
    ProductPtr first = catalogue.GetProduct("coin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(catalogue.GetProduct("coin"), first) << "the same object before a full fetch";

    // Fetching all the rows fills the map with new objects, so pointers handed out earlier stay
    // usable but are no longer the ones the catalogue returns.
    std::vector<ProductPtr> all = catalogue.Products();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Name(), "coin");
    EXPECT_EQ(all[2]->Name(), "hero");
    ProductPtr second = catalogue.GetProduct("coin");
    EXPECT_NE(second, first) << "the full fetch wrapped every row anew";
    // Old and new objects stand for the same row: they are equal and share a hash code, so code
    // that keys on entities does not notice the exchange.
    EXPECT_TRUE(SameEntity(second, first));
    EXPECT_EQ(second->GetHashCode(), first->GetHashCode());

    // An unknown name and no name at all both give null; a direct lookup does not throw, unlike
    // following a reference to a missing row.
    EXPECT_EQ(catalogue.GetProduct("ghost"), nullptr);
    EXPECT_EQ(catalogue.GetProduct(std::nullopt), nullptr);
    EXPECT_EQ(catalogue.Bundles().size(), 3u);
    EXPECT_EQ(catalogue.InAppPurchases().size(), 5u);
    EXPECT_EQ(catalogue.Properties().size(), 3u);
}

TEST_F(CatalogueTest, AfterAFullFetchAMissingNameDoesNotReadTheTable) {
    // This full fetch covers transactions only, which is why the product lookup at the end still
    // has to read a table.
    ASSERT_EQ(catalogue.Transactions().size(), 7u);
    // Without a loader any table read throws.
    ConfigurationService::Setup(nullptr);
    // With the whole table fetched, a name that is not in the map is known to be absent, so the
    // answer comes without a read.
    EXPECT_EQ(catalogue.GetTransaction("t_missing"), nullptr);
    EXPECT_EQ(catalogue.GetTransaction("t_iap")->Name(), "t_iap");
    // Products were never fetched, so this lookup goes to the configuration and fails without a
    // loader.
    EXPECT_THROW((void)catalogue.GetProduct("coin"), Platform::NullReferenceException);
}

TEST_F(CatalogueTest, ARefreshRebuildsProductsBundlesAndTransactionsOnly) {
    // Every kind of entity is looked up before the refresh, so that the pointers afterwards show
    // which kinds were rebuilt.
    ProductPtr product = catalogue.GetProduct("coin");
    BundlePtr bundle = catalogue.GetBundle("b_gems");
    TransactionPtr transaction = catalogue.GetTransaction("t_iap");
    InAppPurchasePtr inApp = catalogue.GetInAppPurchase("com.gems");
    PropertyPtr property = catalogue.GetProperty("level");
    PropertyPtr amount = catalogue.GetAmountProperty();
    (void)catalogue.Products();

    ConfigurationService::ClearEntireCache();  // the catalogue's plugin refreshes it

    EXPECT_NE(catalogue.GetProduct("coin"), product);
    EXPECT_TRUE(SameEntity(catalogue.GetProduct("coin"), product));
    EXPECT_NE(catalogue.GetBundle("b_gems"), bundle);
    EXPECT_NE(catalogue.GetTransaction("t_iap"), transaction);
    // In-app purchases and properties survive the refresh as the same objects, so their identity
    // must not change here.
    EXPECT_EQ(catalogue.GetInAppPurchase("com.gems"), inApp);
    EXPECT_EQ(catalogue.GetProperty("level"), property);
    EXPECT_EQ(catalogue.GetAmountProperty(), amount);
    // Entities built before keep their rows and what they derived.
    EXPECT_EQ(inApp->DefaultBundle()->ProductPropertyValues().GetValues(nullptr, nullptr).size(), 1u);
}

TEST_F(CatalogueTest, ThePluginComesWithFirstUseAndGoesWithTheCatalogue) {
    // The fixture's own catalogue has not been used yet and so has no plugin in this count.
    const std::size_t before = ConfigurationService::Plugins().size();
    {
        ConfigurationQbxDataModelEntityProvider local;
        EXPECT_EQ(ConfigurationService::Plugins().size(), before);
        (void)local.GetProduct("coin");
        (void)local.Products();
        // Two uses have added one plugin, not two.
        EXPECT_EQ(ConfigurationService::Plugins().size(), before + 1);
    }
    // Leaving the block destroyed the local catalogue, which takes its plugin out of the list; a
    // plugin left behind would be called by the clearing below.
    EXPECT_EQ(ConfigurationService::Plugins().size(), before);
    ConfigurationService::ClearEntireCache();  // reaches no dead catalogue
}

TEST_F(CatalogueTest, EntitiesAreEqualByNameAndClass) {
    // Product and property have the same name here, so only their classes can tell them apart.
    ProductPtr coinProduct = catalogue.GetProduct("coin");
    PropertyPtr coinProperty = catalogue.GetProperty("coin");
    ASSERT_NE(coinProperty, nullptr);
    EXPECT_FALSE(SameEntity(coinProduct, coinProperty));
    EXPECT_FALSE(coinProduct->Equals(coinProperty.get()));
    // Comparing with null answers false instead of dereferencing it.
    EXPECT_FALSE(coinProduct->Equals(nullptr));
    EXPECT_FALSE(SameEntity(coinProduct, ProductPtr()));
    EXPECT_TRUE(SameEntity(ProductPtr(), PropertyPtr())) << "two absent entities are equal";
    // A different class of product with the same name is another entity.
    EXPECT_FALSE(SameEntity(coinProduct, WalletTest::ProductNamed("coin")));
    // Entities without a row follow the same rule: an empty bundle equals another empty bundle but
    // not an empty cost.
    EXPECT_FALSE(SameEntity(std::make_shared<ConfigurationEmptyBundle>(),
                            std::make_shared<ConfigurationEmptyProductCost>()));
    EXPECT_TRUE(SameEntity(std::make_shared<ConfigurationEmptyBundle>(),
                           std::make_shared<ConfigurationEmptyBundle>()));
}

TEST_F(CatalogueTest, TheAmountPropertyIsLookedUpUntilFound) {
    // Replaces the fixture's table before the catalogue first reads it, so the first lookup finds
    // no "amount".
    Write("properties", R"([{"name": "level"}])");
    EXPECT_EQ(catalogue.GetAmountProperty(), nullptr);
    Write("properties", R"([{"name": "level"}, {"name": "amount"}])");
    // Without this the table already read would go on being used and the new row would not be
    // seen.
    ConfigurationService::ClearEntireCache();
    // The refresh keeps the property map, which never saw "amount".
    PropertyPtr amount = catalogue.GetAmountProperty();
    // The null result from before was not remembered as final; the lookup went to the table again
    // and found the row.
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Name(), "amount");
}
