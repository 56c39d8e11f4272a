#include "simulation/bots/APredictionStrategy.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Random.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/physics/ShuttleConstants.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::ActionParameters;

APredictionStrategy::APredictionStrategy() = default;

APredictionStrategy::~APredictionStrategy() = default;

// One frame of a planning's shuttle track: the shuttle after that many steps
// and the contacts of the step (ground or net events, in queue order).
struct TrackFrame {
    FixedVector2 Position;
    FixedVector2 Velocity;
    std::int32_t LastPlayerIdToTouch = 0;
    bool BallTouchedGround = false;
};

namespace {

// Within one planning step the match state does not change, and every
// strategy's look-ahead starts from the same state: the shuttle frames the
// first strategy simulates serve the others.
struct SharedLookAhead {
    std::uint64_t Planning = 0;
    std::vector<TrackFrame> Frames;
};

std::uint64_t activePlanning = 0;
std::uint64_t planningCount = 0;

SharedLookAhead& Shared() {
    static SharedLookAhead shared;
    return shared;
}

}  // namespace

APredictionStrategy::PlanningScope::PlanningScope() noexcept { activePlanning = ++planningCount; }
APredictionStrategy::PlanningScope::~PlanningScope() { activePlanning = 0; }

void APredictionStrategy::ReleaseSharedLookAhead() {
    SharedLookAhead& shared = Shared();
    shared.Planning = 0;
    shared.Frames.clear();
}

PredictionResult APredictionStrategy::Evaluate(std::int32_t playerId,
                                               const Configuration::BotsSetting& botSettings) {
    const IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return PredictionResult::Break;
    const GameState& current = driver->GetCurrentGameStateReadonly();
    if (!current.IsPlaying() && !current.IsRepositioning()) return PredictionResult::Break;
    randomValueForMissChance = Platform::Random::Value();
    // A result that every examined frame would give needs no look-ahead.
    if (const std::optional<PredictionResult> known = KnownResult(current, playerId, botSettings))
        return *known;

    imaginedContacts = 0;
    SharedLookAhead* shared = activePlanning != 0 ? &Shared() : nullptr;
    if (shared != nullptr && shared->Planning != activePlanning) {
        shared->Frames.clear();
        shared->Planning = activePlanning;
    }
    // The examined frames live in the info's own state, which is also the
    // state the shuttle advances in: one copy of the match state per
    // evaluation, refilled in place from evaluation to evaluation.
    GameState& s = predictInfo.GameState;
    current.DeepCopyTo(s);
    evaluationStartTime = MatchClock::Seconds();
    evaluationFixedDeltaTime = GameSettings::FixedDeltaTime().ToFloat();
    BeginShuttleSteps(s);
    OnEvaluationStarted();
    const std::int32_t i0 = driver->LastKeyFrame();
    // Taken before the first frame's test, which may write the shuttle and
    // the players of the examined frame.
    const FrameStart start = FrameStartOf(s);
    Flight flight = FlightOf(s.BallState);
    PredictionResult result = ExamineFrame(playerId, i0, i0, botSettings);
    if (result == PredictionResult::Success) return result;
    // The shuttle advances in flight; the state's shuttle only receives it,
    // once per frame, for the strategy's hooks.
    for (std::int32_t i = 1; i < LookAheadFrames; ++i) {
        const std::size_t index = static_cast<std::size_t>(i - 1);
        RestoreFrameStart(start, s);
        if (shared != nullptr && index < shared->Frames.size()) {
            const TrackFrame& frame = shared->Frames[index];
            ReplayFrame(frame, s);
            flight = {frame.Position.X(), frame.Position.Y(), frame.Velocity.X(), frame.Velocity.Y()};
        } else {
            StepFlight(flight, s);
            s.BallState.Velocity.Set(flight.VX, flight.VY);
            s.BallState.Position.Set(flight.X, flight.Y);
            if (shared != nullptr) shared->Frames.push_back(RecordFrame(s));
        }
        if (IsSurelyInconclusive(s, playerId, i)) continue;
        result = ExamineFrame(playerId, i0 + i, i0, botSettings);
        if (result == PredictionResult::Break || result == PredictionResult::Success) return result;
    }
    return PredictionResult::Inconclusive;
}

TrackFrame APredictionStrategy::RecordFrame(const GameState& gameState) {
    TrackFrame frame;
    frame.Position = gameState.BallState.Position;
    frame.Velocity = gameState.BallState.Velocity;
    frame.LastPlayerIdToTouch = gameState.BallState.LastPlayerIdToTouch;
    frame.BallTouchedGround = gameState.BallTouchedGround;
    return frame;
}

void APredictionStrategy::ReplayFrame(const TrackFrame& frame, GameState& gameState) {
    BallState& shuttle = gameState.BallState;
    shuttle.Position = frame.Position;
    shuttle.Velocity = frame.Velocity;
    shuttle.LastPlayerIdToTouch = frame.LastPlayerIdToTouch;
    gameState.BallTouchedGround = frame.BallTouchedGround;
    // The frame's contacts were queued once, by the strategy that simulated it.
}

