#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/config/ComposedPrimaryKey.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FieldInfo.h"
#include "core/config/ForeignKeyValue.h"
#include "core/config/Table.h"
#include "core/config/TableSchemaAttribute.h"
#include "core/config/ValueConvertor.h"
#include "core/util/Json.h"
#include "platform/util/Exceptions.h"
#include "tables/WalletTableNames.h"

// The game's sixty configuration tables, declared from the one schema list
// in GameTableSchemas.inc. For each table there is a table class (a
// Table<Key, Row> of the configuration service named after the table, with
// its schema: table name as the class, file "table_" + name, version
// "1.0.2", data source Legacy) and a row class whose columns are private
// fields named exactly like the content's columns, read through PascalCase
// accessors. Tables come to the configuration service through
// RegisterGameTables (GameContent.h), which registers them in list order.
//
// Readers get a table from ConfigurationService::Get<T>() or GetAsync<T>()
// and look rows up by key (At throws KeyNotFoundException, Find gives null),
// or use the fixed-row readers such as GameplayPhysics::Default(). Rows are
// shared objects that live as long as a reader holds them; they do not
// change after the load, except the bot play-style row that the developer
// tools edit for a running match (BotsSetting's setters).
namespace Corvalis::Configuration {

// The schema version every game table declares.
inline constexpr const char* GameTableSchemaVersion = "1.0.2";

// Table T from the configuration service's synchronous read, never null:
// Platform::InvalidOperationException when the table cannot be read now
// (see ConfigurationService::Get); a failed load raises its
// TableLoadingException.
template <class T>
[[nodiscard]] std::shared_ptr<T> ReadTable() {
    std::shared_ptr<T> table = ::Orvex::Configuration::ConfigurationService::Get<T>();
    if (table == nullptr) {
        throw ::Platform::InvalidOperationException("The configuration table " + T::Schema().TableName +
                                                    " cannot be read now.");
    }
    return table;
}

// The row of table T under `key`, through ReadTable: KeyNotFoundException
// when the content lacks the row, ReadTable's failures otherwise. The row
// stays valid while it is held.
template <class T>
[[nodiscard]] std::shared_ptr<typename T::EntityType> ReadRow(const typename T::KeyType& key) {
    return ReadTable<T>()->At(key);
}

// ---- macros of the passes below (see GameTableSchemas.inc) ------------------

#define CORVA_TABLES_FIELD_Int std::int32_t
#define CORVA_TABLES_FIELD_Float float
#define CORVA_TABLES_FIELD_Bool bool
#define CORVA_TABLES_FIELD_Text ::Orvex::Configuration::Text
#define CORVA_TABLES_GET_Int std::int32_t
#define CORVA_TABLES_GET_Float float
#define CORVA_TABLES_GET_Bool bool
#define CORVA_TABLES_GET_Text const ::Orvex::Configuration::Text&
#define CORVA_TABLES_KEY_Int std::int32_t
#define CORVA_TABLES_KEY_Text std::string
#define CORVA_TABLES_FIXED_Int std::int32_t
#define CORVA_TABLES_FIXED_Text const char*
#define CORVA_TABLES_REF(Target) \
    ::Orvex::Configuration::ForeignKeyValue<Target::EntityType, Target, ::Orvex::Configuration::Text>

// The passes include the schema list in a fixed order: no include sorting.
// clang-format off

// ---- pass 1: the row classes, declared ----------------------------------------

#define CORVA_TABLE(TableName, RowName, KeyKind, keyColumn) class RowName;
#define CORVA_TABLE2(TableName, RowName, Key1Kind, key1Column, Key2Kind, key2Column) class RowName;
#define CORVA_FIXED_ROW(TableName, Reader, KeyKind, key)
#define CORVA_COLUMN(Type, column, Property)
#define CORVA_MUTABLE_COLUMN(Type, column, Property)
#define CORVA_OPTIONAL_COLUMN(Type, column, Property)
#define CORVA_REFERENCE(column, Property, Target, field)
#define CORVA_END()
#include "tables/GameTableSchemas.inc"
#include "tables/EndSchemaPass.inc"

// ---- pass 2: the table classes --------------------------------------------------
// Table classes come before the row classes, whose reference fields name them.

#define CORVA_TABLE(TableName, RowName, KeyKind, keyColumn)                                        \
    class TableName : public ::Orvex::Configuration::Table<CORVA_TABLES_KEY_##KeyKind, RowName> {  \
    public:                                                                                        \
        [[nodiscard]] static ::Orvex::Configuration::TableSchemaAttribute Schema();                \
        [[nodiscard]] CORVA_TABLES_KEY_##KeyKind GetPrimaryKey(const RowName& row) const override; \
        void PostProcessData() override;
#define CORVA_TABLE2(TableName, RowName, Key1Kind, key1Column, Key2Kind, key2Column)                    \
    struct TableName##Key : ::Orvex::Configuration::ComposedPrimaryKey<CORVA_TABLES_FIELD_##Key1Kind,   \
                                                                       CORVA_TABLES_FIELD_##Key2Kind> { \
        using ComposedPrimaryKey::ComposedPrimaryKey;                                                   \
    };                                                                                                  \
    class TableName : public ::Orvex::Configuration::Table<TableName##Key, RowName> {                   \
    public:                                                                                             \
        using Key = TableName##Key;                                                                     \
        [[nodiscard]] static ::Orvex::Configuration::TableSchemaAttribute Schema();                     \
        [[nodiscard]] Key GetPrimaryKey(const RowName& row) const override;                             \
        void PostProcessData() override;                                                                \
        [[nodiscard]] std::any ParsePrimaryKey(const ::Orvex::Core::Json::Map& keyDict) const override;
