#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/config/ComposedPrimaryKey.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FieldInfo.h"
#include "core/config/ForeignKeyValue.h"
#include "core/config/Table.h"
#include "core/config/TableSchemaAttribute.h"
#include "core/config/ValueConvertor.h"
#include "core/util/Json.h"
#include "platform/util/Exceptions.h"

// The wallet's twelve configuration tables: table name "qbx." + name, data
// file "table_qbx." + name (".json"), schema version "0.6.0". Each row class
// holds its columns as private fields named like the data's columns, read
// through PascalCase accessors; a reference column also has a `...Ref()`
// accessor, a ForeignKeyValue that the table's PostProcessData creates from
// the key column and that resolves the target row on first use (a missing
// row fails then, with the configuration service's KeyNotFoundException).
//
// Rows are shared objects owned by their table while it is cached; a row a
// reader holds stays valid, and so do the rows its references resolved.
// RegisterQbxTables brings the tables to the configuration service.
namespace Orvex::Qbx {

using Text = Configuration::Text;

// The schema version every wallet table declares.
inline constexpr const char* QbxTableSchemaVersion = "0.6.0";

// Registers the twelve wallet tables with the configuration service's table
// registry (products first). Idempotent; call it beside the game's own
// registration, before the first preload.
void RegisterQbxTables();

// The wallet table T from the configuration service's synchronous read;
// Platform::InvalidOperationException when it cannot be read now (see
// ConfigurationService::Get); a failed load raises its own error.
template <class T>
[[nodiscard]] std::shared_ptr<T> RequireQbxTable() {
    std::shared_ptr<T> table = Configuration::ConfigurationService::Get<T>();
    if (table == nullptr) {
        throw Platform::InvalidOperationException("The configuration table " + T::Schema().TableName +
                                                  " cannot be read now.");
    }
    return table;
}

namespace Internal {
template <class Target>
using TextRef = Configuration::ForeignKeyValue<typename Target::EntityType, Target, Text>;
}  // namespace Internal

// ---- tables -------------------------------------------------------------------
// Declared before the rows, whose references name them.

class Product;
class Propertie;
class Bundle;
class BundleProduct;
class Cost;
class ProductsCost;
class Inapp;
class InappCost;
class InappPriceTier;
class InappPriceTierLocale;
class Transaction;
class Setting;

// A table keyed by its rows' name column.
template <class Row>
class QbxNamedTable : public Configuration::Table<std::string, Row> {
public:
    // The row's name; Platform::ArgumentNullException when it has none.
    [[nodiscard]] std::string GetPrimaryKey(const Row& row) const override {
        return Configuration::Table<std::string, Row>::RequireKey(row.Name());
    }
};

class Products final : public QbxNamedTable<Product> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
};

class Properties final : public QbxNamedTable<Propertie> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
};

class Bundles final : public QbxNamedTable<Bundle> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
};

class Costs final : public QbxNamedTable<Cost> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
};

class Inapps final : public QbxNamedTable<Inapp> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    void PostProcessData() override;
};

class InappPriceTiers final : public QbxNamedTable<InappPriceTier> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
};

class Transactions final : public QbxNamedTable<Transaction> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    void PostProcessData() override;
};

class Settings final : public QbxNamedTable<Setting> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    void PostProcessData() override;
};

// Keyed by cost_name alone.
class InappCosts final : public Configuration::Table<std::string, InappCost> {
public:
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] std::string GetPrimaryKey(const InappCost& row) const override;
    void PostProcessData() override;
};

struct BundleProductsKey : Configuration::ComposedPrimaryKey<Text, Text, Text> {
    using ComposedPrimaryKey::ComposedPrimaryKey;
    [[nodiscard]] const Text& BundleName() const noexcept { return Key1(); }
    [[nodiscard]] const Text& ProductName() const noexcept { return Key2(); }
    [[nodiscard]] const Text& PropertyName() const noexcept { return Key3(); }
};

// Keyed by (bundle_name, product_name, property_name).
class BundleProducts final : public Configuration::Table<BundleProductsKey, BundleProduct> {
public:
    using Key = BundleProductsKey;
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] Key GetPrimaryKey(const BundleProduct& row) const override;
    // From the entries "bundle_name", "product_name" and "property_name";
    // Platform::ArgumentException when one is missing.
    [[nodiscard]] std::any ParsePrimaryKey(const Core::Json::Map& keyDict) const override;
    void PostProcessData() override;
};

