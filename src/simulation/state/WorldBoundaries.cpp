/*
 * Derives the court's x limits, start positions and net points from tuning values and fixed
 * constants. The inner limit and serve position go through one lazily filled cache, which keeps
 * its first result until Reset empties it. Everything else is worked out per call, so after a
 * tuning change the two groups can disagree until Reset.
 */
#include "simulation/state/WorldBoundaries.h"

#include <optional>

#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchConstantsSource.h"

namespace Corvalis::Simulation {

namespace {

struct SideLimits {
    ZRFloat innerSideLimit;
    ZRFloat servePositionX;
};

std::optional<SideLimits> sideLimits;

const SideLimits& Limits() {
    if (!sideLimits) {
        // Two radii are one ball diameter: an outer limit of 7 and a radius of 0.5 give 6, and a
        // serve position of about 4.8.
        const ZRFloat inner = WorldBoundaries::OuterSideLimit() - 2 * GameSettings::BallSettings.BaseRadius;
        sideLimits = SideLimits{inner, inner * ZRFloat::FromNumber(0.8f)};
    }
    return *sideLimits;
}

// The facing of a player along x: +1 for player 0, -1 for any other id.
constexpr ZRFloat Direction(std::int32_t playerID) noexcept { return playerID == 0 ? 1 : -1; }

}  // namespace

ZRFloat WorldBoundaries::InnerSideLimit() { return Limits().innerSideLimit; }

ZRFloat WorldBoundaries::ServePositionX() { return Limits().servePositionX; }

ZRFloat WorldBoundaries::OuterSideLimit() {
    return ZRFloat::FromNumber(IMatchConstantsSource::Current().CourtBackLimit());
}

ZRFloat WorldBoundaries::NearNetDistance() { return OuterSideLimit() / ZRFloat::FromNumber(3); }

ZRFloat WorldBoundaries::HalfCourtX() {
    const ZRFloat pivotX = Net::GetPivotPosition().X();
    // Measured from the pivot, so the midpoint holds even for a net away from x = 0.
    return (OuterSideLimit() - pivotX) / 2 + pivotX;
}

std::int32_t WorldBoundaries::GetPlayerSide(const FixedVector2& position) noexcept {
    return position.X() < Net::GetPivotPosition().X() ? 0 : 1;
}

FixedVector2 WorldBoundaries::GetPlayerMatchStartPosition(std::int32_t playerID) noexcept {
    // Negated because a player stands on the side opposite to the facing.
    return {-Direction(playerID) * PlayerMatchStartPositionX, PlayerInitialPositionY};
}

void WorldBoundaries::Reset() noexcept {
    TopLimit = ZRFloat::FromNumber(8.14f);
    sideLimits.reset();
}

ZRFloat WorldBoundaries::Net::BaseWallHeight() {
    return ZRFloat::FromNumber(IMatchConstantsSource::Current().NetHeight());
}

FixedVector2 WorldBoundaries::Net::GetPivotPosition() noexcept { return {BasePositionX, BottomLimit}; }

FixedVector2 WorldBoundaries::Net::GetTopCenterPosition(
    const Orvex::Corvalis::Stats::Attribute& netWallHeight) {
    const FixedVector2 pivot = GetPivotPosition();
    // A height of 1.5 over the floor at -3 puts the top at y = -1.5.
    return {pivot.X(), pivot.Y() + netWallHeight.Value()};
}

}  // namespace Corvalis::Simulation
