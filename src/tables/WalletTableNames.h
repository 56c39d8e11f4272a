#pragma once

#include <string>

#include "core/config/FieldInfo.h"
#include "core/config/Table.h"
#include "core/config/TableSchemaAttribute.h"
#include "core/config/ValueConvertor.h"

namespace Corvalis::Configuration {

// The targets of the game tables' product and transaction references: the
// wallet's product table ("table_qbx.products") and transaction table
// ("table_qbx.transactions"), seen through their key column only. The
// wallet's own table classes live in the wallet library, which sits above
// this one; these two views read the same files so that a reference can
// resolve its row (and count the file as a load dependency) without this
// library depending on the wallet. They are not registered: the wallet
// registers its own tables, and these load only when a reference or a
// dependency asks for them.

class WalletProductNames;
class WalletTransactionNames;

// A wallet product, by name.
class WalletProductName {
    friend class WalletProductNames;

public:
    [[nodiscard]] const ::Orvex::Configuration::Text& Name() const noexcept { return name; }
    [[nodiscard]] static const ::Orvex::Configuration::EntityFields& Fields();

private:
    ::Orvex::Configuration::Text name;
};

class WalletProductNames : public ::Orvex::Configuration::Table<std::string, WalletProductName> {
public:
    [[nodiscard]] static ::Orvex::Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] std::string GetPrimaryKey(const WalletProductName& row) const override;
};

// A wallet transaction, by name.
class WalletTransactionName {
    friend class WalletTransactionNames;

public:
    [[nodiscard]] const ::Orvex::Configuration::Text& Name() const noexcept { return name; }
    [[nodiscard]] static const ::Orvex::Configuration::EntityFields& Fields();

private:
    ::Orvex::Configuration::Text name;
};

class WalletTransactionNames : public ::Orvex::Configuration::Table<std::string, WalletTransactionName> {
public:
    [[nodiscard]] static ::Orvex::Configuration::TableSchemaAttribute Schema();
    [[nodiscard]] std::string GetPrimaryKey(const WalletTransactionName& row) const override;
};

}  // namespace Corvalis::Configuration
