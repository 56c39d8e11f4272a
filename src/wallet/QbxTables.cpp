/*
 * Describes the wallet's catalogue tables to the configuration system: their names and row types,
 * how rows are keyed, how rows link to each other and which columns a row has. Registration makes
 * the tables known. Rows carry links as text names, and PostProcessData turns those names into the
 * reference fields, so the references are derived data and are only as current as its last run.
 * Tables whose rows name no other table have no such step here. The field lists pair each member
 * with its column name, and the same names appear again in the key parsers.
 */
#include "wallet/QbxTables.h"

#include <typeinfo>

#include "core/config/TableRuntimeInfo.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Qbx {

namespace {

namespace Cfg = ::Orvex::Configuration;

// Derives both names from one short name: "products" gives "qbx.products" and
// "table_qbx.products". Every schema in this namespace shares QbxTableSchemaVersion, so changing
// that constant changes the version of all of them at once. `rowType` must be the row type of the
// table that asks, as nothing here compares the two.
Cfg::TableSchemaAttribute QbxSchema(const char* name, const std::type_info& rowType) {
    return Cfg::TableSchemaAttribute(std::string("qbx.") + name, rowType, std::string("table_qbx.") + name,
                                     QbxTableSchemaVersion,
                                     Cfg::TableSchemaAttribute::DataSourceType::Legacy);
}

// One text part of a composite key, from the key object's entry `column`.
Text KeyPart(const Core::Json::Map& keyDict, const char* column, const char* tableName) {
    const Core::Json::Value* value = keyDict.Find(column);
    // A missing column is an error, not an empty part: an incomplete key could otherwise be taken
    // for a different row's key. The message names both the table and the column.
    if (value == nullptr) {
        throw Platform::ArgumentException(std::string("A key of ") + tableName + " needs the column " +
                                          column + ".");
    }
    // The stored JSON value goes through the configuration system's own Text convertor instead of
    // being read as a string here.
    return Cfg::ValueConvertor::CreateConvertor<Text>().ConvertValue(*value);
}

template <auto Member>
Cfg::FieldInfo Column(const char* name) {
    // The member is a template argument, so a misspelt member fails to compile, while the column
    // name is plain text that the compiler can't check against it.
    return Cfg::Field<Member>(name);
}

template <auto Member>
Cfg::FieldInfo Reference(const char* name) {
    // The same pairing as Column, plus the ForeignKey mark that sets a reference field apart from
    // the columns holding data.
    return Cfg::Field<Member>(name, Cfg::FieldMarks::ForeignKey);
}

}  // namespace

// Each table comes after the tables its rows refer to, for example Inapps after Bundles and
// InappPriceTiers. A new table has to be added here as well as given a schema and a field list.
void RegisterQbxTables() {
    Cfg::ConfigurationUtils::RegisterTable<Products>();
    Cfg::ConfigurationUtils::RegisterTable<Properties>();
    Cfg::ConfigurationUtils::RegisterTable<Bundles>();
    Cfg::ConfigurationUtils::RegisterTable<BundleProducts>();
    Cfg::ConfigurationUtils::RegisterTable<Costs>();
    Cfg::ConfigurationUtils::RegisterTable<ProductsCosts>();
    Cfg::ConfigurationUtils::RegisterTable<InappPriceTiers>();
    Cfg::ConfigurationUtils::RegisterTable<InappPriceTierLocales>();
    Cfg::ConfigurationUtils::RegisterTable<Inapps>();
    Cfg::ConfigurationUtils::RegisterTable<InappCosts>();
    Cfg::ConfigurationUtils::RegisterTable<Transactions>();
    Cfg::ConfigurationUtils::RegisterTable<Settings>();
}

// ---- schemas and keys ---------------------------------------------------------------