struct ProductsCostsKey : Configuration::ComposedPrimaryKey<Text, Text, Text> {
    using ComposedPrimaryKey::ComposedPrimaryKey;
    [[nodiscard]] const Text& CostName() const noexcept { return Key1(); }
    [[nodiscard]] const Text& ProductName() const noexcept { return Key2(); }
    [[nodiscard]] const Text& PropertyName() const noexcept { return Key3(); }
};

// Keyed by (cost_name, product_name, property_name).
class ProductsCosts final : public Configuration::Table<ProductsCostsKey, ProductsCost> {
public:
    using Key = ProductsCostsKey;
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] Key GetPrimaryKey(const ProductsCost& row) const override;
    // From the entries "cost_name", "product_name" and "property_name".
    [[nodiscard]] std::any ParsePrimaryKey(const Core::Json::Map& keyDict) const override;
    void PostProcessData() override;
};

struct InappPriceTierLocalesKey : Configuration::ComposedPrimaryKey<Text, Text> {
    using ComposedPrimaryKey::ComposedPrimaryKey;
    [[nodiscard]] const Text& InappPriceTierName() const noexcept { return Key1(); }
    [[nodiscard]] const Text& CurrencyCode() const noexcept { return Key2(); }
};

// Keyed by (inapp_price_tier_name, currency_code).
class InappPriceTierLocales final
    : public Configuration::Table<InappPriceTierLocalesKey, InappPriceTierLocale> {
public:
    using Key = InappPriceTierLocalesKey;
    [[nodiscard]] static Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] Key GetPrimaryKey(const InappPriceTierLocale& row) const override;
    // From the entries "inapp_price_tier_name" and "currency_code".
    [[nodiscard]] std::any ParsePrimaryKey(const Core::Json::Map& keyDict) const override;
    void PostProcessData() override;
};

// ---- rows ---------------------------------------------------------------------

// A product: currency, character, equipment piece, card pack...
class Product {
    friend class Products;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    // A free product type such as "character"; not interpreted by the client.
    [[nodiscard]] const Text& Type() const noexcept { return type; }
    [[nodiscard]] const Text& ExternalProductIdentifier() const noexcept {
        return external_product_identifier;
    }
    [[nodiscard]] const Text& AnalyticsTag() const noexcept { return analytics_tag; }
    [[nodiscard]] std::int32_t ValueInUnits() const noexcept { return value_in_units; }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
    Text type;
    Text external_product_identifier;
    Text analytics_tag;
    std::int32_t value_in_units = 0;
};

class Propertie {
    friend class Properties;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
};

class Bundle {
    friend class Bundles;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
};

