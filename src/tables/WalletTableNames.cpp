/*
 * Describes two wallet tables by name only: Schema gives the source and the row type, Fields binds
 * the "name" column to the row's one member, and GetPrimaryKey takes the key from that same
 * member. Products and transactions follow the same pattern and differ only in their names and
 * types.
 */
#include "tables/WalletTableNames.h"

#include <typeinfo>

namespace Corvalis::Configuration {

namespace {

namespace Cfg = ::Orvex::Configuration;

// The wallet's tables declare the version of the wallet's schema generator.
constexpr const char* WalletSchemaVersion = "0.6.0";

}  // namespace

const Cfg::EntityFields& WalletProductName::Fields() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<WalletProductName>({
        Cfg::Field<&WalletProductName::name>("name"),
    });
    return fields;
}

Cfg::TableSchemaAttribute WalletProductNames::Schema() {
    return Cfg::TableSchemaAttribute("qbx.products", typeid(WalletProductName), "table_qbx.products",
                                     WalletSchemaVersion, Cfg::TableSchemaAttribute::DataSourceType::Legacy);
}

std::string WalletProductNames::GetPrimaryKey(const WalletProductName& row) const {
    return RequireKey(row.name);
}

const Cfg::EntityFields& WalletTransactionName::Fields() {
    static const Cfg::EntityFields fields = Cfg::EntityFields::Of<WalletTransactionName>({
        Cfg::Field<&WalletTransactionName::name>("name"),
    });
    return fields;
}

Cfg::TableSchemaAttribute WalletTransactionNames::Schema() {
    return Cfg::TableSchemaAttribute("qbx.transactions", typeid(WalletTransactionName),
                                     "table_qbx.transactions", WalletSchemaVersion,
                                     Cfg::TableSchemaAttribute::DataSourceType::Legacy);
}

std::string WalletTransactionNames::GetPrimaryKey(const WalletTransactionName& row) const {
    // The member is private; the table reads it as a friend of the row class.
    return RequireKey(row.name);
}

}  // namespace Corvalis::Configuration
