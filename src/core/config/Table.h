#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/config/ComposedPrimaryKey.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/FieldInfo.h"
#include "core/config/ITable.h"
#include "core/config/TableSchemaAttribute.h"
#include "core/config/Type.h"
#include "core/config/ValueConvertor.h"
#include "core/util/Json.h"
#include "platform/util/Exceptions.h"

// Declaring a table: a class derived from Table<K, E> that can be made
// without arguments, implements GetPrimaryKey, declares its schema and, when
// its rows have foreign keys or a composite key, overrides PostProcessData
// and ParsePrimaryKey:
//
//     class TierInfoTable : public Table<std::string, TierInfo> {
//     public:
//         static TableSchemaAttribute Schema() {
//             return {"TierInfo", typeid(TierInfo), "table_TierInfo", "1.0.2",
//                     TableSchemaAttribute::DataSourceType::Legacy};
//         }
//         std::string GetPrimaryKey(const TierInfo& row) const override { return RequireKey(row.id()); }
//     };
//
// A table may also declare `static constexpr std::string_view TypeFullName`,
// the name its type goes by in messages (Type::FullName).
namespace Orvex::Configuration {

// A loaded configuration table: a map from primary key to row whose rows
// enumerate in load order (the order of the data file). Filled once by the
// data reader (create each row, add it, post-process) and afterwards changed
// only cell by cell through ReplaceValue. Rows are shared objects: readers
// keep and may change them; nothing guards them against concurrent writes,
// so cells are changed on the thread that owns the data (start-up, plugins).
// Reading a filled table is safe from any thread.
template <class K, class E>
class Table : public ITable {
public:
    using KeyType = K;
    using EntityType = E;
    using RowPointer = std::shared_ptr<E>;

    struct Entry {
        K Key;
        RowPointer Row;
    };

    // A cell found by key and field name: the field and the row it belongs to.
    struct CellInfo {
        const FieldInfo* Field;
        RowPointer Entity;
    };

    // The row's primary key, computed from its key column or columns.
    [[nodiscard]] virtual K GetPrimaryKey(const E& entity) const = 0;

    // ---- map operations ----