// One product-property value a bundle gives.
class BundleProduct {
    friend class BundleProducts;

public:
    [[nodiscard]] const Text& BundleName() const noexcept { return bundle_name; }
    [[nodiscard]] const Text& ProductName() const noexcept { return product_name; }
    [[nodiscard]] const Text& PropertyName() const noexcept { return property_name; }
    [[nodiscard]] std::int32_t Value() const noexcept { return value; }
    [[nodiscard]] const Internal::TextRef<Bundles>& BundleNameRef() const noexcept {
        return bundlenameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Products>& ProductNameRef() const noexcept {
        return productnameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Properties>& PropertyNameRef() const noexcept {
        return propertynameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text bundle_name;
    Text product_name;
    Text property_name;
    std::int32_t value = 0;
    Internal::TextRef<Bundles> bundlenameref_foreignKey;
    Internal::TextRef<Products> productnameref_foreignKey;
    Internal::TextRef<Properties> propertynameref_foreignKey;
};

class Cost {
    friend class Costs;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
};

// One product-property value a cost takes.
class ProductsCost {
    friend class ProductsCosts;

public:
    [[nodiscard]] const Text& CostName() const noexcept { return cost_name; }
    [[nodiscard]] const Text& ProductName() const noexcept { return product_name; }
    [[nodiscard]] const Text& PropertyName() const noexcept { return property_name; }
    [[nodiscard]] std::int32_t Value() const noexcept { return value; }
    [[nodiscard]] const Internal::TextRef<Costs>& CostNameRef() const noexcept {
        return costnameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Products>& ProductNameRef() const noexcept {
        return productnameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Properties>& PropertyNameRef() const noexcept {
        return propertynameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text cost_name;
    Text product_name;
    Text property_name;
    std::int32_t value = 0;
    Internal::TextRef<Costs> costnameref_foreignKey;
    Internal::TextRef<Products> productnameref_foreignKey;
    Internal::TextRef<Properties> propertynameref_foreignKey;
};

// A store product; its name is the store's product id.
class Inapp {
    friend class Inapps;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    // "consumable", "non-consumable" or "subscription".
    [[nodiscard]] const Text& Type() const noexcept { return type; }
    [[nodiscard]] const Text& DefaultBundle() const noexcept { return default_bundle; }
    [[nodiscard]] const Text& InappPriceTierName() const noexcept { return inapp_price_tier_name; }
    [[nodiscard]] const Internal::TextRef<Bundles>& DefaultBundleRef() const noexcept {
        return defaultbundleref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<InappPriceTiers>& InappPriceTierNameRef() const noexcept {
        return inapppricetiernameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
    Text type;
    Text default_bundle;
    Text inapp_price_tier_name;
    Internal::TextRef<Bundles> defaultbundleref_foreignKey;
    Internal::TextRef<InappPriceTiers> inapppricetiernameref_foreignKey;
};

// A cost paid by a store purchase. A cost names at most one.
class InappCost {
    friend class InappCosts;

public:
    [[nodiscard]] const Text& CostName() const noexcept { return cost_name; }
    [[nodiscard]] const Text& InappName() const noexcept { return inapp_name; }
    [[nodiscard]] const Internal::TextRef<Costs>& CostNameRef() const noexcept {
        return costnameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Inapps>& InappNameRef() const noexcept {
        return inappnameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text cost_name;
    Text inapp_name;
    Internal::TextRef<Costs> costnameref_foreignKey;
    Internal::TextRef<Inapps> inappnameref_foreignKey;
};

class InappPriceTier {
    friend class InappPriceTiers;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] std::int32_t ValueInUnits() const noexcept { return value_in_units; }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
    std::int32_t value_in_units = 0;
};

// The price of a tier in one currency.
class InappPriceTierLocale {
    friend class InappPriceTierLocales;

public:
    [[nodiscard]] const Text& InappPriceTierName() const noexcept { return inapp_price_tier_name; }
    // Such as "USD".
    [[nodiscard]] const Text& CurrencyCode() const noexcept { return currency_code; }
    [[nodiscard]] float Amount() const noexcept { return amount; }
    [[nodiscard]] const Internal::TextRef<InappPriceTiers>& InappPriceTierNameRef() const noexcept {
        return inapppricetiernameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text inapp_price_tier_name;
    Text currency_code;
    float amount = 0.0f;
    Internal::TextRef<InappPriceTiers> inapppricetiernameref_foreignKey;
};

// A named exchange of a bundle for a cost.
class Transaction {
    friend class Transactions;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] const Text& BundleName() const noexcept { return bundle_name; }
    [[nodiscard]] const Text& CostName() const noexcept { return cost_name; }
    [[nodiscard]] const Text& CostType() const noexcept { return cost_type; }
    [[nodiscard]] const Text& ConditionExpression() const noexcept { return condition_expression; }
    [[nodiscard]] const Text& BundleOverrideExpression() const noexcept { return bundle_override_expression; }
    [[nodiscard]] const Text& CostOverrideExpression() const noexcept { return cost_override_expression; }
    [[nodiscard]] const std::optional<std::int32_t>& ClaimsLimit() const noexcept { return claims_limit; }
    [[nodiscard]] const Text& AnalyticsTag() const noexcept { return analytics_tag; }
    [[nodiscard]] const Internal::TextRef<Bundles>& BundleNameRef() const noexcept {
        return bundlenameref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Costs>& CostNameRef() const noexcept {
        return costnameref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
    Text bundle_name;
    Text cost_name;
    Text cost_type;
    Text condition_expression;
    Text bundle_override_expression;
    Text cost_override_expression;
    std::optional<std::int32_t> claims_limit;
    Text analytics_tag;
    Internal::TextRef<Bundles> bundlenameref_foreignKey;
    Internal::TextRef<Costs> costnameref_foreignKey;
};

class Setting {
    friend class Settings;

public:
    [[nodiscard]] const Text& Name() const noexcept { return name; }
    [[nodiscard]] const Text& StartingWallet() const noexcept { return starting_wallet; }
    [[nodiscard]] const Text& EnsureWallet() const noexcept { return ensure_wallet; }
    [[nodiscard]] const Internal::TextRef<Bundles>& StartingWalletRef() const noexcept {
        return startingwalletref_foreignKey;
    }
    [[nodiscard]] const Internal::TextRef<Bundles>& EnsureWalletRef() const noexcept {
        return ensurewalletref_foreignKey;
    }
    [[nodiscard]] static const Configuration::EntityFields& Fields();

private:
    Text name;
    Text starting_wallet;
    Text ensure_wallet;
    Internal::TextRef<Bundles> startingwalletref_foreignKey;
    Internal::TextRef<Bundles> ensurewalletref_foreignKey;
};

}  // namespace Orvex::Qbx
