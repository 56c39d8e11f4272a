#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/util/Exceptions.h"

namespace Orvex::Core {

// A dictionary that is stored as two parallel lists, `keys` and `values`, so
// that a settings asset, a data asset or a saved record can hold it. The map
// enumerates in insertion order (a replaced value keeps its place). The lists
// are only the stored form: OnBeforeSerialize fills them from the map,
// OnAfterDeserialize rebuilds the map from them.
template <class TKey, class TValue, class Hash = std::hash<TKey>>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    [[nodiscard]] std::size_t Count() const noexcept { return entries_.size(); }
    [[nodiscard]] bool ContainsKey(const TKey& key) const { return index_.contains(key); }

    // The value of the key, or null.
    [[nodiscard]] const TValue* TryGetValue(const TKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // The value of the key; a missing key throws Platform::ArgumentException.
    [[nodiscard]] const TValue& At(const TKey& key) const {
        if (const TValue* value = TryGetValue(key)) return *value;
        throw Platform::ArgumentException("The given key was not present in the dictionary.");
    }

    // Adds a new key; an existing key throws Platform::ArgumentException.
    void Add(TKey key, TValue value) {
        if (ContainsKey(key))
            throw Platform::ArgumentException("An item with the same key has already been added.");
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }
    // Stores the value under the key, replacing an existing one in place.
    void Set(TKey key, TValue value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        Add(std::move(key), std::move(value));
    }
    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t position = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [indexedKey, indexedPosition] : index_) {
            if (indexedPosition > position) --indexedPosition;
        }
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    [[nodiscard]] auto begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] auto end() const noexcept { return entries_.end(); }

    // Fills the lists with the pairs in enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : entries_) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Rebuilds the map from the lists; nothing is added when either list is
    // empty. Lists of different lengths or a repeated key throw
    // Platform::ArgumentException and leave the map empty.
    void OnAfterDeserialize() {
        Clear();
        if (keys.empty() || values.empty()) return;
        if (keys.size() != values.size()) {
            throw Platform::ArgumentException("The stored keys and values differ in number.");
        }
        try {
            for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
        } catch (...) {
            Clear();
            throw;
        }
    }

    // The stored form.
    std::vector<TKey> keys;
    std::vector<TValue> values;

private:
    std::vector<Entry> entries_;
    std::unordered_map<TKey, std::size_t, Hash> index_;
};

}  // namespace Orvex::Core
