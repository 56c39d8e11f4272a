#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "promo/shop/SegmentBackground.h"

namespace Orvex::Shop {

// The shop list's bookkeeping of one placed segment.
class SegmentInformation {
public:
    SegmentInformation(std::int32_t numberPromotions, std::int32_t startingIndex,
                       std::unique_ptr<::Orvex::Shop::SegmentBackground> segmentBackground = nullptr)
        : NumberPromotions(numberPromotions),
          StartingIndex(startingIndex),
          SegmentBackground(std::move(segmentBackground)) {}

    // Offers still shown in the segment.
    std::int32_t NumberPromotions = 0;
    // Index in the item list of the segment's first item.
    std::int32_t StartingIndex = 0;
    // The segment's background when it has one.
    std::unique_ptr<::Orvex::Shop::SegmentBackground> SegmentBackground;

    void UpdateNumberPromotions(int valueDelta) noexcept { NumberPromotions += valueDelta; }
    void UpdateStartingIndex(int valueDelta) noexcept { StartingIndex += valueDelta; }
};

// A section's segments in the order they were placed, keyed by the
// segment's index within the section written as decimal text ("0", "1"...).
class SegmentInformationMap {
public:
    using Entry = std::pair<std::string, SegmentInformation>;

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(entries_.size()); }
    [[nodiscard]] bool Empty() const noexcept { return entries_.empty(); }
    // Null when the key is not in the map.
    [[nodiscard]] SegmentInformation* Find(const std::string& key) noexcept;
    [[nodiscard]] const SegmentInformation* Find(const std::string& key) const noexcept;
    // The entry at `position` in placing order; std::out_of_range outside.
    [[nodiscard]] Entry& At(int position) { return entries_.at(static_cast<std::size_t>(position)); }
    [[nodiscard]] const Entry& At(int position) const {
        return entries_.at(static_cast<std::size_t>(position));
    }
    // Appends; a key already present throws ArgumentException.
    SegmentInformation& Add(std::string key, SegmentInformation information);
    // False when the key was not there.
    bool Remove(const std::string& key);

    [[nodiscard]] auto begin() noexcept { return entries_.begin(); }
    [[nodiscard]] auto end() noexcept { return entries_.end(); }
    [[nodiscard]] auto begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Orvex::Shop
