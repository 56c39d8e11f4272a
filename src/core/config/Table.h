#pragma once

#include <algorithm>
#include <any>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    [[nodiscard]] bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    // The row with `key`; KeyNotFoundException when no row has it.
    [[nodiscard]] E& operator[](const K& key) const { return *At(key); }
    [[nodiscard]] const RowPointer& At(const K& key) const {
        const std::ptrdiff_t position = IndexOf(key);
        if (position < 0) {
            throw KeyNotFoundException("The given key '" + KeyText(key) + "' was not present in the table.");
        }
        return entries_[static_cast<std::size_t>(position)].Row;
    }
    // The row with `key`, or null.
    [[nodiscard]] RowPointer Find(const K& key) const {
        const std::ptrdiff_t position = IndexOf(key);
        return position < 0 ? nullptr : entries_[static_cast<std::size_t>(position)].Row;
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

    void Reserve(std::size_t rowCount) override {
        entries_.reserve(rowCount);
        hashes_.reserve(rowCount);
        if (SlotsFor(rowCount) > slots_.size()) Rehash(SlotsFor(rowCount));
    }

    // Stores the row under GetPrimaryKey(row). A second row with an equal key
    // throws Platform::ArgumentException and is not stored.
    void AddEntity(RowPointer entity) {
        K key = GetPrimaryKey(*entity);
        const std::size_t hash = KeyHash<K>()(key);
        if (IndexOf(key, hash) >= 0) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              KeyText(key));
        }
        if (entries_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
            throw Platform::InvalidOperationException("A table holds at most 4294967294 rows.");
        }
        if (SlotsFor(entries_.size() + 1) > slots_.size()) Rehash(SlotsFor(entries_.size() + 1));
        entries_.push_back(Entry{std::move(key), std::move(entity)});
        try {
            hashes_.push_back(hash);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        Occupy(hash, static_cast<std::uint32_t>(entries_.size()));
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
    void ReplaceValue(const std::any& key, std::string_view fieldName,
                      const Core::Json::Value& value) override {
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

    // The key index: open addressing over `slots_` (a power of two in size,
    // at most half full), each slot an entry position + 1 or 0 when free;
    // `hashes_` keeps each entry's key hash so probes rarely compare keys.
    static std::size_t SlotsFor(std::size_t rowCount) noexcept {
        return std::bit_ceil(std::max<std::size_t>(16, rowCount * 2));
    }
    [[nodiscard]] std::ptrdiff_t IndexOf(const K& key) const {
        if (entries_.empty()) return -1;
        return IndexOf(key, KeyHash<K>()(key));
    }
    [[nodiscard]] std::ptrdiff_t IndexOf(const K& key, std::size_t hash) const {
        if (slots_.empty()) return -1;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t occupant = slots_[slot];
            if (occupant == 0) return -1;
            const std::size_t position = occupant - 1;
            if (hashes_[position] == hash && KeyEquals<K>()(entries_[position].Key, key)) {
                return static_cast<std::ptrdiff_t>(position);
            }
        }
    }
    void Occupy(std::size_t hash, std::uint32_t occupant) noexcept {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = occupant;
    }
    void Rehash(std::size_t slotCount) {
        slots_.assign(slotCount, 0);
        for (std::size_t position = 0; position < entries_.size(); ++position) {
            Occupy(hashes_[position], static_cast<std::uint32_t>(position + 1));
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace Orvex::Configuration
