/*
 * Stores a section's segments in a vector, so they stay in placing order, and finds them by
 * scanning the keys.
 */
#include "promo/shop/SegmentInformation.h"

#include <algorithm>

#include "platform/util/Exceptions.h"

namespace Orvex::Shop {

SegmentInformation* SegmentInformationMap::Find(const std::string& key) noexcept {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

const SegmentInformation* SegmentInformationMap::Find(const std::string& key) const noexcept {
    // The non-const Find changes nothing; the cast lets both versions share one scan.
    return const_cast<SegmentInformationMap*>(this)->Find(key);
}

SegmentInformation& SegmentInformationMap::Add(std::string key, SegmentInformation information) {
    if (Find(key) != nullptr) {
        throw Platform::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    entries_.emplace_back(std::move(key), std::move(information));
    // The reference points into the vector, so it holds only until the next Add or Remove.
    return entries_.back().second;
}

bool SegmentInformationMap::Remove(const std::string& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == key; });
    if (it == entries_.end()) return false;
    // Later entries move down one position but keep their keys: removing "1" from "0", "1", "2"
    // leaves "2" at position 1.
    entries_.erase(it);
    return true;
}

}  // namespace Orvex::Shop
