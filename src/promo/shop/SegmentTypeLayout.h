#pragma once

#include <cstdint>

namespace Orvex::Shop {

// How a shop segment lays out its offers.
enum class SegmentTypeLayout : std::int32_t {
    Simple = 0,  // one list item per offer, optionally on a shared background
    Grid = 1,    // one list item: a grid container holding all the segment's offers
};

}  // namespace Orvex::Shop
