/*
 * Decides what the bot does next: serve, walk, let a smash go, or play one of several shots. The
 * predicting strategies are handed a predicted moment and answer Success, Break when a rule or a
 * draw rejects the strategy, or Inconclusive when that moment does not suit. The shots share one
 * path: check that the wind-up fits, move PredictedFrame back by it, predict the walk to the
 * shuttle, then simulate the hit. Chances are compared either with info.FixedRandomValue, which
 * several checks share, or with a fresh draw per call. Some strategies keep state between calls,
 * so the order of calls matters.
 */
#include "simulation/bots/BotStrategies.h"

#include <algorithm>

#include "platform/engine/Random.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/player/PlayerPhysics.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

using Configuration::BotsSetting;

namespace {

// The shot keys a plan names. The plan's keys are copies of them
// (APredictionStrategy::GenerateShotInput), so one unchanging object of each
// serves every examined frame.
std::shared_ptr<InputKey> MakeKey(bool InputKey::*flag) {
    // A null flag yields a key with no shot set.
    auto key = std::make_shared<InputKey>();
    if (flag != nullptr) (*key).*flag = true;
    return key;
}
// Returns shared objects that are built on the first call and live until the program ends. Callers
// must not modify them, since a change would show up in every later plan using the same key. A
// flag other than the four compared below gets the key without a shot.
const std::shared_ptr<InputKey>& KeyWith(bool InputKey::*flag) {
    static const std::shared_ptr<InputKey> clear = MakeKey(&InputKey::ClearShot);
    static const std::shared_ptr<InputKey> drop = MakeKey(&InputKey::DropShot);
    static const std::shared_ptr<InputKey> smart = MakeKey(&InputKey::SmartShot);
    static const std::shared_ptr<InputKey> jump = MakeKey(&InputKey::JumpShot);
    static const std::shared_ptr<InputKey> none = MakeKey(nullptr);
    if (flag == &InputKey::ClearShot) return clear;
    if (flag == &InputKey::DropShot) return drop;
    if (flag == &InputKey::SmartShot) return smart;
    if (flag == &InputKey::JumpShot) return jump;
    return none;
}

}  // namespace

// ---- the low-stamina rule --------------------------------------------------

bool ISmashStrategy::TrySmashOnLowStamina(float randomValue, const BotsSetting& botSettings) {
    // Without a driver, a state manager or a stamina state the bar counts as full.
    ZRFloat progress = ZRFloat::One;
    const IMatchDriver* driver = IMatchDriver::Current();
    if (driver != nullptr && driver->StateManager() != nullptr) {
        // The bar is PlayerTwo's, taken from the current state and not from a predicted one, so
        // the moment being examined has no influence on it.
        const auto& stamina = driver->GetCurrentGameStateReadonly().PlayerTwo.StaminaState();
        if (stamina != nullptr) progress = stamina->BarState.NormalizedProgress();
    }
    // With a threshold of 0.3 and a chance of 0.4, a bar at 0.3 passes whatever the draw. A bar at
    // 0.25 passes with a draw of 0.35 but not with 0.5.
    if (progress >= ZRFloat::FromNumber(botSettings.LowStaminaSmashThreshold())) return true;
    return randomValue < botSettings.LowStaminaSmashChance();
}

// ---- serving ---------------------------------------------------------------

ServingStrategy::ServingStrategy(ZRFloat level)
    : offensiveLevel(level),
      clearServeActionInput(std::make_shared<ClearServeActionInput>()),
      dropServeActionInput(std::make_shared<DropServeActionInput>()) {}

ServingStrategy::~ServingStrategy() = default;

// Works on the last game state and predicts nothing. Without a running match the answer is Break,
// as it is when another player holds the shuttle.
PredictionResult ServingStrategy::Evaluate(std::int32_t playerId, const BotsSetting&) {
    const IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return PredictionResult::Break;
    const GameState& state = driver->GetLastGameStateReadonly();
    return state.IsServing() && state.PlayerIdWithBall == playerId ? PredictionResult::Success
                                                                   : PredictionResult::Break;
}

