#pragma once

#include <cstdint>

#include "simulation/stats/CorvaStats.h"

namespace Orvex::Corvalis::CorvaStats {

// A character with its equipment as the match reads it: the computed stat
// records, the ability and its starting charges, and the total power. The
// characters subsystem implements it; the match keeps one per player for the
// whole match (PlayerState::avatar) and only reads it.
//
// Main thread. Reading changes nothing; the records are owned by the avatar
// and live as long as it.
class ICorvaAvatar {
public:
    virtual ~ICorvaAvatar() = default;

    [[nodiscard]] virtual const ::Orvex::Corvalis::CorvaStats::SpeedStats& SpeedStats() const = 0;
    [[nodiscard]] virtual const ::Orvex::Corvalis::CorvaStats::StaminaStats& StaminaStats() const = 0;
    [[nodiscard]] virtual const ::Orvex::Corvalis::CorvaStats::JumpStats& JumpStats() const = 0;
    [[nodiscard]] virtual const ::Orvex::Corvalis::CorvaStats::ForceStats& ForceStats() const = 0;
    [[nodiscard]] virtual const ::Orvex::Corvalis::CorvaStats::SkillStats& SkillStats() const = 0;
    // The player's ability and the charges it starts with.
    [[nodiscard]] virtual std::int32_t AbilityId() const = 0;
    [[nodiscard]] virtual std::int32_t AbilityCharges() const = 0;
    // The sum of the stats.
    [[nodiscard]] virtual float TotalPower() const = 0;
};

}  // namespace Orvex::Corvalis::CorvaStats
