/*
 * Gives wallet tests their common ground: products, properties and values made from names alone, a
 * text form of value collections for assertions, and a fixture with a temporary configuration
 * folder. The helpers need no configuration, while the fixture's constructor registers the tables,
 * fills the folder and installs the loader. A derived fixture therefore adds its rows afterwards,
 * from its own constructor or from a test body, and TearDown uninstalls the loader again.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "support/CoreFixture.h"
#include "tables/GameContent.h"
#include "wallet/ConfigurationEntities.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/QbxTables.h"

namespace WalletTest {

// Products and properties by name, without configuration: one object per
// name, so tests can also build a second object for a name and compare.
class FakeProduct final : public Orvex::Qbx::ConfigurationBaseEntity, public Orvex::Qbx::IProduct {
public:
    explicit FakeProduct(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    // One default-constructed text answers for all three attributes. The references point into
    // this object, so they last only as long as it does.
    [[nodiscard]] const Orvex::Qbx::Text& Type() const override { return none_; }
    [[nodiscard]] const Orvex::Qbx::Text& ExternalId() const override { return none_; }
    [[nodiscard]] const Orvex::Qbx::Text& AnalyticsTag() const override { return none_; }

private:
    std::string name_;
    Orvex::Qbx::Text none_;
};

class FakeProperty final : public Orvex::Qbx::ConfigurationBaseEntity, public Orvex::Qbx::IProperty {
public:
    explicit FakeProperty(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

// Each call allocates a new object: two calls with "coin" give different pointers with equal
// names.
inline Orvex::Qbx::ProductPtr ProductNamed(const std::string& name) {
    return std::make_shared<FakeProduct>(name);
}
inline Orvex::Qbx::PropertyPtr PropertyNamed(const std::string& name) {
    return std::make_shared<FakeProperty>(name);
}
inline Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue> ValueOf(const std::string& product,
                                                                       const std::string& property,
                                                                       std::int64_t value) {
    return std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(ProductNamed(product),
                                                                     PropertyNamed(property), value);
}

// "coin.amount=5 gem.level=1": values in order.
template <class T>
std::string Dump(const Orvex::Qbx::ValueCollection<T>& values) {
    std::string text;
    for (const auto& value : values) {
        // The space goes in only between values, so an empty collection gives an empty string and
        // no result ends in a blank.
        if (!text.empty()) text += ' ';
        text +=
            value->Product()->Name() + "." + value->Property()->Name() + "=" + std::to_string(value->Value());
        // Settled at compile time, so other value types need no FromValue or DeltaValue. A change
        // to 5 that reports 3 and 2 reads "coin.amount=5 (from 3, delta 2)".
        if constexpr (std::is_same_v<T, Orvex::Qbx::IProductPropertyValueChange>) {
            text += " (from " + std::to_string(value->FromValue()) + ", delta " +
                    std::to_string(value->DeltaValue()) + ")";
        }
    }
    return text;
}

// An engine with the wallet tables registered and a configuration loader
// over a temporary content root whose twelve wallet tables are empty until
// a test writes them.
class WalletTablesTest : public CorvaTest::CoreTest {
protected:
    WalletTablesTest() {
        Orvex::Qbx::RegisterQbxTables();
        // The folder must exist before the first Write, because an output stream creates files but
        // not directories.
        std::filesystem::create_directories(Tables());
        for (const char* name :
             {"products", "properties", "bundles", "bundle_products", "costs", "products_costs", "inapps",
              "inapp_costs", "inapp_price_tiers", "inapp_price_tier_locales", "transactions", "settings"}) {
            Write(name, "[]");
        }
        Corvalis::Configuration::GameContent::InstallConfiguration(Root());
    }
    void TearDown() override {
        // Setup is static, so without this reset the loader would stay installed after the test
        // that owns the folder.
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }

    [[nodiscard]] std::filesystem::path Root() const { return dataDir.Path() / "content"; }
    [[nodiscard]] std::filesystem::path Tables() const {
        return Root() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder;
    }
    // Replaces the wallet table "qbx.<name>" with `json`.
    void Write(const std::string& name, const std::string& json) const {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // Write returns. "products" goes to table_qbx.products.json.
        std::ofstream(Tables() / ("table_qbx." + name + ".json"), std::ios::binary | std::ios::trunc) << json;
    }
};

}  // namespace WalletTest
