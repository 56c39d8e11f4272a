/*
 * Checks that the content shipped with the programs holds together as a wallet catalogue. The
 * fixture registers the game's and the wallet's table types, installs the content directory and
 * reads it through a catalogue. One test follows the references of every transaction and in-app
 * purchase, since a missing row shows up only when it is followed; the other looks for an upgrade
 * transaction for each level of each item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config/ConfigurationService.h"
#include "support/CoreFixture.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxTables.h"

using namespace Orvex::Qbx;
using Orvex::Configuration::ConfigurationService;

namespace {

// The programs' content: the game's tables and the wallet's, preloaded.
class BundledWalletContentTest : public CorvaTest::CoreTest {
protected:
    BundledWalletContentTest() {
        // Both sets of table types are registered before the content that fills them is installed.
        Corvalis::Configuration::GameContent::RegisterTypes();
        RegisterQbxTables();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    }
    // The configuration is removed while the fixture is still whole, and only then does the base
    // class tear down what it set up.
    void TearDown() override {
        ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }

    ConfigurationQbxDataModelEntityProvider catalogue;
};

}  // namespace

TEST_F(BundledWalletContentTest, EveryTransactionAndInAppPurchaseBuilds) {
    Platform::Task<void> preload = ConfigurationService::PreloadAllAsync();
    // Waiting only finishes the task; GetResult is what throws again if loading failed. The log
    // must stay empty too, so a problem that was merely logged also fails the test.
    preload.Wait();
    ASSERT_NO_THROW(preload.GetResult());
    EXPECT_TRUE(log.Records().empty());

    const auto transactions = catalogue.Transactions();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(transactions.empty());
    for (const TransactionPtr& transaction : transactions) {
        SCOPED_TRACE(transaction->Name());
        // The values are built on first use, so this call is what looks up each product and
        // property the bundle names.
        ASSERT_NO_THROW((void)transaction->Bundle()->ProductPropertyValues());
        CostPtr cost = transaction->Cost();
        ASSERT_NE(cost, nullptr);
        // A cost is paid either in products or through a store purchase. One that is neither fails
        // at the second cast.
        if (const auto* productCost = dynamic_cast<const IProductCost*>(cost.get())) {
            ASSERT_NO_THROW((void)productCost->ProductPropertyValues());
        } else {
            const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get());
            ASSERT_NE(inAppCost, nullptr);
            ASSERT_NE(inAppCost->InAppPurchase(), nullptr);
            ASSERT_NO_THROW((void)inAppCost->InAppPurchase()->DefaultBundle()->ProductPropertyValues());
        }
    }
    const auto inApps = catalogue.InAppPurchases();
    ASSERT_FALSE(inApps.empty());
    for (const InAppPurchasePtr& inApp : inApps) {
        SCOPED_TRACE(inApp->Name());
        EXPECT_NE(inApp->Type(), InAppPurchaseType::Unknown);
        // This amount is read from the tier's "USD" row and is 0 without one, so the check demands
        // a dollar price for every purchase.
        EXPECT_GT(inApp->GetAmount(), 0.0);
        ASSERT_NO_THROW((void)inApp->DefaultBundle()->ProductPropertyValues());
        // Two null arguments mean no filter, so the default bundle must give at least one value of
        // any kind.
        EXPECT_FALSE(inApp->DefaultBundle()->ProductPropertyValues().GetValues(nullptr, nullptr).empty());
    }
    EXPECT_NE(catalogue.GetAmountProperty(), nullptr);
}

TEST_F(BundledWalletContentTest, EveryItemHasAnUpgradeTransactionUpToItsMaximumLevel) {
    using namespace Corvalis::Configuration;
    auto maxLevels = ConfigurationService::Get<CharactersMaxUpgradeLevels>();
    std::vector<Text> products;
    for (const auto& entry : *ConfigurationService::Get<CharacterInfo>())
        products.push_back(entry.Row->ProductName());
    for (const auto& entry : *ConfigurationService::Get<EquipmentsInfo>())
        products.push_back(entry.Row->ProductName());
    ASSERT_FALSE(products.empty());
    // Characters and equipment go through the same checks, and an item without a row of maximum
    // levels fails before its levels are walked.
    for (const Text& product : products) {
        SCOPED_TRACE(*product);
        ASSERT_NE(catalogue.GetProduct(product), nullptr);
        const auto maxLevel = maxLevels->Find(*product);
        ASSERT_NE(maxLevel, nullptr);
        ASSERT_GT(maxLevel->MaxUpgradeLevel(), 0);
        // The names count from 1 up to and including the maximum: an item with a maximum of 3
        // needs the names ending in _1, _2 and _3.
        for (int level = 1; level <= maxLevel->MaxUpgradeLevel(); ++level) {
            const std::string name = *product + "_upgrade_level_" + std::to_string(level);
            TransactionPtr upgrade = catalogue.GetTransaction(name);
            ASSERT_NE(upgrade, nullptr) << name;
            // The upgrade raises the item's level by one.
            const auto& gives = upgrade->Bundle()->ProductPropertyValues();
            const auto raised = gives.GetValue(catalogue.GetProduct(product), catalogue.GetProperty("level"));
            ASSERT_NE(raised, nullptr) << name;
            EXPECT_EQ(raised->Value(), 1);
        }
    }
}
