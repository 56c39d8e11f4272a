#pragma once

#include <array>
#include <cstdint>

#include "simulation/bots/APredictionStrategy.h"

namespace Corvalis::Simulation {

// The base of the hitting and chasing strategies: the common test (the bot
// did not touch the shuttle last, may start an action by the examined frame,
// and the shuttle is on its half), then the strategy's own test, with the
// shared shot tests.
class AActionPredictionStrategy : public APredictionStrategy {
public:
    static constexpr std::int32_t NumOfQuadrants = 4;

    // The engine's game time plus the fixed step times the frame interval
    // (both as they were when the evaluation began).
    [[nodiscard]] float GetFrameTime(const PredictInfo& info) const {
        return GetFrameTime(info.FrameInterval());
    }
    [[nodiscard]] float GetFrameTime(std::int32_t frameInterval) const;
    // OverheadFront, OverheadBack, UnderarmFront, UnderarmBack until one succeeds.
    PredictionResult PredictAllQuadrants(PredictInfo& info, const ShotSpecifics& shotSpecifics,
                                         const AActionInput& actionInput);
    PredictionResult PredictSpecificQuadrantShot(PredictInfo& info, const ShotSpecifics& shotSpecifics,
                                                 const AActionInput& actionInput, ShotQuadrant shotQuadrant);
    // The regular shot test at one uniformly drawn quadrant.
    PredictionResult PredictRegularQuadrantShot(PredictInfo& info, const ShotSpecifics& shotSpecifics,
                                                const AActionInput& actionInput);
    // Whether the bot can walk to where the shuttle sits at centerOffset from
    // it, still within reach; the shot key then goes in at the examined frame.
    PredictionResult PredictRegularShot(PredictInfo& info, const ShotSpecifics& shotSpecifics,
                                        ZRFloat actionRadius, const FixedVector2& centerOffset,
                                        const AActionInput& actionInput);
    // The landing test of the input's first shot action whose trigger
    // condition holds; Inconclusive without one.
    PredictionResult PredictActionTrajectory(PredictInfo& info, const AActionInput& actionInput);
    // A Success goes through the landing test, unless the evaluation's random
    // number makes it a planned miss.
    PredictionResult TrySimulateActionResult(PredictInfo& info, const AActionInput& actionInput,
                                             float missChance, PredictionResult result);

protected:
    void OnEvaluationStarted() override {
        firstActionFrame = -1;
        quadrantsKnown = false;
    }
    PredictionResult Predict(PredictInfo& info, const Configuration::BotsSetting& botSettings) override;
    // The common test's waits: the bot may not start an action yet, or the
    // shuttle is on the opponent's half (the toucher is the start's, known).
    [[nodiscard]] bool IsSurelyInconclusive(const GameState& gameState, std::int32_t playerId,
                                            std::int32_t frameInterval) const override;
    // The bot touched the shuttle last: the common test breaks at every frame.
    [[nodiscard]] std::optional<PredictionResult> KnownResult(
        const GameState& start, std::int32_t playerId,
        const Configuration::BotsSetting& botSettings) override;
    virtual PredictionResult PredictActionResult(PredictInfo& info,
                                                 const Configuration::BotsSetting& settings) = 0;

private:
    // The first interval at which the bot may start an action; -1 until known.
    mutable std::int32_t firstActionFrame = -1;
    // The regular circle's radius and its four aim points, the same for every
    // frame of an evaluation (the tuning values and the bot's size stand still).
    bool quadrantsKnown = false;
    ZRFloat regularRadius;
    std::array<FixedVector2, NumOfQuadrants> quadrantOffsets{};
};

}  // namespace Corvalis::Simulation
