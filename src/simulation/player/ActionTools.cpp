/*
 * Locates the shuttle relative to a player's hit circle and to the court, and turns a force and an
 * angle into a velocity. The circle tests share one mirrored centre. The shot functions chain from
 * interpolation over the court, through a mirrored unit direction, to force times direction.
 * UpdateBallStateOnHit then stores a velocity in the ball together with the id of the player who
 * hit it.
 */
#include "simulation/player/ActionTools.h"

#include "simulation/state/BallState.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Simulation {

using FixedVector2 = ActionTools::FixedVector2;
using ZRFloat = ActionTools::ZRFloat;

namespace {

ZRFloat NetX() { return WorldBoundaries::Net::GetPivotPosition().X(); }

}  // namespace

FixedVector2 ActionTools::GetPlayerCenter(const PlayerState& playerState,
                                          const ActionSettings& actionSettings) {
    return playerState.Position + actionSettings.GetPlayerCenterOffset(playerState.Id);
}

bool ActionTools::IsBallInActionCircle(const PlayerState& playerState, const BallState& ballState,
                                       const ActionSettings& actionSettings) {
    // Adding the radii makes this circle against circle: with radii 1 and 0.1 a distance of 1.05
    // is a hit, 1.2 is not.
    return ArePositionsCloserThanDistance(GetPlayerCenter(playerState, actionSettings), ballState.Position,
                                          actionSettings.Radius + ballState.Radius());
}

bool ActionTools::ArePositionsCloserThanDistance(const FixedVector2& actionPosition,
                                                 const FixedVector2& ballPosition, ZRFloat distance) {
    return FixedVector2::Distance(actionPosition, ballPosition) < distance;
}

bool ActionTools::IsBallWithinAngle(const PlayerState& playerState, const BallState& ballState,
                                    const ActionSettings& actionSettings, float startAngle, float endAngle) {
    const FixedVector2 direction = ballState.Position - GetPlayerCenter(playerState, actionSettings);
    const ZRFloat angle = direction.Normalized().Angle() * ZRFloat::RadiansToDegreesConversionRatio;
    // Plain comparisons without wrap-around, so a window whose start is above its end, such as 170
    // to -170, matches nothing.
    return ZRFloat::FromNumber(startAngle) <= angle && angle <= ZRFloat::FromNumber(endAngle);
}

bool ActionTools::IsBallWithinAmplitude(const PlayerState& playerState, const BallState& ballState,
                                        const ActionSettings& actionSettings, float baseAngle,
                                        float amplitude) {
    // The amplitude is the full width of the window: base 90 with amplitude 60 accepts 60 to 120.
    return IsBallWithinAngle(playerState, ballState, actionSettings, baseAngle - amplitude / 2,
                             baseAngle + amplitude / 2);
}

bool ActionTools::IsPositionNearNet(const FixedVector2& point) {
    // Abs folds both halves of the court onto one, so the same limit serves either side.
    return ZRFloat::Abs(point.X()) <= NetX() + WorldBoundaries::NearNetDistance();
}

bool ActionTools::IsPositionMidCourt(const FixedVector2& point) {
    // With the net at 0, a near-net distance of 3 and an OuterSideLimit of 9, this accepts |x|
    // above 3 and up to 6.
    return !IsPositionNearNet(point) &&
           ZRFloat::Abs(point.X()) <= NetX() + ZRFloat(2) * (WorldBoundaries::OuterSideLimit() / ZRFloat(3));
}

bool ActionTools::IsPositionFarCourt(const FixedVector2& point) {
    // Defined as the remainder, so a point falls in exactly one of the three zones, and one beyond
    // the side limit still counts as far court.
    return !IsPositionNearNet(point) && !IsPositionMidCourt(point);
}

FixedVector2 ActionTools::GetBallDirection(ZRFloat angleInDegrees, std::int32_t playerId) {
    const FixedVector2 v =
        FixedVector2::DirectionFromAngle(angleInDegrees * ZRFloat::DegreesToRadiansConversionRatio);
    // Only x is mirrored, so an upward shot stays upward for both players: with a direction of -1,
    // 60 degrees becomes 120.
    return FixedVector2(v.X() * ZRFloat(Player::Direction(playerId)), v.Y()).Normalized();
}

FixedVector2 ActionTools::GetBallRelativeVelocity(std::int32_t playerId, ZRFloat force, ZRFloat angle) {
    return force * GetBallDirection(angle, playerId);
}

FixedVector2 ActionTools::GetBallRelativeVelocity(std::int32_t playerId, const BallState& ballState,
                                                  const ZonedValues& forces, const ZonedValues& angles) {
    ZRFloat force;
    ZRFloat angle;
    GetForceAndAngleFromCourtPosition(ballState, forces, angles, force, angle);
    return force * GetBallDirection(angle, playerId);
}