// Plans two keys counted from the last key frame. With k = 100, d = 12 and an effect ending at
// frame 20 of a clear serve, the serve key falls on frame 112 and the lock key on 132.
BotInputList ServingStrategy::GenerateInput(std::int32_t playerId, StatesManager& statesManager) {
    const std::int32_t k = statesManager.LastKeyFrame;
    const std::int32_t d = Platform::Random::Range(0, 40);
    // The comparison is strict: at a level of 0.3 a draw of 0.29 gives a drop and 0.3 a clear.
    const bool drop = ZRFloat::FromNumber(Platform::Random::Value()) < offensiveLevel;
    auto serve = std::make_shared<InputKey>(playerId, k + d);
    (drop ? serve->DropShot : serve->ClearShot) = true;
    const AActionInput& input = drop ? static_cast<const AActionInput&>(*dropServeActionInput)
                                     : static_cast<const AActionInput&>(*clearServeActionInput);
    // The lock waits for the effect end of the serve actually chosen, so input must follow the
    // same drop decision as the key.
    auto lock = std::make_shared<InputKey>(playerId, k + d + input.EffectEndFrame());
    lock->Lock = true;
    return {serve, lock};
}

// ---- the clear-or-drop choice ----------------------------------------------

PredictionResult ConditionalStrategy::Evaluate(std::int32_t playerId, const BotsSetting& botSettings) {
    // Draws anew on each call and remembers the choice, because GenerateInput and
    // GetCalculatedMissChance go to the remembered strategy. Evaluating again before generating
    // may therefore switch strategies. With firstChance 0.7 a draw of 0.7 takes first and 0.71
    // takes second; a Break from the chosen one does not fall back to the other.
    selectedStrategy = Platform::Random::Value() <= firstChance ? first : second;
    return selectedStrategy->Evaluate(playerId, botSettings);
}

// ---- walking without a shot ------------------------------------------------

PredictionResult PostShotStrategy::Predict(PredictInfo& info, const BotsSetting& botSettings) {
    // A touch by someone else re-arms the walk, so the bot can walk once after each of its own
    // hits.
    if (info.BallState().LastPlayerIdToTouch != info.PlayerId) {
        alreadyDone = false;
        return PredictionResult::Break;
    }
    if (alreadyDone) return PredictionResult::Break;
    const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(info.GameState, info.PlayerId);
    const Utility::ZRFloatRange range = PlayerPhysics::GetMovementRange(player, info.GameState);
    // Half the width of the movement range, scaled by the row's offset. A range from 2 to 6 with
    // PostShotOffset 0.5 gives 4 * 0.5 * 0.5 = 1.
    ZRFloat offset = (range.Maximum() - range.Minimum()) * ZRFloat::Half *
                     ZRFloat::FromNumber(botSettings.PostShotOffset());
    // The side is drawn on each call, so two examined moments may aim at different sides of the
    // middle.
    offset = offset * ZRFloat(Platform::Random::Value() > 0.5f ? 1 : -1);
    // Starting from the player's own position keeps its height; only X is replaced.
    targetPosition = player.Position;
    targetPosition.SetX(WorldBoundaries::HalfCourtX() + offset);
    const PredictionResult result = PredictHorizontalMovement(info, targetPosition);
    // Set on Success alone, so a walk that could not be planned is tried again.
    alreadyDone = result == PredictionResult::Success;
    return result;
}

// Answers from the starting state where no prediction is needed; nullopt means that Predict has to
// decide. It also resets alreadyDone, so the walk is re-armed even when Predict is not reached.
std::optional<PredictionResult> PostShotStrategy::KnownResult(const GameState& start, std::int32_t playerId,
                                                              const BotsSetting&) {
    if (start.BallState.LastPlayerIdToTouch != playerId) {
        alreadyDone = false;
        return PredictionResult::Break;
    }
    if (alreadyDone) return PredictionResult::Break;
    return std::nullopt;
}

