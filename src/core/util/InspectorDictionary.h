#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// An entry of an InspectorDictionary: exposes the key it is found under.
template <class TKey>
class IInspectorDictionaryEntry {
public:
    virtual ~IInspectorDictionaryEntry() = default;
    [[nodiscard]] virtual TKey Key() const = 0;
    // How the entry is named in log texts; its type name unless overridden.
    [[nodiscard]] virtual std::string ToString() const { return Platform::DemangledName(typeid(*this)); }
};

namespace Internal {

// A key that stands for "no key": a null pointer, handle or empty optional.
template <class TKey>
bool IsMissingKey(const TKey& key) {
    if constexpr (requires { key == nullptr; }) {
        return key == nullptr;
    } else if constexpr (requires { key.has_value(); }) {
        return !key.has_value();
    } else {
        return false;
    }
}

template <class TKey>
std::string KeyText(const TKey& key) {
    if constexpr (std::is_convertible_v<const TKey&, std::string>) {
        return std::string(key);
    } else if constexpr (std::is_arithmetic_v<TKey>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<TKey>) {
        return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
    } else if constexpr (requires { key->Name(); }) {
        return key == nullptr ? std::string("null") : std::string(key->Name());
    } else {
        return Platform::TypeName<TKey>();
    }
}

}  // namespace Internal

// Base of every InspectorDictionary: builds its lookup when enabled.
class InspectorDictionaryBase : public Platform::Asset {
public:
    virtual void Initialize() = 0;

protected:
    void OnEnable() override { Initialize(); }
};

// A settings asset holding a list of entries that it looks up by key. The
// lookup is built once, when the asset is enabled or at the first lookup; a
// later entry replaces an earlier one with the same key. Main thread only.
// TSelf may define `static std::string KeyToString(const TKey&)` to name keys
// in its log texts. TKey must be hashable.
template <class TSelf, class TKey, class TEntry>
requires std::derived_from<TEntry, IInspectorDictionaryEntry<TKey>>
class InspectorDictionary : public InspectorDictionaryBase {
public:
    using EntryPointer = std::shared_ptr<TEntry>;

    // The entries as configured, in order (missing entries included).
    [[nodiscard]] const std::vector<EntryPointer>& Entries() const noexcept { return entries; }
    void SetEntries(std::vector<EntryPointer> configured) {
        entries = std::move(configured);
        entryByKey.reset();
    }

    // The entry of the key, or null after logging the error
    // "{asset name} does not contain an entry for {key}".
    [[nodiscard]] EntryPointer operator[](const TKey& key) {
        auto& lookup = Lookup();
        if (auto it = lookup.find(key); it != lookup.end()) return it->second;
        Platform::Log::Error(Name() + " does not contain an entry for " + DescribeKey(key));
        return nullptr;
    }

    [[nodiscard]] bool ContainsKey(const TKey& key) { return Lookup().contains(key); }

    // The key of the first configured entry equal to `value` (the same entry,
    // or an equal one when entries compare), or none.
    [[nodiscard]] std::optional<TKey> GetKey(const TEntry& value) const {
        for (const EntryPointer& entry : entries) {
            if (entry == nullptr) continue;
            bool same = entry.get() == &value;
            if constexpr (std::equality_comparable<TEntry>) same = same || *entry == value;
            if (same) return entry->Key();
        }
        return std::nullopt;
    }

    // Builds the lookup unless it exists: a missing entry logs "Entry is null,
    // ignoring it", an entry without key "Entry {entry} has null Key, ignoring it".
    void Initialize() override {
        if (entryByKey.has_value()) return;
        entryByKey.emplace();
        for (const EntryPointer& entry : entries) {
            if (entry == nullptr) {
                Platform::Log::Error("Entry is null, ignoring it");
                continue;
            }
            TKey key = entry->Key();
            if (Internal::IsMissingKey(key)) {
                Platform::Log::Error("Entry " + entry->ToString() + " has null Key, ignoring it");
                continue;
            }
            (*entryByKey)[std::move(key)] = entry;
        }
    }

protected:
    std::vector<EntryPointer> entries;
    std::optional<std::unordered_map<TKey, EntryPointer>> entryByKey;

private:
    std::unordered_map<TKey, EntryPointer>& Lookup() {
        Initialize();
        return *entryByKey;
    }

    static std::string DescribeKey(const TKey& key) {
        if constexpr (requires { TSelf::KeyToString(key); }) {
            return TSelf::KeyToString(key);
        } else {
            return Internal::KeyText(key);
        }
    }
};

}  // namespace Orvex::Core
