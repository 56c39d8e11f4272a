#pragma once

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "promo/shop/SegmentTypeLayout.h"

namespace Orvex::Shop {

// One segment of a shop section, as the shop screen configures it. The
// templates are object templates (Platform::Prefab) owned by the screen's
// configuration; the segment holds weak handles.
struct SectionSegment {
    ::Orvex::Shop::SegmentTypeLayout segmentTypeLayout = ::Orvex::Shop::SegmentTypeLayout::Simple;
    // Simple: the background drawn behind the segment's items (none when
    // empty). Grid: the grid container item.
    Platform::Handle<Platform::GameObject> layoutTemplate;
    // How many offers the segment takes; negative, or more than are left:
    // all remaining offers.
    std::int32_t cardCount = -1;
    // When set, a separator item follows the segment.
    Platform::Handle<Platform::GameObject> separator;

    [[nodiscard]] ::Orvex::Shop::SegmentTypeLayout SegmentTypeLayout() const noexcept {
        return segmentTypeLayout;
    }
    [[nodiscard]] Platform::GameObject* LayoutTemplate() const noexcept { return layoutTemplate.Get(); }
    [[nodiscard]] std::int32_t CardCount() const noexcept { return cardCount; }
    [[nodiscard]] Platform::GameObject* Separator() const noexcept { return separator.Get(); }
};

}  // namespace Orvex::Shop
