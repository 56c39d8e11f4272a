#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Orvex::Shop {

// The effects of one offer-removal pass over the shop list, collected during
// the forward walk and applied afterwards (ShopDisplayComponent's removal
// pass). Lives only inside that pass.
struct ShopUpdateChanges {
    // Change of the list's length along the scroll axis so far (negative when items leave).
    float LengthDelta = 0;
    // Change of item indexes so far (negative when items leave).
    std::int32_t IndexesDelta = 0;
    // Item indexes to remove, as they are before the pass is applied, ascending.
    std::vector<std::int32_t> IndexesToRemove;
    // Whole segments that leave: (section's display type, segment id), each
    // once, in the order they were marked (the list's order).
    std::vector<std::pair<PromoSystem::DisplayType, std::int32_t>> SegmentsToRemove;
    // Sections left without segments, each once, in the order they emptied.
    std::vector<PromoSystem::DisplayType> SectionsToRemove;

    // Item `index` of length `size` (spacing included) leaves the list.
    void UpdateDeltaValuesAndIndexesToRemove(float size, std::int32_t index) {
        IndexesToRemove.push_back(index);
        LengthDelta -= size;
        IndexesDelta -= 1;
    }
    // Marks a segment or a section; a second mark changes nothing.
    void AddSegmentToRemove(PromoSystem::DisplayType displayType, std::int32_t segmentId) {
        const std::pair<PromoSystem::DisplayType, std::int32_t> key{displayType, segmentId};
        if (std::find(SegmentsToRemove.begin(), SegmentsToRemove.end(), key) == SegmentsToRemove.end())
            SegmentsToRemove.push_back(key);
    }
    void AddSectionToRemove(PromoSystem::DisplayType displayType) {
        if (std::find(SectionsToRemove.begin(), SectionsToRemove.end(), displayType) ==
            SectionsToRemove.end())
            SectionsToRemove.push_back(displayType);
    }
};

}  // namespace Orvex::Shop