Cfg::TableSchemaAttribute Products::Schema() { return QbxSchema("products", typeid(Product)); }
Cfg::TableSchemaAttribute Properties::Schema() { return QbxSchema("properties", typeid(Propertie)); }
Cfg::TableSchemaAttribute Bundles::Schema() { return QbxSchema("bundles", typeid(Bundle)); }
Cfg::TableSchemaAttribute Costs::Schema() { return QbxSchema("costs", typeid(Cost)); }
Cfg::TableSchemaAttribute Inapps::Schema() { return QbxSchema("inapps", typeid(Inapp)); }
Cfg::TableSchemaAttribute InappPriceTiers::Schema() {
    return QbxSchema("inapp_price_tiers", typeid(InappPriceTier));
}
Cfg::TableSchemaAttribute Transactions::Schema() { return QbxSchema("transactions", typeid(Transaction)); }
Cfg::TableSchemaAttribute Settings::Schema() { return QbxSchema("settings", typeid(Setting)); }
Cfg::TableSchemaAttribute InappCosts::Schema() { return QbxSchema("inapp_costs", typeid(InappCost)); }
Cfg::TableSchemaAttribute BundleProducts::Schema() {
    return QbxSchema("bundle_products", typeid(BundleProduct));
}
Cfg::TableSchemaAttribute ProductsCosts::Schema() {
    return QbxSchema("products_costs", typeid(ProductsCost));
}
Cfg::TableSchemaAttribute InappPriceTierLocales::Schema() {
    return QbxSchema("inapp_price_tier_locales", typeid(InappPriceTierLocale));
}

// The key is the cost's name alone, without inapp_name, so a cost identifies a single row and two
// rows for one cost would collide. The two tables below with a cost or bundle and its products use
// three-part keys instead.
std::string InappCosts::GetPrimaryKey(const InappCost& row) const { return RequireKey(row.cost_name); }

// All three parts are needed: a bundle may hold several products, and one product may have a value
// for more than one property. Rows ("starter", "gold", "amount") and ("starter", "gold", "level")
// are thus two entries.
BundleProducts::Key BundleProducts::GetPrimaryKey(const BundleProduct& row) const {
    return Key(row.bundle_name, row.product_name, row.property_name);
}
// Builds from a JSON key object the same key that GetPrimaryKey builds from a row. The parts must
// keep that order: all are Text, so swapping two would still compile and look-ups would miss. The
// std::any must hold exactly Key, because std::any_cast does not convert between types.
std::any BundleProducts::ParsePrimaryKey(const Core::Json::Map& keyDict) const {
    return std::any(Key(KeyPart(keyDict, "bundle_name", "qbx.bundle_products"),
                        KeyPart(keyDict, "product_name", "qbx.bundle_products"),
                        KeyPart(keyDict, "property_name", "qbx.bundle_products")));
}

// Has the shape of the bundle key with the cost in first place, so one cost can ask for several
// products, or for several properties of one product.
ProductsCosts::Key ProductsCosts::GetPrimaryKey(const ProductsCost& row) const {
    return Key(row.cost_name, row.product_name, row.property_name);
}
// If several columns are missing, C++ does not fix which argument is evaluated first, so the
// exception may name any one of them.
std::any ProductsCosts::ParsePrimaryKey(const Core::Json::Map& keyDict) const {
    return std::any(Key(KeyPart(keyDict, "cost_name", "qbx.products_costs"),
                        KeyPart(keyDict, "product_name", "qbx.products_costs"),
                        KeyPart(keyDict, "property_name", "qbx.products_costs")));
}

// One row per tier and currency: a tier with amounts in "USD" and "EUR" has two rows, and a second
// "USD" row for that tier would repeat a key.
InappPriceTierLocales::Key InappPriceTierLocales::GetPrimaryKey(const InappPriceTierLocale& row) const {
    return Key(row.inapp_price_tier_name, row.currency_code);
}
// Both parts are required, so a tier name alone can't address a row here.
std::any InappPriceTierLocales::ParsePrimaryKey(const Core::Json::Map& keyDict) const {
    return std::any(Key(KeyPart(keyDict, "inapp_price_tier_name", "qbx.inapp_price_tier_locales"),
                        KeyPart(keyDict, "currency_code", "qbx.inapp_price_tier_locales")));
}

// ---- references ------------------------------------------------------------------

void BundleProducts::PostProcessData() {
    // The lambda takes the row by non-const reference, since it writes the references into the
    // stored row. Each one comes from the text column beside it, so code that changes a name later
    // must also renew the reference.
    ForEachRow([](BundleProduct& row) {
        row.bundlenameref_foreignKey = Internal::TextRef<Bundles>(row.bundle_name);
        row.productnameref_foreignKey = Internal::TextRef<Products>(row.product_name);
        row.propertynameref_foreignKey = Internal::TextRef<Properties>(row.property_name);
    });
}

