#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvalis::Services {
class ServerTimestampConverter;
}

namespace Orvex::PrizeRoad {

// A tier's prize, made by the game's data provider; no members of its own.
class IPrizeRoadReward {
public:
    virtual ~IPrizeRoadReward() = default;
};

// What the game knows of a road's tiers from its configuration. Main thread;
// may throw for a tier it has no row for (the get then fails).
class IPrizeRoadDataProvider {
public:
    virtual ~IPrizeRoadDataProvider() = default;
    [[nodiscard]] virtual std::int32_t GetMaxPointsForTier(const std::string& prizeRoadId,
                                                           std::uint32_t tierId) = 0;
    [[nodiscard]] virtual std::shared_ptr<IPrizeRoadReward> CreateRewardForTier(
        const std::string& prizeRoadId, std::uint32_t tierId) = 0;
};

struct PrizeRoadTierState {
    std::uint32_t Tier = 0;  // from 1
    bool IsClaimed = false;
    std::int32_t MaxPoints = 0;  // the total the tier needs
    std::shared_ptr<IPrizeRoadReward> PrizeRoadReward;
};

// The player's current road. Element i of PrizeRoadTiers is tier i + 1, every
// element present (the manager checks each answer before it makes a state).
// The converter is borrowed and lives for the application.
class PrizeRoadState {
public:
    explicit PrizeRoadState(const ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter)
        : serverTimestampConverter(serverTimestampConverter) {}

    // The largest MaxPoints over the tiers, from 0.
    [[nodiscard]] std::int32_t GetMaxPoints() const;
    // The lowest-numbered unclaimed tier; the last tier when all are claimed.
    // Null for a road without tiers.
    [[nodiscard]] const PrizeRoadTierState* GetCurrentTierState() const;
    // Every tier claimed (false for a road without tiers).
    [[nodiscard]] bool IsPrizeRoadCompleted() const;
    // Seconds from now until the server moment StarTimestamp; negative once past.
    [[nodiscard]] double GetTimeLeftInSeconds() const;

    std::uint32_t CurrentPoints = 0;
    std::string PrizeRoadId;
    // A state made from an add-points answer: no tiers, no reset moment.
    bool NeedsRefresh = false;
    // Server Unix seconds at which the road resets.
    std::uint64_t StarTimestamp = 0;
    const ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter;
    std::vector<PrizeRoadTierState> PrizeRoadTiers;
};

}  // namespace Orvex::PrizeRoad
