/*
 * Answers questions about a road's tier from the tier table and the transactions its rows name.
 * The points target comes from a scan of the rows. The reward comes through a chain: the row by
 * its key, the row's reward transaction, the first product in that transaction's bundle, and a
 * reward object built from that product's name. A gap at one step becomes an empty or null answer
 * that the next step passes on.
 */
#include "commerce/promo/PrizeRoadDataProvider.h"

#include <limits>

#include "commerce/promo/GachaPrizeRoadReward.h"
#include "core/config/ConfigurationService.h"
#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Commerce {

namespace {

using Configuration::PrizeRoadTiers;

// Tier ids beyond the table's integer range have no row.
bool FitsTierColumn(std::uint32_t tierId) {
    // 2147483647 fits and 2147483648 does not; unchecked, the casts to std::int32_t below would
    // turn the latter into a negative id.
    return tierId <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace

std::int32_t PrizeRoadDataProvider::GetMaxPointsForTier(const std::string& prizeRoadId,
                                                        std::uint32_t tierId) {
    auto table = Orvex::Configuration::ConfigurationService::Get<PrizeRoadTiers>();
    if (table == nullptr || !FitsTierColumn(tierId)) return 0;
    for (const auto& entry : *table) {
        const auto& row = *entry.Row;
        if (row.PrizeRoadId() == prizeRoadId && row.TierId() == static_cast<std::int32_t>(tierId)) {
            return row.NeededPoints();
        }
    }
    return 0;
}

std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> PrizeRoadDataProvider::CreateRewardForTier(
    const std::string& prizeRoadId, std::uint32_t tierId) {
    std::string packId = GetGachaPackRewardId(prizeRoadId, tierId);
    if (packId.empty()) return nullptr;
    // The id is not checked against the catalogue here, so a non-null reward can still have a null
    // GachaPack().
    return std::make_shared<GachaPrizeRoadReward>(std::move(packId));
}

std::string PrizeRoadDataProvider::GetGachaPackRewardId(const std::string& prizeRoadId,
                                                        std::uint32_t tierId) {
    const auto tier = GetPrizeRoadTier(prizeRoadId, tierId);
    if (tier == nullptr || !tier->RewardTransaction().has_value()) return {};
    return GetGachaPackIdFromTransaction(*tier->RewardTransaction());
}

std::shared_ptr<Configuration::PrizeRoadTier> PrizeRoadDataProvider::GetPrizeRoadTier(
    const std::string& prizeRoadId, std::uint32_t tierId) {
    auto table = Orvex::Configuration::ConfigurationService::Get<PrizeRoadTiers>();
    if (table == nullptr || !FitsTierColumn(tierId)) return nullptr;
    return table->Find(PrizeRoadTiers::Key(prizeRoadId, static_cast<std::int32_t>(tierId)));
}

std::string PrizeRoadDataProvider::GetGachaPackIdFromTransaction(const std::string& transactionName) {
    const Orvex::Qbx::TransactionPtr transaction = Orvex::Qbx::QbxHelper::GetTransaction(transactionName);
    if (transaction == nullptr || transaction->Bundle() == nullptr) return {};
    for (const auto& product : transaction->Bundle()->ProductPropertyValues().Products()) {
        // Null entries are passed over: for a list of null, A, B the answer is A, and B is never
        // looked at.
        if (product != nullptr) return product->Name();
    }
    return {};
}

}  // namespace Corvalis::Commerce