APredictionStrategy::FrameStart APredictionStrategy::FrameStartOf(const GameState& gameState) noexcept {
    return {gameState.PlayerOne.Position, gameState.PlayerOne.Velocity, gameState.PlayerTwo.Position,
            gameState.PlayerTwo.Velocity, gameState.BallState.LastPlayerIdToTouch};
}

void APredictionStrategy::RestoreFrameStart(const FrameStart& start, GameState& gameState) noexcept {
    // Set by component: a vector's length is computed again when asked.
    const auto restore = [](const FixedVector2& from, FixedVector2& to) { to.Set(from.X(), from.Y()); };
    restore(start.PlayerOnePosition, gameState.PlayerOne.Position);
    restore(start.PlayerOneVelocity, gameState.PlayerOne.Velocity);
    restore(start.PlayerTwoPosition, gameState.PlayerTwo.Position);
    restore(start.PlayerTwoVelocity, gameState.PlayerTwo.Velocity);
    gameState.BallState.LastPlayerIdToTouch = start.LastPlayerIdToTouch;
}

PredictionResult APredictionStrategy::EvaluateForFrame(const GameState& gameState, std::int32_t playerId,
                                                       std::int32_t predictedFrame, std::int32_t initialFrame,
                                                       const Configuration::BotsSetting& botSettings) {
    // A deep copy into the info's own modifier storage, refilled in place.
    if (&gameState != &predictInfo.GameState) gameState.DeepCopyTo(predictInfo.GameState);
    return ExamineFrame(playerId, predictedFrame, initialFrame, botSettings);
}

PredictionResult APredictionStrategy::ExamineFrame(std::int32_t playerId, std::int32_t predictedFrame,
                                                   std::int32_t initialFrame,
                                                   const Configuration::BotsSetting& botSettings) {
    Reset();
    predictInfo.PlayerId = playerId;
    predictInfo.PredictedFrame = predictedFrame;
    predictInfo.InitialFrame = initialFrame;
    predictInfo.FixedRandomValue = randomValueForMissChance;
    return Predict(predictInfo, botSettings);
}

void APredictionStrategy::BeginShuttleSteps(const GameState& gameState) {
    const BallState& shuttle = gameState.BallState;
    const ShuttleConstants& constants = ShuttleConstants::Current();
    step.Constants = constants;
    step.GravityStep = (constants.Gravity * shuttle.Mass.Value()) * constants.FixedDeltaTime;
    step.Radius = shuttle.Radius();
    step.NetTopY = WorldBoundaries::Net::GetTopCenterPosition(gameState.NetWallHeight).Y();
}

APredictionStrategy::Flight APredictionStrategy::FlightOf(const BallState& shuttle) noexcept {
    return {shuttle.Position.X(), shuttle.Position.Y(), shuttle.Velocity.X(), shuttle.Velocity.Y()};
}

void APredictionStrategy::SimulateFrame(GameState& gameState) {
    BallState& shuttle = gameState.BallState;
    Flight flight = FlightOf(shuttle);
    StepFlight(flight, gameState);
    shuttle.Velocity.Set(flight.VX, flight.VY);
    shuttle.Position.Set(flight.X, flight.Y);
}

void APredictionStrategy::StepFlight(Flight& flight, GameState& gameState) {
    using Net = WorldBoundaries::Net;
    BallState& shuttle = gameState.BallState;
    const ZRFloat lastX = flight.X;
    const ZRFloat lastY = flight.Y;
    // BrelmontBallPhysics::UpdateBallStatePhysics with this look-ahead's
    // constants, operation for operation: drag, gravity, movement.
    ZRFloat vx = flight.VX;
    ZRFloat vy = flight.VY;
    if (!BrelmontBallPhysics::IsBelowMinimumVelocity(FixedVector2(vx, vy), step.Constants.MinimumVelocity)) {
        vx = vx - vx * step.Constants.DragFactor;
        vy = vy - vy * step.Constants.DragFactor;
    }
    vy = vy + step.GravityStep;
    ZRFloat x = lastX + vx * step.Constants.FixedDeltaTime;
    ZRFloat y = lastY + vy * step.Constants.FixedDeltaTime;
    // The contacts as BrelmontBallPhysics::HandleCollisions resolves them
    // (the net's on the state's shuttle, the floor's on the locals); the net
    // is asked only when the shuttle is near it (a wall crossing needs the
    // shuttle's edge to pass a wall side, a touch of the top a centre within
    // the sum of the radii, tested here with twice that).
    const ZRFloat leftSide = Net::LeftEdge - step.Radius;
    const ZRFloat rightSide = Net::RightEdge + step.Radius;
    const ZRFloat touch = (step.Radius + Net::TopRadius) * ZRFloat::Two;
    const bool nearNet =
        (lastX <= leftSide && x > leftSide) || (lastX >= rightSide && x < rightSide) ||
        (ZRFloat::Abs(x - Net::BasePositionX) < touch && ZRFloat::Abs(y - step.NetTopY) < touch);
    const ZRFloat floor = WorldBoundaries::BottomLimit + step.Radius;
    if (nearNet) [[unlikely]] {
        shuttle.Velocity.Set(vx, vy);
        shuttle.Position.Set(x, y);
        imaginedContacts += BrelmontBallPhysics::ResolveNetContacts(
            gameState, {FixedVector2(lastX, lastY), step.Radius}, step.Constants);
        flight = FlightOf(shuttle);
        x = flight.X, y = flight.Y, vx = flight.VX, vy = flight.VY;
    }
    if (y < floor) {
        BrelmontBallPhysics::BounceOnFloor(y, vx, vy, floor, step.Constants);
        gameState.BallTouchedGround = true;
        ++imaginedContacts;
    } else {
        gameState.BallTouchedGround = false;
    }
    flight = {x, y, vx, vy};
}