    [[nodiscard]] std::size_t Count() const noexcept override { return entries_.size(); }
    [[nodiscard]] bool ContainsKey(const K& key) const { return index_.contains(key); }
    // The row with `key`; KeyNotFoundException when no row has it.
    [[nodiscard]] E& operator[](const K& key) const { return *At(key); }
    [[nodiscard]] const RowPointer& At(const K& key) const {
        auto found = index_.find(key);
        if (found == index_.end()) {
            throw KeyNotFoundException("The given key '" + KeyText(key) + "' was not present in the table.");
        }
        return entries_[found->second].Row;
    }
    // The row with `key`, or null.
    [[nodiscard]] RowPointer Find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : entries_[found->second].Row;
    }
    bool TryGetValue(const K& key, RowPointer& row) const {
        row = Find(key);
        return row != nullptr;
    }
    // Rows with their keys, in load order.
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return entries_; }
    [[nodiscard]] auto begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] auto end() const noexcept { return entries_.end(); }

    // ---- filling ----

    [[nodiscard]] EntityHandle CreateEntity() const override { return EntityHandle(std::make_shared<E>()); }

    // Stores the row under GetPrimaryKey(row). A second row with an equal key
    // throws Platform::ArgumentException and is not stored.
    void AddEntity(RowPointer entity) {
        K key = GetPrimaryKey(*entity);
        auto [position, added] = index_.try_emplace(key, entries_.size());
        if (!added) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              KeyText(key));
        }
        try {
            entries_.push_back(Entry{std::move(key), std::move(entity)});
        } catch (...) {
            index_.erase(position);
            throw;
        }
    }
    // InvalidCastException when the row is not an E.
    void AddEntity(const EntityHandle& entity) override {
        RowPointer row = entity.As<E>();
        if (row == nullptr) {
            throw InvalidCastException("A row of another type cannot be added to a table of " +
                                       TypeDisplayName<E>() + " rows.");
        }
        AddEntity(std::move(row));
    }

    // Called once after every row has been added. Does nothing here; tables
    // whose rows have foreign keys override it to run each row's own
    // post-processing (see ForEachRow), which creates the ForeignKeyValues
    // from the key columns.
    void PostProcessData() override {}

    // A key of this table from a map of column name to value. Here the map
    // must hold exactly one entry, whose value is the key (a Json::Value in
    // the std::any; ReplaceValue converts it); zero or several entries throw
    // Platform::InvalidOperationException. Tables with composite keys
    // override it to build their Key from the values of named columns.
    [[nodiscard]] std::any ParsePrimaryKey(const Core::Json::Map& keyDict) const override {
        if (keyDict.Size() != 1) {
            throw Platform::InvalidOperationException("A key of this table is one column, but " +
                                                      std::to_string(keyDict.Size()) + " were given.");
        }
        return std::any(keyDict.begin()->second);
    }

    // The cell of the row with `key` in the field named `fieldName`; none
    // when the row type has no such field or no row has the key.
    [[nodiscard]] std::optional<CellInfo> FindCell(const K& key, std::string_view fieldName) const {
        const FieldInfo* field = E::Fields().Find(fieldName);
        if (field == nullptr) return std::nullopt;
        RowPointer row = Find(key);
        if (row == nullptr) return std::nullopt;
        return CellInfo{field, std::move(row)};
    }

    // Changes one cell: the field of the row type named `fieldName` in the
    // row with `key`. A key that is not a K (a Json::Value, a text or a
    // number) is converted with the conversion of K. Nothing changes, and
    // nothing is reported, when the row type has no such field, the key does
    // not convert or no row has it. The value is converted with the field's
    // conversion; its failure goes to the caller and leaves the cell as it was.
    void ReplaceValue(const std::any& key, std::string_view fieldName, const Core::Json::Value& value) override {
        const FieldInfo* field = E::Fields().Find(fieldName);
        if (field == nullptr) return;
        RowPointer row;
        try {
            std::optional<K> typedKey = ConvertKey(key);
            if (!typedKey) return;
            row = Find(*typedKey);
        } catch (const std::exception&) {
            return;
        }
        if (row == nullptr) return;
        field->SetValue(row.get(), value);
    }
    void ReplaceValue(const K& key, std::string_view fieldName, const Core::Json::Value& value) {
        ReplaceValue(std::any(key), fieldName, value);
    }

protected:
    Table() = default;

    // Calls `action(row)` for every row, in load order.
    template <class F>
    void ForEachRow(F&& action) {
        for (auto& entry : entries_) action(*entry.Row);
    }

    // The text of a text key column, for GetPrimaryKey. A row without the
    // column has no text there, which cannot be a key:
    // Platform::ArgumentNullException for "key".
    [[nodiscard]] static const std::string& RequireKey(const Text& text) {
        if (!text) throw Platform::ArgumentNullException("key");
        return *text;
    }

private:
    static std::optional<K> ConvertKey(const std::any& key) {
        using Core::Json::Value;
        if (const K* typed = std::any_cast<K>(&key)) return *typed;
        Value raw;
        if (const auto* json = std::any_cast<Value>(&key)) {
            raw = *json;
        } else if (const auto* text = std::any_cast<std::string>(&key)) {
            raw = Value(*text);
        } else if (const auto* chars = std::any_cast<const char*>(&key)) {
            raw = Value(*chars);
        } else if (const auto* i32 = std::any_cast<std::int32_t>(&key)) {
            raw = Value(*i32);
        } else if (const auto* i64 = std::any_cast<std::int64_t>(&key)) {
            raw = Value(*i64);
        } else if (const auto* f64 = std::any_cast<double>(&key)) {
            raw = Value(*f64);
        } else if (const auto* f32 = std::any_cast<float>(&key)) {
            raw = Value(*f32);
        } else if (const auto* flag = std::any_cast<bool>(&key)) {
            raw = Value(*flag);
        } else {
            return std::nullopt;
        }
        return ValueConvertor::CreateConvertor<K>().ConvertValue(std::move(raw));
    }

    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t, KeyHash<K>, KeyEquals<K>> index_;
};

}  // namespace Orvex::Configuration
