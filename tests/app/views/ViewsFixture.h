#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TablesFixture.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxResults.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"

namespace ViewsTest {

using Orvex::Qbx::IProductPropertyValue;
using Orvex::Qbx::IProductPropertyValueChange;
using Orvex::Qbx::QbxUpdate;
using Orvex::Qbx::ValueCollection;

// The bundled tables over a temporary root, the product table gaining a
// reward token ("event_token", type "token") and a pack card ("card_of_pack",
// type "gacha_card"); the wallet facade over that catalogue and a wallet
// mirror, both installed.
class ViewsTest : public TablesTest::TablesTest {
protected:
    ViewsTest() {
        Orvex::Qbx::RegisterQbxTables();
        const std::filesystem::path products = Tables() / "table_qbx.products.json";
        std::string text{std::istreambuf_iterator<char>(std::ifstream(products, std::ios::binary).rdbuf()),
                         {}};
        text.insert(
            text.rfind(']'),
            ",{\"name\": \"event_token\", \"type\": \"token\", \"external_product_identifier\": null, "
            "\"analytics_tag\": \"event_token\", \"value_in_units\": 0}"
            ",{\"name\": \"card_of_pack\", \"type\": \"gacha_card\", \"external_product_identifier\": "
            "null, \"analytics_tag\": \"card_of_pack\", \"value_in_units\": 0}\n");
        Write("table_qbx.products.json", text);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&wallet);
    }
    void TearDown() override {
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    [[nodiscard]] Orvex::Qbx::ProductPtr Product(const std::string& name) {
        auto product = catalogue.GetProduct(name);
        EXPECT_NE(product, nullptr) << name;
        return product;
    }
    // The "amount" change of a product from `from` to `to`.
    [[nodiscard]] Orvex::Qbx::ValuePtr<IProductPropertyValueChange> Change(const std::string& product,
                                                                           std::int64_t from,
                                                                           std::int64_t to) {
        return std::make_shared<Orvex::Qbx::DefaultProductPropertyValueChange>(
            Product(product), catalogue.GetProperty("amount"), from, to);
    }
    // An update of those changes, in that order (a server push: no transaction).
    [[nodiscard]] static QbxUpdate Update(
        const std::vector<Orvex::Qbx::ValuePtr<IProductPropertyValueChange>>& changes) {
        auto container = std::make_shared<Orvex::Qbx::ChangeContainer>();
        for (const auto& change : changes) container->SetValue(change);
        return QbxUpdate(nullptr, std::nullopt, std::move(container), std::nullopt);
    }
    // "amount" values of (product, value) pairs, in order.
    [[nodiscard]] ValueCollection<IProductPropertyValue> Values(
        const std::vector<std::pair<std::string, std::int64_t>>& values) {
        std::vector<Orvex::Qbx::ValuePtr<IProductPropertyValue>> list;
        for (const auto& [product, value] : values) {
            list.push_back(std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(
                Product(product), catalogue.GetProperty("amount"), value));
        }
        return ValueCollection<IProductPropertyValue>::Of(list);
    }
    // Writes the wallet's "amount" values (raising its change event when they change).
    void Hold(const std::vector<std::pair<std::string, std::int64_t>>& values) {
        const auto collection = Values(values);
        std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> changes;
        ASSERT_TRUE(wallet.Update(&collection, changes));
    }

    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
};

}  // namespace ViewsTest
