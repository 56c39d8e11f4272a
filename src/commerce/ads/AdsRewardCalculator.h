#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monetization/ads/AdsRewardData.h"
#include "platform/ui/Image.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Ads {

// The picture of a video's reward on the offer screens; no texture when
// the reward has no icon.
struct AdsRewardIconInfo {
    struct Vector2 {
        float x = 0;
        float y = 0;
    };
    Platform::SpritePtr Texture;
    float Scale = 1;
    Vector2 PositionOffset;
};

// What the video at an index of a rewarded-video action pays, from the
// reward tables: a product row of the player's level range, else a card-pack
// row, else the range of the card rows' amounts; the default record when no
// table has a row for the index. Rows are found by probing the ids 0, 1, 2,
// ... under the action id, so rows whose ids are not consecutive from 0 are
// not found. Reads the tables at each call; main thread.
class AdsRewardCalculator final : public Orvex::ZQAdsImplementation::IAdsRewardCalculator {
public:
    static constexpr const char* CyclicVideoAdsActionId = "cyclic_video_ads";
    static constexpr const char* ExtraCardVideoAdsActionId = "extra_card_video_ads";

    // The profile manager outlives the calculator.
    explicit AdsRewardCalculator(Match::IPlayerProfileManager& playerProfileManager);

    [[nodiscard]] std::vector<Orvex::ZQAdsImplementation::AdsRewardData> GetAdRewards(
        const std::string& actionId, const std::vector<std::int32_t>& videoIndices) override;
    // The icon of the reward of one video: the key "cards" for cards, the
    // pack type for a card pack, the product otherwise ("coin" followed by
    // the video index for coins). No icon entry: no texture, with a log line.
    [[nodiscard]] AdsRewardIconInfo GetAdRewardIcon(const std::string& actionId, std::int32_t videoIndex);

private:
    [[nodiscard]] Orvex::ZQAdsImplementation::AdsRewardData GetAdReward(const std::string& actionId,
                                                                        std::int32_t videoIndex);

    Match::IPlayerProfileManager& playerProfileManager_;
};

}  // namespace Corvalis::Ads
