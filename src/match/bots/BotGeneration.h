#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/util/WeightedRandom.h"

class CharacterData;

namespace Corvalis::Configuration {
class TierInfoEntity;
}
namespace Corvalis::Characters {
class Equipment;
}

// The pieces of the bot opponent's generation. Every draw uses the engine's
// random numbers (Platform::Random), so a seeded run or a scripted source
// decides it. Tables are read through the configuration service when called.
// Main thread.
namespace Corvalis::Match {

// A tier drawn by the chance row of one tier: the six tiers in order, each
// with its row's weight.
class WeightedRandomTierSelector {
public:
    // The pairs of the BotTierAvatarChances row of `tierId` (the row's
    // KeyNotFoundException when it has none); with maxTierOrder only the
    // first maxTierOrder + 1 pairs.
    WeightedRandomTierSelector(std::string tierId, bool isBotRatingLowerThanRecommended,
                               std::optional<std::int32_t> maxTierOrder = std::nullopt);

    // Lower than recommended: the first pair whose weight is not 0 ("" when
    // all are). Otherwise the weighted draw, falling back to a uniform pick.
    [[nodiscard]] std::string NextValue() const;
    [[nodiscard]] bool IsPremiumAllowed() const noexcept { return isPremiumAllowed; }
    [[nodiscard]] const std::vector<Orvex::Core::Tuple<std::string, float>>& Options() const noexcept {
        return randomTierOptions;
    }

private:
    std::string tierId;
    bool isBotRatingLowerThanRecommended;
    bool isPremiumAllowed = false;
    std::vector<Orvex::Core::Tuple<std::string, float>> randomTierOptions;
};

class BotGenerationHelpers {
public:
    BotGenerationHelpers() = delete;
    // The tier of order 0.
    [[nodiscard]] static bool IsFirstTier(const Configuration::TierInfoEntity& tier);
    // The reduced choice (Common only): a first tier, a first visit, a bot
    // under the recommended rating, or only tier 1 unlocked.
    [[nodiscard]] static bool IsIgnoreHighRarity(const Configuration::TierInfoEntity& tier, bool isFtue,
                                                 bool isBotRatingLowerThanRecommended, bool onlyHasTier1Unlocked);
};

class BotCharacterIdGenerator {
public:
    // A character of a tier drawn by the highest tier's chance row, premium
    // ones only when the row allows, Common only under the reduced choice.
    // A draw without candidates falls back to the highest tier's Common
    // characters, then to the first registered character ("" when none).
    [[nodiscard]] static std::string GetRandomCharacterId(const Configuration::TierInfoEntity& highestTier, bool isFtue,
                                                          bool onlyHasTier1Unlocked,
                                                          bool isBotRatingLowerThanRecommended);
};

class BotEquipmentGenerator {
public:
    // The tabs in drawing order: Jersey, Shorts, Shoes, Racket frame, Wrists.
    [[nodiscard]] static const std::vector<std::int32_t>& TabOrder();
    // The highest tier order the bot's equipment may come from for a player
    // of that level.
    [[nodiscard]] static std::int32_t MaximumTierOrder(std::uint32_t playerLevel);
    // One piece per tab, each from a fresh draw; a tab without candidates
    // takes its default piece.
    [[nodiscard]] static std::vector<Characters::Equipment*> GetRandomBotEquipments(
        const Configuration::TierInfoEntity& tier, bool isFtue, bool onlyHasTier1Unlocked,
        bool isBotRatingLowerThanRecommended, std::uint32_t playerLevel);
};

class BotMatcherUtils {
public:
    BotMatcherUtils() = delete;
    // The configured profile-picture base, "/" and the id as one
    // percent-encoded path segment (only A-Z a-z 0-9 - . _ ~ kept; "." and
    // ".." encoded whole). Empty when no base is configured.
    [[nodiscard]] static std::string GetBotImageURLFromId(const std::string& imageId);
    [[nodiscard]] static std::string EncodePathSegment(const std::string& segment);
};

}  // namespace Corvalis::Match