void ActionTools::GetForceAndAngleFromCourtPosition(const BallState& ballState, const ZonedValues& forces,
                                                    const ZonedValues& angles, ZRFloat& force,
                                                    ZRFloat& angle) {
    const ZRFloat c = ZRFloat::Abs(ballState.Position.X());
    ZRFloat a = NetX();
    ZRFloat b = WorldBoundaries::HalfCourtX();
    std::size_t i = 0;
    // Picks the segment, net to half court or half court to InnerSideLimit. The two share entry 1,
    // so the result has no jump at half court. With the net at 0, half court at 4, InnerSideLimit
    // at 8 and forces 10, 20, 40, a shuttle at |x| = 6 is halfway along the second segment and
    // gets 30.
    if (ZRFloat::Abs(c) > ZRFloat::Abs(b)) {
        a = WorldBoundaries::HalfCourtX();
        b = WorldBoundaries::InnerSideLimit();
        i = 1;
    }
    force = GetLerpValue(c, a, b, forces[i], forces[i + 1]);
    angle = GetLerpValue(c, a, b, angles[i], angles[i + 1]);
}

ZRFloat ActionTools::GetLerpValue(ZRFloat current, ZRFloat pointA, ZRFloat pointB, ZRFloat valueA,
                                  ZRFloat valueB) {
    // The distance to pointA carries no sign, so with points 2 and 6 a current of 1 gives the same
    // fraction as 3, 0.25. The points must differ, as their distance is the divisor.
    return ZRFloat::Lerp(valueA, valueB, ZRFloat::Abs(current - pointA) / ZRFloat::Abs(pointB - pointA));
}

void ActionTools::CalculateHitPointVelocityModifier(ZRFloat deltaForce, ZRFloat deltaAngle,
                                                    const PlayerState& playerState,
                                                    const BallState& ballState, ZRFloat& forceModifier,
                                                    ZRFloat& angleModifier) {
    const ActionSettings regular = playerState.RegularSettings();
    const FixedVector2 center = GetPlayerCenter(playerState, regular);
    const ZRFloat r = regular.Radius;
    const ZRFloat halfR = r / ZRFloat(2);
    // Height above and below the centre count alike, and the clamp keeps fy / halfR between 0 and
    // 1. With a radius of 2, a shuttle 0.5 off the centre gets half of deltaForce.
    const ZRFloat fy =
        ZRFloat::Clamp(ZRFloat::Abs(ballState.Position.Y() - center.Y()), ZRFloat::Zero, halfR);
    // Behind means away from the opponent. For direction 1, centre x 5 and radius 2 the back point
    // is 4: a shuttle at x 5 gets half of deltaAngle, and one at 6 or further forward gets all of
    // it.
    const ZRFloat backPoint = center.X() - ZRFloat(Player::Direction(playerState.Id)) * halfR;
    const ZRFloat fx = ZRFloat::Clamp(ZRFloat::Abs(ballState.Position.X() - backPoint), ZRFloat::Zero, r);
    forceModifier = ZRFloat::Lerp(ZRFloat::Zero, deltaForce, fy / halfR);
    angleModifier = ZRFloat::Lerp(ZRFloat::Zero, deltaAngle, fx / r);
}

FixedVector2 ActionTools::CalculateVelocityWithStaminaModifier(const FixedVector2& velocity,
                                                               const PlayerState& playerState) {
    // Splitting off the length lets the variation change the speed but not the direction: (3, 4)
    // with a variation of 0.5 goes from length 5 to 2.5.
    return velocity.Normalized() * (velocity.Magnitude() * playerState.ForceVariation.Value());
}

void ActionTools::AddBallHitVelocity(BallState& ballState, const FixedVector2& velocity,
                                     const PlayerState& playerState) {
    ballState.Velocity = CalculateVelocityWithStaminaModifier(velocity, playerState);
    ballState.LastPlayerIdToTouch = playerState.Id;
}

void ActionTools::AddServeHitVelocity(BallState& ballState, const FixedVector2& velocity,
                                      const PlayerState& playerState) {
    // Stored unscaled, so the player's ForceVariation has no influence here.
    ballState.Velocity = velocity;
    ballState.LastPlayerIdToTouch = playerState.Id;
}

void ActionTools::UpdateBallStateOnHit(BallState& ballState, const FixedVector2& velocity,
                                       const PlayerState& playerState, bool useStaminaModifiers) {
    if (useStaminaModifiers) {
        AddBallHitVelocity(ballState, velocity, playerState);
    } else {
        AddServeHitVelocity(ballState, velocity, playerState);
    }
}

}  // namespace Corvalis::Simulation
