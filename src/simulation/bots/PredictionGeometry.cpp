// The parts of the look-ahead that ask the player rules: the walk, the aim
// points on the hit circle, the bot's movement range and the shot's velocity.
#include <cmath>

#include "platform/engine/Random.h"
#include "simulation/actions/AAction.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/player/ActionTools.h"
#include "simulation/player/PlayerPhysics.h"
#include "simulation/player/ReachCalculator.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::ActionParameters;

// Checks whether the bot can walk to the target x by the examined frame, and on success records
// the walk's direction and frames. The walk is placed as late as possible, so it ends exactly on
// PredictedFrame.
PredictionResult APredictionStrategy::PredictHorizontalMovement(PredictInfo& info,
                                                                const FixedVector2& targetPosition) {
    // Stored before the checks, so it is overwritten even when the result is Inconclusive.
    // PredictShotTrajectory reads it later.
    predictedPlayerPosition = targetPosition;
    const PlayerState& player = info.PlayerState();
    if (player.Position.Y() > WorldBoundaries::BottomLimit) return PredictionResult::Inconclusive;
    if (ReachabilityCalculator == nullptr) return PredictionResult::Inconclusive;
    const std::int32_t frames =
        ReachabilityCalculator->GetNumFramesToReachPositionX(player, targetPosition.X());
    // The walk must fit between the start and the examined frame. From frame 100 to 130 the
    // interval is 30, so 30 frames pass and 31 do not; a walk of one frame or less is not planned
    // either.
    if (frames <= 1 || frames > info.FrameInterval()) return PredictionResult::Inconclusive;
    if (!PlayerPhysics::GetMovementRange(player, info.GameState).Contains(targetPosition.X())) {
        return PredictionResult::Inconclusive;
    }
    shouldMoveRight = targetPosition.X() > player.Position.X();
    // For PredictedFrame 130 and a walk of 12 frames this is 118 to 130.
    MovementFrameRange = Utility::IntRange(info.PredictedFrame - frames, info.PredictedFrame);
    return PredictionResult::Success;
}

FixedVector2 APredictionStrategy::GetQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                          std::int32_t playerId, ShotQuadrant shotQuadrant) {
    // The enum value is the index into the angle table, so the order of ShotQuadrant and that of
    // CalculateQuadrantAngles must stay in step.
    return GetQuadrantCenterOffset(actionSettings, playerId,
                                   CalculateQuadrantAngles()[static_cast<std::size_t>(shotQuadrant)]);
}

// Gives the aim point relative to the player's position: a point at the given angle, in degrees,
// on a circle whose radius is the action's radius scaled by a tuning parameter, moved by the
// player's centre offset.
FixedVector2 APredictionStrategy::GetQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                          std::int32_t playerId, float quadrantCenterAngle) {
    const FixedVector2 center = actionSettings.GetPlayerCenterOffset(playerId);
    const ZRFloat radius =
        actionSettings.Radius * ZRFloat::FromNumber(ActionParameters::ActionQuadrantRadiusOffset().Value());
    FixedVector2 offset = FixedVector2::DirectionFromAngle(ZRFloat::FromNumber(quadrantCenterAngle) *
                                                           ZRFloat::DegreesToRadiansConversionRatio)
                              .Normalized() *
                          radius;
    // Only the circle part is mirrored here, before the centre is added, as the centre was already
    // requested for this player. With direction -1, an offset of (0.5, 0.3) and a centre of (-0.2,
    // 1) give (-0.7, 1.3).
    offset.SetX(offset.X() * ZRFloat(Player::Direction(playerId)));
    return offset + center;
}

FixedVector2 APredictionStrategy::GetRandomQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                                std::int32_t playerId) {
    return GetQuadrantCenterOffset(actionSettings, playerId, GetQuadrantAngles(0, 4));
}

ShotSpecifics APredictionStrategy::GetRegularShotSpecifics(const PredictInfo& info,
                                                           std::shared_ptr<InputKey> inputKey) {
    const Utility::ZRFloatRange range = PlayerPhysics::GetMovementRange(info.PlayerState(), info.GameState);
    return ShotSpecifics{std::move(inputKey), range.Minimum(), range.Maximum()};
}

// Works on the caller's states in place: it overwrites the player's position and the shuttle's
// velocity before predicting the landing. predictedPlayerPosition must therefore be set first, as
// PredictHorizontalMovement does.
PredictionResult APredictionStrategy::PredictShotTrajectory(const IShotAction& shotAction,
                                                            GameState& gameState, PlayerState& playerState) {
    // Gravity does not depend on the examined frame, so the answer is Break and not Inconclusive.
    if (GameSettings::Gravity() > ZRFloat::Zero) return PredictionResult::Break;
    // The player is moved first because the shot velocity is computed from this player state.
    playerState.Position = predictedPlayerPosition;
    gameState.BallState.Velocity = ActionTools::CalculateVelocityWithStaminaModifier(
        shotAction.GetShotVelocity(gameState, playerState), playerState);
    return PredictLanding(gameState);
}

}  // namespace Corvalis::Simulation
