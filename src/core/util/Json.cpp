/*
 * Implements the insertion-ordered map and the text form of map keys. Entries sit in a vector in
 * the order they were added; a small map is scanned, a larger one is searched through a hash index
 * of positions into that vector. Set is the one place that appends, and it keeps the index in
 * step. Pointers and references handed out point into the vector, so a Set that adds a key can
 * invalidate them.
 */
#include "core/util/Json.h"

#include <functional>

#include "core/util/Unicode.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core::Json {

// The special members are defined here because Value is still an incomplete type where the header
// declares Map.
Map::Map() = default;
// Going through Set gives a key listed twice its later value at the first position.
Map::Map(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) Set(entry.first, entry.second);
}
Map::Map(const Map& other) = default;
Map::Map(Map&& other) noexcept = default;
Map& Map::operator=(const Map& other) = default;
Map& Map::operator=(Map&& other) noexcept = default;
Map::~Map() = default;

const Value* Map::Find(std::string_view key) const {
    const std::ptrdiff_t position = IndexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

Value* Map::Find(std::string_view key) {
    const std::ptrdiff_t position = IndexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

const Value& Map::At(std::string_view key) const {
    if (const Value* value = Find(key)) return *value;
    throw std::out_of_range("The map has no key \"" + std::string(key) + "\".");
}

Value& Map::Set(std::string key, Value value) {
    const std::ptrdiff_t position = IndexOf(key);
    if (position >= 0) {
        Value& stored = entries_[static_cast<std::size_t>(position)].second;
        stored = std::move(value);
        return stored;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (!index_.empty()) {
        // The index is kept at most half full. The 33rd entry builds 256 slots, and the 129th
        // rebuilds them as 1024.
        if (entries_.size() * 2 > index_.size()) {
            RebuildIndex();
        } else {
            IndexEntry(entries_.size() - 1);
        }
    } else if (entries_.size() > LinearLimit) {
        RebuildIndex();
    }
    return entries_.back().second;
}

void Map::Clear() noexcept {
    entries_.clear();
    index_.clear();
}

// The index is left out because it is derived from the entries.
bool operator==(const Map& a, const Map& b) { return a.entries_ == b.entries_; }

std::ptrdiff_t Map::IndexOf(std::string_view key) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    const std::size_t mask = index_.size() - 1;
    // Linear probing: the slot count is a power of two, so the mask wraps the slot around. The
    // loop ends because free slots always remain.
    for (std::size_t slot = std::hash<std::string_view>{}(key)&mask;; slot = (slot + 1) & mask) {
        const std::uint32_t stored = index_[slot];
        // A free slot proves the key absent, since entries are never removed one by one and leave
        // no gaps in a probe run.
        if (stored == 0) return -1;
        if (entries_[stored - 1].first == key) return static_cast<std::ptrdiff_t>(stored - 1);
    }
}

void Map::RebuildIndex() {
    std::size_t size = 32;
    while (size < entries_.size() * 4) size *= 2;
    index_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) IndexEntry(i);
}

// Compares no keys, so the key must not be indexed yet. The hash must be the one IndexOf uses.
void Map::IndexEntry(std::size_t position) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(entries_[position].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(position + 1);
}

std::string Value::CharacterText(char32_t character) {
    std::string text;
    Unicode::AppendUtf8(text, character);
    return text;
}

std::string KeyText(const Value& key) {
    switch (key.GetKind()) {
        case Kind::Null:
            throw Platform::ArgumentNullException("key");
        case Kind::Bool:
            return key.Get<bool>() ? "True" : "False";
        case Kind::Int32:
            return std::to_string(key.Get<std::int32_t>());
        case Kind::Int64:
            return std::to_string(key.Get<std::int64_t>());
        case Kind::UInt64:
            return std::to_string(key.Get<std::uint64_t>());
        case Kind::Float:
            return RoundTripText(key.Get<float>());
        case Kind::Double:
            return RoundTripText(key.Get<double>());
        case Kind::String:
            return key.Get<std::string>();
        case Kind::List:
        case Kind::Map:
            break;
    }
    throw Platform::ArgumentException("A list or a map cannot be a map key.");
}

}  // namespace Orvex::Core::Json