std::optional<PredictionResult> IgnoreSmashAbilityStrategy::KnownResult(const GameState& start,
                                                                        std::int32_t playerId,
                                                                        const BotsSetting&) {
    const BallState& shuttle = start.BallState;
    if (shuttle.LastPlayerIdToTouch == playerId) return PredictionResult::Break;
    const PlayerState& toucher =
        GameStateExtensions::GetPlayerStateReadonly(start, shuttle.LastPlayerIdToTouch);
    // dynamic_cast yields null for a null pointer too, so a toucher without a triggered action
    // also ends in Break.
    if (dynamic_cast<const JumpSmashAbilityAction*>(toucher.LastTriggeredAction.get()) == nullptr) {
        return PredictionResult::Break;
    }
    return std::nullopt;
}

// Repeats the checks of KnownResult on the predicted state, where the last touch may differ from
// the one at the start.
PredictionResult IgnoreSmashAbilityStrategy::Predict(PredictInfo& info, const BotsSetting& botSettings) {
    const BallState& shuttle = info.BallState();
    if (shuttle.LastPlayerIdToTouch == info.PlayerId) return PredictionResult::Break;
    const PlayerState& toucher =
        GameStateExtensions::GetPlayerStateReadonly(info.GameState, shuttle.LastPlayerIdToTouch);
    if (dynamic_cast<const JumpSmashAbilityAction*>(toucher.LastTriggeredAction.get()) == nullptr) {
        return PredictionResult::Break;
    }
    // The chance is that of responding: at 0.2 a draw of 0.1 gives Break and so does not let the
    // smash go, while 0.5 goes on to the plan below.
    if (Platform::Random::Value() < botSettings.ResponseSuperSmashAbilityChance())
        return PredictionResult::Break;
    ShotInputDuration = 999;
    ShotInput.Frame = info.PredictedFrame;
    // A key without a shot flag: the plan succeeds, yet names no shot.
    ShotInput.Key = KeyWith(nullptr);
    return PredictionResult::Success;
}

PredictionResult MirrorPositionStrategy::Predict(PredictInfo& info, const BotsSetting&) {
    FixedVector2 target = info.GameState.PlayerOne.Position;
    // Negating X mirrors about X = 0. An opponent at -3.2 gives a target of 3.2: a bot at 3.0 is
    // only 0.2 away and stays, a bot at 2.5 walks.
    target.SetX(-target.X());
    if (ZRFloat::Abs(target.X() - info.PlayerState().Position.X()) < minimumMoveDistance) {
        return PredictionResult::Break;
    }
    return PredictHorizontalMovement(info, target);
}

// Accepts the first examined moment at least 15 frames ahead and plans a walk to below or above
// the shuttle at the bot's own height. Whether the bot can get there in time is not checked; the
// target is simply recorded as its predicted position.
PredictionResult ChaseBallStrategy::PredictActionResult(PredictInfo& info, const BotsSetting&) {
    if (info.FrameInterval() < 15) return PredictionResult::Inconclusive;
    const PlayerState& player = info.PlayerState();
    targetPosition = FixedVector2(info.BallState().Position.X(), player.Position.Y());
    // Equal X values count as left.
    shouldMoveRight = info.BallState().Position.X() > player.Position.X();
    predictedPlayerPosition = targetPosition;
    MovementFrameRange = Utility::IntRange(info.InitialFrame, info.PredictedFrame);
    return PredictionResult::Success;
}

// ---- clears and drops ------------------------------------------------------

ClearShotStrategy::ClearShotStrategy() : actionInput(std::make_shared<ClearActionInput>()) {}
ClearShotStrategy::~ClearShotStrategy() = default;

