#pragma once

#include "simulation/state/IMatchConstantsSource.h"

namespace Orvex::Corvalis::Debug {

// The court and match constants' source in the game: the tuning parameters
// BallGravity, BallBounciness, CourtBackLimit and NetHeight (current values,
// read at every call) and the GameplayPhysics rows of the installed gameplay
// configuration (IGameplayConfiguration; none installed reads as no row).
class TuningMatchConstantsSource final : public ::Corvalis::Simulation::IMatchConstantsSource {
public:
    [[nodiscard]] float BallGravity() const override;
    [[nodiscard]] float BallBounciness() const override;
    [[nodiscard]] float CourtBackLimit() const override;
    [[nodiscard]] float NetHeight() const override;
    [[nodiscard]] std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const override;

    // The one instance, for IMatchConstantsSource::Install.
    [[nodiscard]] static const TuningMatchConstantsSource& Instance() noexcept;
};

// Every process-wide tuning value back to where a fresh process starts: the
// parameters' values and defaults (their assets'), the configuration
// reader's shared set, the debug menu's option sets and selected set (read
// again from the player preferences at next use) and the developer switches.
// Tests and the match runner call it between runs.
void ResetTuning();

}  // namespace Orvex::Corvalis::Debug
