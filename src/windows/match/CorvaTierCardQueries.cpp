/*
 * Forwards each query to the loader's static functions, so callers of either interface get answers
 * from the same tables and player level.
 */
#include "windows/match/CorvaTierCardQueries.h"

#include "windows/match/CorvaTierCardDataLoader.h"

namespace Corvalis::UI {

std::shared_ptr<const Configuration::TierInfoEntity> CorvaTierCardQueries::GetHighestUnlockedTier() const {
    return CorvaTierCardDataLoader::GetHighestUnlockedTier();
}

bool CorvaTierCardQueries::OnlyHasTier1Unlocked() const {
    return CorvaTierCardDataLoader::OnlyHasTier1Unlocked();
}

std::shared_ptr<const Match::CorvaTierCardData> CorvaTierCardQueries::GetTierCardData(
    std::int32_t index) const {
    // The conversion passes on the row, rules and unlock level; the style and the profile manager
    // stay behind.
    const auto card = CorvaTierCardDataLoader::GetTierCardData(index);
    return card != nullptr ? card->ToMatchCard() : nullptr;
}

}  // namespace Corvalis::UI
