#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex::ZQAdsImplementation {

enum class Rewardtype : std::int32_t { Product = 0, Gacha = 1, Cards = 2 };

// What one rewarded video gives, as the game's calculator describes it.
struct AdsRewardData {
    Rewardtype Type = Rewardtype::Product;
    std::string Product;
    std::string GachaPackType;
    std::string Property;
    std::string AmountText;
};

// The game's description of the rewards of an action's videos.
class IAdsRewardCalculator {
public:
    virtual ~IAdsRewardCalculator() = default;
    // One record per index, in order.
    [[nodiscard]] virtual std::vector<AdsRewardData> GetAdRewards(
        const std::string& actionId, const std::vector<std::int32_t>& videoIndices) = 0;
};

}  // namespace Orvex::ZQAdsImplementation