// Plans a clear so that its wind-up ends when the shuttle arrives. PredictedFrame is changed in
// the caller's info and stays changed whatever the result.
PredictionResult ClearShotStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    const std::int32_t windUp = actionInput->WindUpEndFrame();
    // Equality is refused as well, because the wind-up would use up the whole interval and leave
    // no frame to walk. With a wind-up of 8, an interval of 8 is Inconclusive and 9 goes on.
    if (windUp >= info.FrameInterval()) return PredictionResult::Inconclusive;
    // The key has to be pressed a wind-up before the hit, so the walk predicted below must be
    // finished by this earlier frame.
    info.PredictedFrame -= windUp;
    const ShotSpecifics specifics = GetRegularShotSpecifics(info, KeyWith(&InputKey::ClearShot));
    // The walk is predicted first, as an argument, and its result is handed on even when it is not
    // Success.
    return TrySimulateActionResult(info, *actionInput, settings.MissChance(),
                                   PredictAllQuadrants(info, specifics, *actionInput));
}

DropShotStrategy::DropShotStrategy() : actionInput(std::make_shared<DropActionInput>()) {}
DropShotStrategy::~DropShotStrategy() = default;

// Follows the same steps as the clear shot, but with the drop's own wind-up and key, so the two
// may accept different frames.
PredictionResult DropShotStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    const std::int32_t windUp = actionInput->WindUpEndFrame();
    if (windUp >= info.FrameInterval()) return PredictionResult::Inconclusive;
    info.PredictedFrame -= windUp;
    const ShotSpecifics specifics = GetRegularShotSpecifics(info, KeyWith(&InputKey::DropShot));
    return TrySimulateActionResult(info, *actionInput, settings.MissChance(),
                                   PredictAllQuadrants(info, specifics, *actionInput));
}

SmartShotStrategy::SmartShotStrategy()
    : clearActionInput(std::make_shared<ClearActionInput>()),
      dropActionInput(std::make_shared<DropActionInput>()) {}
SmartShotStrategy::~SmartShotStrategy() = default;

PredictionResult SmartShotStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    // Takes the input with the longer wind-up, so the lead is enough for either shot: with 8 for
    // the clear and 6 for the drop, 8 is used. On a tie the drop's input is used.
    const AActionInput& input = clearActionInput->WindUpEndFrame() > dropActionInput->WindUpEndFrame()
                                    ? static_cast<const AActionInput&>(*clearActionInput)
                                    : static_cast<const AActionInput&>(*dropActionInput);
    const std::int32_t windUp = input.WindUpEndFrame();
    if (windUp >= info.FrameInterval()) return PredictionResult::Inconclusive;
    info.PredictedFrame -= windUp;
    const ShotSpecifics specifics = GetRegularShotSpecifics(info, KeyWith(&InputKey::SmartShot));
    // The regular quadrant shot is preferred; all quadrants are tried only when it does not
    // succeed.
    PredictionResult movement = PredictRegularQuadrantShot(info, specifics, input);
    if (movement != PredictionResult::Success) movement = PredictAllQuadrants(info, specifics, input);
    const PredictionResult result = TrySimulateActionResult(info, input, settings.MissChance(), movement);
    // Overrides whatever the simulation answered, Inconclusive included. At a chance of 0.6 a
    // value of 0.7 gives Break and 0.6 still passes. Moments too early for the wind-up have
    // already returned Inconclusive above.
    if (info.FixedRandomValue > settings.SmartShotChance()) return PredictionResult::Break;
    return result;
}

// ---- smashes ---------------------------------------------------------------

ClearSmashStrategy::ClearSmashStrategy() : actionInput(std::make_shared<ClearActionInput>()) {}
ClearSmashStrategy::~ClearSmashStrategy() = default;