void ProductsCosts::PostProcessData() {
    // The template argument picks the table a name is looked for in. The columns are all text, so
    // naming the wrong table would compile and point the reference at the wrong kind of row.
    ForEachRow([](ProductsCost& row) {
        row.costnameref_foreignKey = Internal::TextRef<Costs>(row.cost_name);
        row.productnameref_foreignKey = Internal::TextRef<Products>(row.product_name);
        row.propertynameref_foreignKey = Internal::TextRef<Properties>(row.property_name);
    });
}

void Inapps::PostProcessData() {
    // An in-app product links to a bundle and to a price tier; the tier's amounts per currency are
    // in InappPriceTierLocales, which links back to the tier.
    ForEachRow([](Inapp& row) {
        row.defaultbundleref_foreignKey = Internal::TextRef<Bundles>(row.default_bundle);
        row.inapppricetiernameref_foreignKey = Internal::TextRef<InappPriceTiers>(row.inapp_price_tier_name);
    });
}

void InappCosts::PostProcessData() {
    // Joins the two sides: from a cost's name to the in-app product that pays it.
    ForEachRow([](InappCost& row) {
        row.costnameref_foreignKey = Internal::TextRef<Costs>(row.cost_name);
        row.inappnameref_foreignKey = Internal::TextRef<Inapps>(row.inapp_name);
    });
}

void InappPriceTierLocales::PostProcessData() {
    // Only the tier becomes a reference. The currency code stays plain text, as no table here
    // holds currencies.
    ForEachRow([](InappPriceTierLocale& row) {
        row.inapppricetiernameref_foreignKey = Internal::TextRef<InappPriceTiers>(row.inapp_price_tier_name);
    });
}

void Transactions::PostProcessData() {
    // Links what a transaction gives (its bundle) with what it takes (its cost). The expression
    // columns are left as they were loaded.
    ForEachRow([](Transaction& row) {
        row.bundlenameref_foreignKey = Internal::TextRef<Bundles>(row.bundle_name);
        row.costnameref_foreignKey = Internal::TextRef<Costs>(row.cost_name);
    });
}

void Settings::PostProcessData() {
    // Both wallet columns name bundles, so both references go to the same table, and a wallet's
    // contents are described by ordinary BundleProducts rows.
    ForEachRow([](Setting& row) {
        row.startingwalletref_foreignKey = Internal::TextRef<Bundles>(row.starting_wallet);
        row.ensurewalletref_foreignKey = Internal::TextRef<Bundles>(row.ensure_wallet);
    });
}

// ---- field lists -------------------------------------------------------------------

const Cfg::EntityFields& Product::Fields() {
    // A function-local static: built on the first call, with thread-safe initialisation, then
    // shared, so the returned reference stays valid for later callers. The other field lists work
    // the same way.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Product>({
        Column<&Product::name>("name"),
        Column<&Product::type>("type"),
        Column<&Product::external_product_identifier>("external_product_identifier"),
        Column<&Product::analytics_tag>("analytics_tag"),
        Column<&Product::value_in_units>("value_in_units"),
    });
    return fields;
}

const Cfg::EntityFields& Propertie::Fields() {
    static const Cfg::EntityFields fields =
        Cfg::EntityFields::Of<Propertie>({Column<&Propertie::name>("name")});
    return fields;
}

const Cfg::EntityFields& Bundle::Fields() {
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Bundle>({Column<&Bundle::name>("name")});
    return fields;
}

