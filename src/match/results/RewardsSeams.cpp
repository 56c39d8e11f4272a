#include "match/results/RewardsSeams.h"

#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {
namespace {

IGachaPacks* installedPacks = nullptr;
IRewardCardProvider* installedProvider = nullptr;

}  // namespace

std::shared_ptr<const GachaPack> GachaPacks::GetGachaPackFromID(const std::string& id) {
    return installedPacks != nullptr ? installedPacks->GetGachaPackFromID(id) : nullptr;
}

void GachaPacks::Install(IGachaPacks* catalogue) noexcept { installedPacks = catalogue; }

std::vector<RewardCardData> RewardCardProvider::GetRewardCardsFromProductsEarned(
    const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost) {
    if (installedProvider == nullptr) {
        throw Platform::InvalidOperationException("No reward-card provider is installed.");
    }
    return installedProvider->GetRewardCardsFromProductsEarned(changes, gemCost);
}

void RewardCardProvider::Install(IRewardCardProvider* provider) noexcept { installedProvider = provider; }

}  // namespace Orvex::Gacha
