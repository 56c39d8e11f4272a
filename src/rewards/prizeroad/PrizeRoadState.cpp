/*
 * Answers questions about a road from its tier list and reset time, without changing either. The
 * completion check builds on the current tier, and both rely on the tiers being stored in
 * ascending order.
 */
#include "rewards/prizeroad/PrizeRoadState.h"

#include <algorithm>

#include "services/game/VorlinkConnectionManager.h"

namespace Orvex::PrizeRoad {

std::int32_t PrizeRoadState::GetMaxPoints() const {
    std::int32_t max = 0;
    for (const PrizeRoadTierState& tier : PrizeRoadTiers) max = std::max(max, tier.MaxPoints);
    return max;
}

const PrizeRoadTierState* PrizeRoadState::GetCurrentTierState() const {
    if (PrizeRoadTiers.empty()) return nullptr;
    const PrizeRoadTierState* current = &PrizeRoadTiers.back();
    // Runs from the last tier to the first without stopping, so the lowest unclaimed one is
    // assigned last: with only tier 1 of 3 claimed, current ends at tier 2.
    for (auto it = PrizeRoadTiers.rbegin(); it != PrizeRoadTiers.rend(); ++it) {
        if (!it->IsClaimed) current = &*it;
    }
    return current;
}

bool PrizeRoadState::IsPrizeRoadCompleted() const {
    const PrizeRoadTierState* current = GetCurrentTierState();
    // The last tier is also current while it alone is unclaimed, hence the IsClaimed test.
    return current != nullptr && current == &PrizeRoadTiers.back() && current->IsClaimed;
}

double PrizeRoadState::GetTimeLeftInSeconds() const {
    const double server = static_cast<double>(StarTimestamp);
    if (serverTimestampConverter == nullptr) {
        return server - ::Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds();
    }
    return serverTimestampConverter->ConvertServerTimestampToTimeLeft(server);
}

}  // namespace Orvex::PrizeRoad