void APredictionStrategy::Reset() noexcept {
    ShotInputDuration = 0;
    ShotInput.Clear();
    MovementFrameRange = Utility::IntRange(0, 0);
}

void APredictionStrategy::ReconstructValues(const StrategyInfo& strategyInfo) {
    ReachabilityCalculator = strategyInfo.ReachCalculator;
}

std::int32_t APredictionStrategy::PredictionEndFrame() const noexcept {
    return std::max(MovementFrameRange.Maximum(), ShotInput.Frame + ShotInputDuration);
}

BotInputList APredictionStrategy::GenerateInput(std::int32_t playerId, StatesManager&) {
    BotInputList input;
    GenerateMoveInput(input, playerId);
    GenerateShotInput(input, playerId);
    GenerateLockInput(input, playerId);
    return input;
}

void APredictionStrategy::GenerateMoveInput(BotInputList& input, std::int32_t playerId) const {
    if (MovementFrameRange.Maximum() - MovementFrameRange.Minimum() < 1) return;
    for (std::int32_t frame = MovementFrameRange.Minimum(); frame <= MovementFrameRange.Maximum(); ++frame) {
        auto key = std::make_shared<InputKey>();
        key->Right = shouldMoveRight;
        key->Left = !shouldMoveRight;
        AddInputKey(input, key, frame, playerId);
    }
}

void APredictionStrategy::GenerateShotInput(BotInputList& input, std::int32_t playerId) const {
    if (ShotInput.Key != nullptr)
        AddInputKey(input, std::make_shared<InputKey>(*ShotInput.Key), ShotInput.Frame, playerId);
}

void APredictionStrategy::GenerateLockInput(BotInputList& input, std::int32_t playerId) const {
    auto key = std::make_shared<InputKey>();
    key->Lock = true;
    AddInputKey(input, key, PredictionEndFrame(), playerId);
}

void APredictionStrategy::AddInputKey(BotInputList& input, const std::shared_ptr<InputKey>& inputKey,
                                      std::int32_t currentFrame, std::int32_t playerId) {
    inputKey->playerId = playerId;
    inputKey->keyFrame = currentFrame;
    input.push_back(inputKey);
}

FixedVector2 APredictionStrategy::GetPlayerActionTargetPosition(const PredictInfo& info,
                                                                const FixedVector2& centerOffset) {
    return info.BallState().Position - centerOffset;
}

std::array<float, 4> APredictionStrategy::CalculateQuadrantAngles() {
    const float s = ActionParameters::StartOverheadAngle().Value();
    const float e = ActionParameters::EndOverheadAngle().Value();
    const float a = (e - s) * 0.25f;
    const float c = (360.0f - (e - s)) * 0.25f;
    return {ClampDegreeFromZeroTo360(s + a), ClampDegreeFromZeroTo360(e - a), ClampDegreeFromZeroTo360(s - c),
            ClampDegreeFromZeroTo360(e + c)};
}

float APredictionStrategy::GetQuadrantAngles(std::int32_t min, std::int32_t maxExclusive) {
    const std::int32_t index = Platform::Random::Range(min, maxExclusive);
    return CalculateQuadrantAngles()[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

float APredictionStrategy::ClampDegreeFromZeroTo360(float angle) { return std::fmod(angle + 360.0f, 360.0f); }

PredictionResult APredictionStrategy::PredictLanding(GameState& gameState) {
    if (ShuttleConstants::Current().Gravity > ZRFloat::Zero) return PredictionResult::Break;
    BallState& shuttle = gameState.BallState;
    // The attributes are the shuttle's for the whole flight. A deep copy, into
    // lists of its own refilled in place: sharing the shuttle's lists would
    // keep the examined frame's state from being refilled in place by the
    // next evaluation.
    shuttle.DeepCopyTo(lastLandingBallState);
    for (std::int32_t frame = 0; shuttle.BottomEdge() > WorldBoundaries::BottomLimit; ++frame) {
        if (frame >= LookAheadFrames) return PredictionResult::Inconclusive;
        shuttle.CopyAllButAttributesTo(lastLandingBallState);
        BrelmontBallPhysics::UpdateBallStatePhysics(shuttle);
        if (BrelmontBallPhysics::HasNetCollision(gameState, lastLandingBallState))
            return PredictionResult::Break;
    }
    return shuttle.RightEdge() >= WorldBoundaries::Net::LeftEdge ? PredictionResult::Break
                                                                 : PredictionResult::Success;
}

}  // namespace Corvalis::Simulation
