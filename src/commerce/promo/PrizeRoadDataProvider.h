#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rewards/prizeroad/PrizeRoadState.h"

namespace Corvalis::Configuration {
class PrizeRoadTier;
}

namespace Corvalis::Commerce {

// The game's answers to the prize-road client, from the "PrizeRoadTiers"
// table: a tier's points target and its card-pack reward (the first product
// of the tier's reward transaction). A tier without a row needs 0 points and
// has no reward. Main thread.
class PrizeRoadDataProvider final : public Orvex::PrizeRoad::IPrizeRoadDataProvider {
public:
    // The `needed_points` of the first row of that road and tier; 0 when none.
    [[nodiscard]] std::int32_t GetMaxPointsForTier(const std::string& prizeRoadId,
                                                   std::uint32_t tierId) override;
    // A GachaPrizeRoadReward for the tier's card pack; null when the tier has
    // no row or its reward transaction has no product.
    [[nodiscard]] std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> CreateRewardForTier(
        const std::string& prizeRoadId, std::uint32_t tierId) override;

    // The card-pack id of the tier's reward; empty when there is none.
    [[nodiscard]] static std::string GetGachaPackRewardId(const std::string& prizeRoadId,
                                                          std::uint32_t tierId);
    // The tier's row found by key; null when the table has none.
    [[nodiscard]] static std::shared_ptr<Configuration::PrizeRoadTier> GetPrizeRoadTier(
        const std::string& prizeRoadId, std::uint32_t tierId);
    // The name of the first product of the transaction's bundle; empty for an
    // unknown transaction or an empty bundle.
    [[nodiscard]] static std::string GetGachaPackIdFromTransaction(const std::string& transactionName);
};

}  // namespace Corvalis::Commerce