// One FixedRandomValue serves both the stamina rule and the chance at the end, so on low stamina
// the smaller limit decides. With a LowStaminaSmashChance of 0.4 and a ClearSmashChance of 0.6, a
// value of 0.5 smashes on a full bar but not on a low one.
PredictionResult ClearSmashStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    if (!TrySmashOnLowStamina(info.FixedRandomValue, settings)) return PredictionResult::Break;
    const std::int32_t windUp = actionInput->WindUpEndFrame();
    if (windUp >= info.FrameInterval()) return PredictionResult::Inconclusive;
    info.PredictedFrame -= windUp;
    const ShotSpecifics specifics = GetRegularShotSpecifics(info, KeyWith(&InputKey::ClearShot));
    // The reach is the smash's own circle around an offset from the player, not the quadrants of
    // the ordinary clear.
    const ActionSettings circle = info.PlayerState().ClearSmashSettings();
    const PredictionResult movement = PredictRegularShot(
        info, specifics, circle.Radius, circle.GetPlayerCenterOffset(info.PlayerId), *actionInput);
    // A walk that fails keeps its own result, so the chance below is consulted only for a smash
    // the bot can reach.
    if (movement != PredictionResult::Success) return movement;
    const PredictionResult result =
        TrySimulateActionResult(info, *actionInput, settings.MissChance(), PredictionResult::Success);
    if (info.FixedRandomValue > settings.ClearSmashChance()) return PredictionResult::Break;
    return result;
}

DropSmashStrategy::DropSmashStrategy() : actionInput(std::make_shared<DropActionInput>()) {}
DropSmashStrategy::~DropSmashStrategy() = default;

// Differs from the clear smash in two places: the limit set on the shot and the draw at the end.
PredictionResult DropSmashStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    if (!TrySmashOnLowStamina(info.FixedRandomValue, settings)) return PredictionResult::Break;
    const std::int32_t windUp = actionInput->WindUpEndFrame();
    if (windUp >= info.FrameInterval()) return PredictionResult::Inconclusive;
    info.PredictedFrame -= windUp;
    ShotSpecifics specifics = GetRegularShotSpecifics(info, KeyWith(&InputKey::DropShot));
    // Puts the limit NearNetDistance away from the net, against the player's Direction. With the
    // net at 0, a distance of 1.5 and a Direction of -1 the limit is 1.5. It must be set before
    // PredictRegularShot reads the specifics.
    specifics.UpperLimit = WorldBoundaries::Net::GetPivotPosition().X() +
                           WorldBoundaries::NearNetDistance() * ZRFloat(-Player::Direction(info.PlayerId));
    const ActionSettings circle = info.PlayerState().DropSmashSettings();
    const PredictionResult movement = PredictRegularShot(
        info, specifics, circle.Radius, circle.GetPlayerCenterOffset(info.PlayerId), *actionInput);
    if (movement != PredictionResult::Success) return movement;
    const PredictionResult result =
        TrySimulateActionResult(info, *actionInput, settings.MissChance(), PredictionResult::Success);
    // A fresh draw on each call, so a later moment can pass where this one was refused. A draw
    // equal to the chance is refused.
    if (Platform::Random::Value() >= settings.DropSmashChance()) return PredictionResult::Break;
    return result;
}

JumpSmashStrategy::JumpSmashStrategy() : actionInput(std::make_shared<JumpActionInput>()) {}
JumpSmashStrategy::~JumpSmashStrategy() = default;

// Despite the name, an interval equal to the wind-up also counts as too short.
bool JumpSmashStrategy::IsFrameLessThanActionWindUp(std::int32_t frameInterval) const {
    return actionInput->WindUpEndFrame() >= frameInterval;
}

// Stores the spot in targetPosition for the walk predicted later and writes verticalDistance even
// when the answer is false.
bool JumpSmashStrategy::CanReachBallOnJump(const PredictInfo& info, ZRFloat& verticalDistance) {
    const PlayerState& player = info.PlayerState();
    const ActionSettings circle = player.JumpSmashSettings();
    const ZRFloat half = circle.Radius / ZRFloat::Two;
    targetPosition =
        info.BallState().Position - circle.GetPlayerCenterOffset(info.PlayerId) - FixedVector2(0, half);
    verticalDistance = targetPosition.Y() - player.Position.Y();
    const ZRFloat jumpHeight = ZRFloat::FromNumber(JumpActionInput::GetJumpHeight(player));
    // Keeps half a radius of margin at both ends. With radius 1, a shuttle at height 4, a centre
    // offset of 1 and the player at 0, the distance is 4 - 1 - 0.5 = 2.5. A jump height of 3.2
    // reaches it (2.5 < 2.7); a jump height of 3 does not.
    return half < verticalDistance && verticalDistance < jumpHeight - half;
}