const Cfg::EntityFields& BundleProduct::Fields() {
    // The first three names are also the key columns spelt out in BundleProducts::ParsePrimaryKey;
    // rename one in both places, or key objects will be refused for a missing column.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<BundleProduct>({
        Column<&BundleProduct::bundle_name>("bundle_name"),
        Column<&BundleProduct::product_name>("product_name"),
        Column<&BundleProduct::property_name>("property_name"),
        Column<&BundleProduct::value>("value"),
        Reference<&BundleProduct::bundlenameref_foreignKey>("bundlenameref_foreignKey"),
        Reference<&BundleProduct::productnameref_foreignKey>("productnameref_foreignKey"),
        Reference<&BundleProduct::propertynameref_foreignKey>("propertynameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& Cost::Fields() {
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Cost>({Column<&Cost::name>("name")});
    return fields;
}

const Cfg::EntityFields& ProductsCost::Fields() {
    // These key columns are repeated in ProductsCosts::ParsePrimaryKey and must stay equal to the
    // names there.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<ProductsCost>({
        Column<&ProductsCost::cost_name>("cost_name"),
        Column<&ProductsCost::product_name>("product_name"),
        Column<&ProductsCost::property_name>("property_name"),
        Column<&ProductsCost::value>("value"),
        Reference<&ProductsCost::costnameref_foreignKey>("costnameref_foreignKey"),
        Reference<&ProductsCost::productnameref_foreignKey>("productnameref_foreignKey"),
        Reference<&ProductsCost::propertynameref_foreignKey>("propertynameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& Inapp::Fields() {
    // The reference names drop the underscores of their source columns: default_bundle is resolved
    // into defaultbundleref_foreignKey.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Inapp>({
        Column<&Inapp::name>("name"),
        Column<&Inapp::type>("type"),
        Column<&Inapp::default_bundle>("default_bundle"),
        Column<&Inapp::inapp_price_tier_name>("inapp_price_tier_name"),
        Reference<&Inapp::defaultbundleref_foreignKey>("defaultbundleref_foreignKey"),
        Reference<&Inapp::inapppricetiernameref_foreignKey>("inapppricetiernameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& InappCost::Fields() {
    // The row holds no amount of its own; it is purely a link, and the price is reached through
    // the in-app product's tier.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<InappCost>({
        Column<&InappCost::cost_name>("cost_name"),
        Column<&InappCost::inapp_name>("inapp_name"),
        Reference<&InappCost::costnameref_foreignKey>("costnameref_foreignKey"),
        Reference<&InappCost::inappnameref_foreignKey>("inappnameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& InappPriceTier::Fields() {
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<InappPriceTier>({
        Column<&InappPriceTier::name>("name"),
        Column<&InappPriceTier::value_in_units>("value_in_units"),
    });
    return fields;
}

const Cfg::EntityFields& InappPriceTierLocale::Fields() {
    // The tier name and currency code together form the key, so `amount` is the only column here
    // that is neither key nor reference.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<InappPriceTierLocale>({
        Column<&InappPriceTierLocale::inapp_price_tier_name>("inapp_price_tier_name"),
        Column<&InappPriceTierLocale::currency_code>("currency_code"),
        Column<&InappPriceTierLocale::amount>("amount"),
        Reference<&InappPriceTierLocale::inapppricetiernameref_foreignKey>(
            "inapppricetiernameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& Transaction::Fields() {
    // claims_limit is the one field in these lists marked OptionalValue, so it calls Cfg::Field
    // directly: Column sets no marks and Reference sets only ForeignKey. Changing it to Column
    // would lose the mark.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Transaction>({
        Column<&Transaction::name>("name"),
        Column<&Transaction::bundle_name>("bundle_name"),
        Column<&Transaction::cost_name>("cost_name"),
        Column<&Transaction::cost_type>("cost_type"),
        Column<&Transaction::condition_expression>("condition_expression"),
        Column<&Transaction::bundle_override_expression>("bundle_override_expression"),
        Column<&Transaction::cost_override_expression>("cost_override_expression"),
        Cfg::Field<&Transaction::claims_limit>("claims_limit", Cfg::FieldMarks::OptionalValue),
        Column<&Transaction::analytics_tag>("analytics_tag"),
        Reference<&Transaction::bundlenameref_foreignKey>("bundlenameref_foreignKey"),
        Reference<&Transaction::costnameref_foreignKey>("costnameref_foreignKey"),
    });
    return fields;
}

const Cfg::EntityFields& Setting::Fields() {
    // The two text columns are the source and the two references the result of
    // Settings::PostProcessData, so a new wallet column needs an entry here for each and a line
    // there.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<Setting>({
        Column<&Setting::name>("name"),
        Column<&Setting::starting_wallet>("starting_wallet"),
        Column<&Setting::ensure_wallet>("ensure_wallet"),
        Reference<&Setting::startingwalletref_foreignKey>("startingwalletref_foreignKey"),
        Reference<&Setting::ensurewalletref_foreignKey>("ensurewalletref_foreignKey"),
    });
    return fields;
}

}  // namespace Orvex::Qbx
