#pragma once

#include <array>
#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// The court and shot geometry of the actions and the bot: hit circles, angle
// windows, court zones and the turning of a force and an angle into the
// shuttle's velocity. Stateless; fixed-point throughout except the float
// angles of the windows.
//
// Court zones by |x| from the net: near the net up to OuterSideLimit / 3, mid
// court up to 2 × OuterSideLimit / 3, far court beyond.
class ActionTools {
public:
    using FixedVector2 = Orvex::Tornel::Physics::FixedVector2;
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;
    // Values at the net (0), at half court (1) and at InnerSideLimit (2).
    using ZonedValues = std::array<ZRFloat, 3>;

    ActionTools() = delete;

    // The player's position + the circle's centre offset for the player.
    [[nodiscard]] static FixedVector2 GetPlayerCenter(const PlayerState& playerState,
                                                      const ActionSettings& actionSettings);
    // Distance from the circle's centre < its radius + the shuttle's radius.
    [[nodiscard]] static bool IsBallInActionCircle(const PlayerState& playerState, const BallState& ballState,
                                                   const ActionSettings& actionSettings);
    // Distance < distance (strictly).
    [[nodiscard]] static bool ArePositionsCloserThanDistance(const FixedVector2& actionPosition,
                                                             const FixedVector2& ballPosition,
                                                             ZRFloat distance);
    // The direction from the circle's centre to the shuttle, world degrees
    // counter-clockwise from +x for both players, within [start, end].
    [[nodiscard]] static bool IsBallWithinAngle(const PlayerState& playerState, const BallState& ballState,
                                                const ActionSettings& actionSettings, float startAngle,
                                                float endAngle);
    // IsBallWithinAngle with baseAngle ∓ amplitude / 2.
    [[nodiscard]] static bool IsBallWithinAmplitude(const PlayerState& playerState,
                                                    const BallState& ballState,
                                                    const ActionSettings& actionSettings, float baseAngle,
                                                    float amplitude);
    [[nodiscard]] static bool IsPositionNearNet(const FixedVector2& point);
    [[nodiscard]] static bool IsPositionMidCourt(const FixedVector2& point);
    [[nodiscard]] static bool IsPositionFarCourt(const FixedVector2& point);

    // The unit direction at angleInDegrees from the horizontal, facing the
    // player's opponent.
    [[nodiscard]] static FixedVector2 GetBallDirection(ZRFloat angleInDegrees, std::int32_t playerId);
    // force × GetBallDirection(angle).
    [[nodiscard]] static FixedVector2 GetBallRelativeVelocity(std::int32_t playerId, ZRFloat force,
                                                              ZRFloat angle);
    // Force and angle interpolated by the shuttle's distance from the net.
    [[nodiscard]] static FixedVector2 GetBallRelativeVelocity(std::int32_t playerId,
                                                              const BallState& ballState,
                                                              const ZonedValues& forces,
                                                              const ZonedValues& angles);
    // Net values at the net, mid values at half court, far values at
    // InnerSideLimit; linear in between, extrapolated beyond.
    static void GetForceAndAngleFromCourtPosition(const BallState& ballState, const ZonedValues& forces,
                                                  const ZonedValues& angles, ZRFloat& force, ZRFloat& angle);
    // Lerp(valueA, valueB, |current - pointA| / |pointB - pointA|), not clamped.
    [[nodiscard]] static ZRFloat GetLerpValue(ZRFloat current, ZRFloat pointA, ZRFloat pointB, ZRFloat valueA,
                                              ZRFloat valueB);
    // Up to deltaForce by the shuttle's height off the regular circle's centre
    // (full at half a radius), up to deltaAngle by its distance from half a
    // radius behind the centre (full at a radius).
    static void CalculateHitPointVelocityModifier(ZRFloat deltaForce, ZRFloat deltaAngle,
                                                  const PlayerState& playerState, const BallState& ballState,
                                                  ZRFloat& forceModifier, ZRFloat& angleModifier);
    // The velocity's length times the player's ForceVariation.
    [[nodiscard]] static FixedVector2 CalculateVelocityWithStaminaModifier(const FixedVector2& velocity,
                                                                           const PlayerState& playerState);
    // The shuttle's velocity (stamina-scaled) and last toucher.
    static void AddBallHitVelocity(BallState& ballState, const FixedVector2& velocity,
                                   const PlayerState& playerState);
    // The shuttle's velocity as given and last toucher.
    static void AddServeHitVelocity(BallState& ballState, const FixedVector2& velocity,
                                    const PlayerState& playerState);
    static void UpdateBallStateOnHit(BallState& ballState, const FixedVector2& velocity,
                                     const PlayerState& playerState, bool useStaminaModifiers);
};

}  // namespace Corvalis::Simulation