bool JumpSmashStrategy::TryGetFramesToReachHeight(PredictInfo& info, ZRFloat height) const {
    const PlayerState& player = info.PlayerState();
    const auto heightAt = [&player](std::int32_t frames) {
        return ZRFloat::FromNumber(JumpActionInput::EvaluateJumpHeight(
            JumpActionInput::GetJumpProgress(static_cast<float>(frames)), player));
    };
    // A curve that starts above the wanted height has no frame at which it climbs to it.
    if (heightAt(0) > height) return false;
    // The jump cannot take longer than the time available; an interval of zero or less skips the
    // loop and fails.
    const std::int32_t last = std::min(info.FrameInterval(), 16);
    for (std::int32_t frames = 1; frames <= last; ++frames) {
        if (heightAt(frames) >= height) {
            // If the curve gives 0.9 after 3 frames and 1.4 after 4, a height of 1.2 moves
            // PredictedFrame back by 4. On failure it stays untouched.
            info.PredictedFrame -= frames;
            return true;
        }
    }
    return false;
}

// True means that the draw refuses the jump.
bool JumpSmashStrategy::CheckActionChance(const PredictInfo& info, const BotsSetting& settings) {
    return info.FixedRandomValue > settings.JumpSmashChance();
}

// Has to run after TryGetFramesToReachHeight, because the key is placed on the frame moved back
// there.
void JumpSmashStrategy::SetInput(const PredictInfo& info) {
    ShotInputDuration = actionInput->EffectEndFrame();
    ShotInput.Frame = info.PredictedFrame;
    ShotInput.Key = KeyWith(&InputKey::JumpShot);
}

// Runs the cheap tests first, then the geometry, and consults the jump chance only once the spot
// can be reached.
PredictionResult JumpSmashStrategy::PredictActionResult(PredictInfo& info, const BotsSetting& settings) {
    if (ShouldAbortOnLowStamina(info.FixedRandomValue, settings)) return PredictionResult::Break;
    if (IsFrameLessThanActionWindUp(info.FrameInterval())) return PredictionResult::Inconclusive;
    // Skips a shuttle that is still rising; one at its peak, with zero vertical speed, is
    // accepted.
    if (info.BallState().Velocity.Y() > ZRFloat::Zero) return PredictionResult::Inconclusive;
    ZRFloat verticalDistance;
    if (!CanReachBallOnJump(info, verticalDistance)) return PredictionResult::Inconclusive;
    if (!TryGetFramesToReachHeight(info, verticalDistance)) return PredictionResult::Inconclusive;
    // Must follow the shift of PredictedFrame, as the walk has to end before take-off. Any
    // failure, even Break, becomes Inconclusive, which leaves other moments open.
    if (PredictHorizontalMovement(info, targetPosition) != PredictionResult::Success) {
        return PredictionResult::Inconclusive;
    }
    if (CheckActionChance(info, settings)) return PredictionResult::Break;
    SetInput(info);
    // The trajectory below starts from the player state in info, so the player is first put where
    // the walk ends.
    info.PlayerState().Position = predictedPlayerPosition;
    // On a planned miss the trajectory does not matter and is not predicted: with MissChance 0.2 a
    // value of 0.1 succeeds at once. The same value has already passed the stamina and jump
    // chances.
    if (info.FixedRandomValue < settings.MissChance()) return PredictionResult::Success;
    return PredictActionTrajectory(info, *actionInput);
}

}  // namespace Corvalis::Simulation
