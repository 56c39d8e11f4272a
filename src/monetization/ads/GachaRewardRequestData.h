#pragma once

#include <cstdint>
#include <string>

namespace Orvex::ZQAdsImplementation {

// What an acceleration collect asks with: the video's token and its slot.
struct GachaRewardRequestData {
    std::string Token;
    std::uint32_t SlotIndex = 0;
};

}  // namespace Orvex::ZQAdsImplementation
