#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zq::Ads {

enum class AdFormat : std::int32_t { Interstitials = 0, RewardedVideos = 1 };

enum class PlacementState : std::int32_t {
    None = 0,
    Loading = 1,
    Ready = 2,
    RequestingShow = 3,
    Showing = 4
};

// The custom parameters of a placement's next show; for rewarded videos the
// SDK's server parameters (such as the reward token "token_data").
using CustomParameters = std::map<std::string, std::string>;

// One paid impression.
struct ImpressionData {
    std::optional<double> RevenueAmount;  // absent when the SDK gives none
    std::string RevenueCurrency = "USD";
    std::string AdUnit;
    std::string Placement;
    std::string Precision;
};

// The provider name the SDK glue passes for every callback but impressions.
inline constexpr const char* UnknownProvider = "UNKNOWN";

}  // namespace Zq::Ads
