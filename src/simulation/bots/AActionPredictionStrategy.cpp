/*
 * Decides, for one examined frame of the look-ahead, whether the bot can play a shot, and records
 * the key press that would do it. Evaluate calls Predict on each frame it examines; frames that
 * fail the common waits stop there, the others go on to the derived strategy's
 * PredictActionResult. That hook can combine the quadrant tests, which check reach and fill
 * ShotInput, with TrySimulateActionResult, which checks where the shot lands. The wait for the
 * next action and the quadrant offsets are cached per evaluation, and OnEvaluationStarted must
 * clear them before they are used again.
 */
#include "simulation/bots/AActionPredictionStrategy.h"

#include "platform/engine/Time.h"
#include "simulation/actions/AAction.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/state/GameSettings.h"

namespace Corvalis::Simulation {

// Inconclusive lets Evaluate go on to later frames, while Break ends the look-ahead on any frame
// after the first. So the conditions that time can cure, the action block and the shuttle's side,
// give Inconclusive.
PredictionResult AActionPredictionStrategy::Predict(PredictInfo& info,
                                                    const Configuration::BotsSetting& botSettings) {
    const BallState& shuttle = info.BallState();
    if (shuttle.LastPlayerIdToTouch == info.PlayerId) return PredictionResult::Break;
    // The comparison includes equality: a frame exactly at the blocked-until time still waits.
    if (ZRFloat::FromNumber(GetFrameTime(info)) <= info.PlayerState().NextActionBlockedUntilTime) {
        return PredictionResult::Inconclusive;
    }
    if (PlayerStatic::IsBallOnOppositeField(info.PlayerId, shuttle.Position))
        return PredictionResult::Inconclusive;
    return PredictActionResult(info, botSettings);
}

std::optional<PredictionResult> AActionPredictionStrategy::KnownResult(const GameState& start,
                                                                       std::int32_t playerId,
                                                                       const Configuration::BotsSetting&) {
    // The toucher can settle the whole evaluation because Evaluate puts the start's toucher back
    // before each simulated step.
    if (start.BallState.LastPlayerIdToTouch == playerId) return PredictionResult::Break;
    return std::nullopt;
}

float AActionPredictionStrategy::GetFrameTime(std::int32_t frameInterval) const {
    return evaluationStartTime + evaluationFixedDeltaTime * static_cast<float>(frameInterval);
}

// Must stay in step with the waits in Predict: a true result makes Evaluate skip the frame without
// calling Predict at all.
bool AActionPredictionStrategy::IsSurelyInconclusive(const GameState& gameState, std::int32_t playerId,
                                                     std::int32_t frameInterval) const {
    // The frame time grows with the interval, so the wait for the next action
    // ends at one interval for the whole look-ahead (the player stands still).
    if (firstActionFrame < 0) {
        const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(gameState, playerId);
        firstActionFrame = 0;
        // With a start time of 10.00, a step of 0.02 and a block until 10.05, intervals 0 to 2 are
        // blocked and the result is 3. If the block outlasts the look-ahead, the count stops at
        // LookAheadFrames and every later frame is skipped.
        while (firstActionFrame < LookAheadFrames &&
               ZRFloat::FromNumber(GetFrameTime(firstActionFrame)) <= player.NextActionBlockedUntilTime) {
            ++firstActionFrame;
        }
    }
    if (frameInterval < firstActionFrame) return true;
    return PlayerStatic::IsBallOnOppositeField(playerId, gameState.BallState.Position);
}

PredictionResult AActionPredictionStrategy::PredictAllQuadrants(PredictInfo& info,
                                                                const ShotSpecifics& shotSpecifics,
                                                                const AActionInput& actionInput) {
    // Without a success the last quadrant's result is returned, so a Break from an earlier
    // quadrant followed by Inconclusive from the last gives Inconclusive. Stopping at the first
    // success also keeps that quadrant's ShotInput and predictedPlayerPosition from being
    // overwritten.
    PredictionResult result = PredictionResult::Inconclusive;
    for (std::int32_t quadrant = 0; quadrant < NumOfQuadrants; ++quadrant) {
        result = PredictSpecificQuadrantShot(info, shotSpecifics, actionInput,
                                             static_cast<ShotQuadrant>(quadrant));
        if (result == PredictionResult::Success) break;
    }
    return result;
}

PredictionResult AActionPredictionStrategy::PredictSpecificQuadrantShot(PredictInfo& info,
                                                                        const ShotSpecifics& shotSpecifics,
                                                                        const AActionInput& actionInput,
                                                                        ShotQuadrant shotQuadrant) {
    // Radius and offsets are filled together on first use, so the flag vouches for both.
    if (!quadrantsKnown) {
        const ActionSettings settings = info.PlayerState().RegularSettings();
        regularRadius = settings.Radius;
        for (std::int32_t quadrant = 0; quadrant < NumOfQuadrants; ++quadrant) {
            quadrantOffsets[static_cast<std::size_t>(quadrant)] =
                GetQuadrantCenterOffset(settings, info.PlayerId, static_cast<ShotQuadrant>(quadrant));
        }
        quadrantsKnown = true;
    }
    return PredictRegularShot(info, shotSpecifics, regularRadius,
                              quadrantOffsets[static_cast<std::size_t>(shotQuadrant)], actionInput);
}

PredictionResult AActionPredictionStrategy::PredictRegularQuadrantShot(PredictInfo& info,
                                                                       const ShotSpecifics& shotSpecifics,
                                                                       const AActionInput& actionInput) {
    const ActionSettings settings = info.PlayerState().RegularSettings();
    // The quadrant is drawn anew on each call, so successive frames of one evaluation may test
    // different aim points.
    return PredictRegularShot(info, shotSpecifics, settings.Radius,
                              GetRandomQuadrantCenterOffset(settings, info.PlayerId), actionInput);
}

PredictionResult AActionPredictionStrategy::PredictRegularShot(PredictInfo& info,
                                                               const ShotSpecifics& shotSpecifics,
                                                               ZRFloat actionRadius,
                                                               const FixedVector2& centerOffset,
                                                               const AActionInput& actionInput) {
    // The target is where the player must stand for the shuttle to sit at centerOffset: a shuttle
    // at x 3.0 with an offset of 0.5 gives 2.5.
    const FixedVector2 target = GetPlayerActionTargetPosition(info, centerOffset);
    predictedPlayerPosition = target;
    if (target.X() < shotSpecifics.LowerLimit || target.X() > shotSpecifics.UpperLimit) {
        return PredictionResult::Inconclusive;
    }
    const FixedVector2 aim = info.PlayerState().Position + centerOffset;
    // A shuttle still above the aim height may come down to it in a later frame, so this only
    // waits.
    if (info.BallState().Position.Y() > aim.Y()) return PredictionResult::Inconclusive;
    const PredictionResult movement = PredictHorizontalMovement(info, target);
    if (movement != PredictionResult::Success) return movement;
    // The shuttle's top edge has reached or passed the bottom of the circle. With the aim at y 2.0
    // and an action radius of 0.5, a shuttle of radius 0.1 breaks at y 1.4 or lower.
    if (info.BallState().Position.Y() + info.BallState().Radius() <= aim.Y() - actionRadius) {
        return PredictionResult::Break;
    }
    // Written only once every test has passed; Reset clears ShotInput before each frame, and
    // GenerateShotInput queues nothing while the key is null. The duration moves
    // PredictionEndFrame, where the lock input goes.
    ShotInputDuration = actionInput.EffectEndFrame();
    ShotInput.Frame = info.PredictedFrame;
    ShotInput.Key = shotSpecifics.InputKey;
    return PredictionResult::Success;
}

PredictionResult AActionPredictionStrategy::PredictActionTrajectory(PredictInfo& info,
                                                                    const AActionInput& actionInput) {
    for (const auto& action : actionInput.Actions) {
        const auto* shot = dynamic_cast<const IShotAction*>(action.get());
        if (shot == nullptr) continue;
        // The trigger test sees copies; the landing test then runs on the info's own state.
        const GameState gameState = info.GameState;
        const PlayerState playerState = info.PlayerState();
        if (!action->HasTriggerCondition(gameState, playerState)) continue;
        // The first shot whose trigger holds decides the result; later actions are not tried even
        // if this one lands badly.
        return PredictShotTrajectory(*shot, info.GameState, info.PlayerState());
    }
    return PredictionResult::Inconclusive;
}

PredictionResult AActionPredictionStrategy::TrySimulateActionResult(PredictInfo& info,
                                                                    const AActionInput& actionInput,
                                                                    float missChance,
                                                                    PredictionResult result) {
    if (result != PredictionResult::Success) return result;
    // A random value of 0.15 against a miss chance of 0.2 skips the landing test and keeps the
    // success. The value is drawn once per evaluation, so the choice does not flip between frames.
    if (info.FixedRandomValue < missChance) return PredictionResult::Success;
    return PredictActionTrajectory(info, actionInput);
}

}  // namespace Corvalis::Simulation
