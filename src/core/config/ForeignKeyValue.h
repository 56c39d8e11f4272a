#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/config/ComposedPrimaryKey.h"
#include "core/config/ConfigurationService.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

// A reference from a row to a row of the table TTable (whose rows are
// EntryType), by that row's key. Not a column: the referring row's
// post-processing creates it from its key column, and the field carries the
// ForeignKey mark (see FieldInfo.h).
template <class EntryType, class TTable, class KeyType>
class ForeignKeyValue {
    static_assert(std::is_same_v<EntryType, typename TTable::EntityType>,
                  "EntryType must be the row type of TTable");

public:
    ForeignKeyValue() = default;
    explicit ForeignKeyValue(KeyType key) : foreignKeyValue(std::move(key)) {}
    ForeignKeyValue(const ForeignKeyValue& other)
        : foreignKeyValue(other.foreignKeyValue),
          cachedVal(other.cachedVal.load(std::memory_order_acquire)) {}
    ForeignKeyValue& operator=(const ForeignKeyValue& other) {
        if (this != &other) {
            foreignKeyValue = other.foreignKeyValue;
            cachedVal.store(other.cachedVal.load(std::memory_order_acquire), std::memory_order_release);
        }
        return *this;
    }
    ~ForeignKeyValue() = default;

    // The key of the referenced row.
    [[nodiscard]] const KeyType& Key() const noexcept { return foreignKeyValue; }

    // The referenced row, resolved on first use: the table TTable from the
    // synchronous read (ConfigurationService::Get), then its row with the
    // key, which is kept from then on and never refreshed (after the table
    // cache is cleared an old row still returns its old referenced row).
    // Failures cache nothing: a key no row has (KeyNotFoundException), no
    // table (Platform::NullReferenceException), an absent key
    // (Platform::ArgumentNullException); the synchronous read's own failures
    // pass through. The row lives at least as long as this reference. Any
    // thread: two threads resolving at once store the same row.
    [[nodiscard]] EntryType& Val() const {
        if (std::shared_ptr<EntryType> cached = cachedVal.load(std::memory_order_acquire)) return *cached;
        std::shared_ptr<TTable> table = ConfigurationService::Get<TTable>();
        if (table == nullptr) throw Platform::NullReferenceException();
        std::shared_ptr<EntryType> row = table->At(LookupKey());
        cachedVal.store(row, std::memory_order_release);
        return *row;
    }

private:
    decltype(auto) LookupKey() const {
        if constexpr (Internal::IsOptionalKey<KeyType>::value) {
            if (!foreignKeyValue) throw Platform::ArgumentNullException("key");
            return typename TTable::KeyType(*foreignKeyValue);
        } else {
            return typename TTable::KeyType(foreignKeyValue);
        }
    }

    KeyType foreignKeyValue{};
    mutable std::atomic<std::shared_ptr<EntryType>> cachedVal;
};

}  // namespace Orvex::Configuration
