#include "simulation/bots/APredictionStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Random.h"
#include "simulation/physics/BallController.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::ActionParameters;

APredictionStrategy::APredictionStrategy()
    : ballController(std::make_unique<BallController>(BallController::OwnContactEvents{})) {}

APredictionStrategy::~APredictionStrategy() = default;

void APredictionStrategy::ClearPredictionEvents() noexcept {
    predictionGameEvents.CancelGameEvents(std::numeric_limits<std::int32_t>::min());
}

PredictionResult APredictionStrategy::Evaluate(std::int32_t playerId, const Configuration::BotsSetting& botSettings) {
    const IMatchDriver* driver = IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return PredictionResult::Break;
    struct Cleanup {
        APredictionStrategy& self;
        ~Cleanup() {
            self.ClearPredictionEvents();
            self.infoSource = nullptr;
        }
    } cleanup{*this};
    ClearPredictionEvents();
    infoSource = nullptr;

    GameState& s = predictionState;
    driver->GetCurrentGameStateReadonly().DeepCopyTo(s);
    if (!s.IsPlaying() && !s.IsRepositioning()) return PredictionResult::Break;
    randomValueForMissChance = Platform::Random::Value();
    const std::int32_t i0 = driver->LastKeyFrame();
    PredictionResult result = EvaluateForFrame(s, playerId, i0, i0, botSettings);
    if (result == PredictionResult::Success) return result;
    for (std::int32_t i = 1; i < LookAheadFrames; ++i) {
        SimulateFrame(s);
        result = EvaluateForFrame(s, playerId, i0 + i, i0, botSettings);
        if (result == PredictionResult::Break || result == PredictionResult::Success) return result;
    }
    return PredictionResult::Inconclusive;
}

void APredictionStrategy::CopyFrameIntoInfo(const GameState& gameState) {
    GameState& target = predictInfo.GameState;
    if (infoSource != &gameState) {
        target = gameState;
        infoSource = &gameState;
        return;
    }
    // Only the shuttle has moved since the last copy; the strategies write
    // the shuttle and the players' positions of the examined frame.
    gameState.BallState.CopyAllButAttributesTo(target.BallState);
    target.BallTouchedGround = gameState.BallTouchedGround;
    target.PlayerOne.Position = gameState.PlayerOne.Position;
    target.PlayerOne.Velocity = gameState.PlayerOne.Velocity;
    target.PlayerTwo.Position = gameState.PlayerTwo.Position;
    target.PlayerTwo.Velocity = gameState.PlayerTwo.Velocity;
}

PredictionResult APredictionStrategy::EvaluateForFrame(const GameState& gameState, std::int32_t playerId,
                                                       std::int32_t predictedFrame, std::int32_t initialFrame,
                                                       const Configuration::BotsSetting& botSettings) {
    Reset();
    CopyFrameIntoInfo(gameState);
    predictInfo.PlayerId = playerId;
    predictInfo.PredictedFrame = predictedFrame;
    predictInfo.InitialFrame = initialFrame;
    predictInfo.FixedRandomValue = randomValueForMissChance;
    return Predict(predictInfo, botSettings);
}

void APredictionStrategy::SimulateFrame(GameState& gameState) {
    ballController->UpdatePhysics(gameState, &predictionGameEvents);
}

void APredictionStrategy::Reset() noexcept {
    ShotInputDuration = 0;
    ShotInput.Clear();
    MovementFrameRange = Utility::IntRange(0, 0);
}

void APredictionStrategy::ReconstructValues(const StrategyInfo& strategyInfo) {
    ReachabilityCalculator = strategyInfo.ReachCalculator;
    ballController = std::make_unique<BallController>(BallController::OwnContactEvents{});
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
    if (ShotInput.Key != nullptr) AddInputKey(input, std::make_shared<InputKey>(*ShotInput.Key), ShotInput.Frame, playerId);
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
    if (GameSettings::Gravity() > ZRFloat::Zero) return PredictionResult::Break;
    BallState& shuttle = gameState.BallState;
    for (std::int32_t frame = 0; shuttle.BottomEdge() > WorldBoundaries::BottomLimit; ++frame) {
        if (frame >= LookAheadFrames) return PredictionResult::Inconclusive;
        shuttle.DeepCopyTo(lastLandingBallState);
        BrelmontBallPhysics::UpdateBallStatePhysics(shuttle);
        if (BrelmontBallPhysics::HasNetCollision(gameState, lastLandingBallState)) return PredictionResult::Break;
    }
    return shuttle.RightEdge() >= WorldBoundaries::Net::LeftEdge ? PredictionResult::Break
                                                                : PredictionResult::Success;
}

}  // namespace Corvalis::Simulation