#define CORVA_FIXED_ROW(TableName, Reader, KeyKind, key)             \
    static constexpr CORVA_TABLES_FIXED_##KeyKind Reader##Key = key; \
    [[nodiscard]] static std::shared_ptr<EntityType> Reader();
#define CORVA_COLUMN(Type, column, Property)
#define CORVA_MUTABLE_COLUMN(Type, column, Property)
#define CORVA_OPTIONAL_COLUMN(Type, column, Property)
#define CORVA_REFERENCE(column, Property, Target, field)
#define CORVA_END() \
    }               \
    ;
#include "tables/GameTableSchemas.inc"
#include "tables/EndSchemaPass.inc"

// ---- pass 3: the row classes ------------------------------------------------------

#define CORVA_TABLE(TableName, RowName, KeyKind, keyColumn) \
    class RowName {                                         \
        friend class TableName;                             \
                                                            \
    public:
#define CORVA_TABLE2(TableName, RowName, Key1Kind, key1Column, Key2Kind, key2Column) \
    CORVA_TABLE(TableName, RowName, Key1Kind, key1Column)
#define CORVA_FIXED_ROW(TableName, Reader, KeyKind, key)
#define CORVA_COLUMN(Type, column, Property)                                           \
    [[nodiscard]] CORVA_TABLES_GET_##Type Property() const noexcept { return column; } \
                                                                                       \
private:                                                                               \
    CORVA_TABLES_FIELD_##Type column{};                                                \
                                                                                       \
public:
#define CORVA_MUTABLE_COLUMN(Type, column, Property) \
    CORVA_COLUMN(Type, column, Property)             \
    void Set##Property(CORVA_TABLES_FIELD_##Type value) { column = std::move(value); }
#define CORVA_OPTIONAL_COLUMN(Type, column, Property) CORVA_COLUMN(Type, column, Property)
#define CORVA_REFERENCE(column, Property, Target, field)                                            \
    [[nodiscard]] const CORVA_TABLES_REF(Target) & Property##Ref() const noexcept { return field; } \
                                                                                                    \
private:                                                                                            \
    CORVA_TABLES_REF(Target) field;                                                                 \
                                                                                                    \
public:
#define CORVA_END()                                                            \
    [[nodiscard]] static const ::Orvex::Configuration::EntityFields& Fields(); \
    }                                                                          \
    ;
#include "tables/GameTableSchemas.inc"
#include "tables/EndSchemaPass.inc"

// ---- the number of tables -------------------------------------------------------

#define CORVA_TABLE(TableName, RowName, KeyKind, keyColumn) +1
#define CORVA_TABLE2(TableName, RowName, Key1Kind, key1Column, Key2Kind, key2Column) +1
#define CORVA_FIXED_ROW(TableName, Reader, KeyKind, key)
#define CORVA_COLUMN(Type, column, Property)
#define CORVA_MUTABLE_COLUMN(Type, column, Property)
#define CORVA_OPTIONAL_COLUMN(Type, column, Property)
#define CORVA_REFERENCE(column, Property, Target, field)
#define CORVA_END()
inline constexpr std::size_t GameTableCount = 0
#include "tables/GameTableSchemas.inc"
    ;
#include "tables/EndSchemaPass.inc"

// clang-format on

}  // namespace Corvalis::Configuration
