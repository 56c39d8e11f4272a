#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvalis::Configuration {
class TierInfoEntity;
}

namespace Corvalis::Characters {

// The target power of a bot: the tier's recommended rating, adjusted by the
// player's win streak in the tier, or by the tier's first-match factor on the
// player's first match there. A tier without a row, or a streak value the
// tier's rows lack, raises KeyNotFoundException.
class BotStatsGenerator {
public:
    // isLowerLimit is set when this is the player's first match in the tier.
    [[nodiscard]] static float GetRatingForBot(const std::string& tierId, std::int32_t winStreak,
                                               bool& isLowerLimit);
    [[nodiscard]] static bool IsFirstTimeInThisTier(const std::string& tierId);
    // (a + 1) × botRecommendedRating, a the adjustment of the streak clamped
    // to the tier's lowest and highest streak rows.
    [[nodiscard]] static float GetRatingForTierWithWinStreak(const std::string& tierId,
                                                             std::int32_t winStreak);
    [[nodiscard]] static float GetRatingForFirstTimeInTier(const std::string& tierId);
};

class TierUtils {
public:
    // Whether the wallet holds every cost of the tier's entry fee.
    [[nodiscard]] static bool HasEnoughCurrencyForMatch(const Configuration::TierInfoEntity& tierInfoEntity);
    // Every tier row by ascending order; equal orders keep the table's order.
    [[nodiscard]] static std::vector<std::shared_ptr<Configuration::TierInfoEntity>> GetOrderedTiersInfo();
};

class BotExtensions {
public:
    enum class Difficulty : std::int32_t {
        Default = 0,
        VeryEasy = 1,
        Easy = 2,
        Medium = 3,
        Hard = 4,
        VeryHard = 5,
        God = 6
    };
    // "default", "very easy", "easy", "medium", "hard", "very hard", "god".
    static const std::map<std::string, Difficulty> Difficulties;
};

}  // namespace Corvalis::Characters
