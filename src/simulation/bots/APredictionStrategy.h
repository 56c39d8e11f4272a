#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "simulation/bots/IBotStrategy.h"
#include "simulation/bots/PredictionTypes.h"
#include "simulation/math/IntRange.h"
#include "simulation/physics/ShuttleConstants.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Simulation {

struct TrackFrame;
class IShotAction;
struct ActionSettings;

// The base of the look-ahead strategies: the prediction loop, the walk to a
// target, the aim points, the landing test and the generation of the plan's
// keys. Each evaluation copies the match's current state once, into the
// examined frame's state, and then advances only the shuttle there, frame by
// frame, up to 149 frames ahead; the first frame where the strategy's Predict
// succeeds (or breaks) ends it. Each frame starts again from the players'
// positions and velocities and the shuttle's last toucher of the start, so
// what a strategy's test writes there (the player's position, the shuttle's
// velocity and position) reaches neither the later frames nor the flight.
//
// The look-ahead resolves the shuttle's contacts as the match does but
// queues no event and touches no event object: an imagined frame never
// reaches the match's events. It only counts the events the match would
// have queued (ImaginedContacts). Main thread only.
class APredictionStrategy : public IBotStrategy, public IStrategyInfoReconstruct {
public:
    // The frames one evaluation examines: the start frame and 149 after it.
    static constexpr std::int32_t LookAheadFrames = 150;

    APredictionStrategy();
    ~APredictionStrategy() override;

    // One planning step of the bot (PredictionBotController::PredictActions):
    // while a scope lives the match state stands still, so the strategies'
    // look-aheads share one copy of the state and one track of the shuttle,
    // each frame simulated once. Outside a scope every evaluation simulates
    // for itself.
    class PlanningScope {
    public:
        PlanningScope() noexcept;
        ~PlanningScope();
        PlanningScope(const PlanningScope&) = delete;
        PlanningScope& operator=(const PlanningScope&) = delete;
    };
    // Drops the shared copy (the process-wide reset between matches).
    static void ReleaseSharedLookAhead();

    // The prediction loop over the match driver's current state.
    [[nodiscard]] PredictionResult Evaluate(std::int32_t playerId,
                                            const Configuration::BotsSetting& botSettings) override;
    // Reset, then predictInfo becomes the examined frame of gameState, then
    // Predict. The look-ahead's loop inlines its own steps (no call per frame
    // but the strategy's hooks).
    [[clang::always_inline]] PredictionResult EvaluateForFrame(const GameState& gameState,
                                                               std::int32_t playerId,
                                                               std::int32_t predictedFrame,
                                                               std::int32_t initialFrame,
                                                               const Configuration::BotsSetting& botSettings);
    // Takes the shuttle's constants for the frames of one look-ahead from
    // gameState and the current tuning values (neither changes while an
    // evaluation runs). Evaluate calls it; SimulateFrame needs it first.
    void BeginShuttleSteps(const GameState& gameState);
    // The shuttle alone advances one frame, exactly as the match's shuttle
    // physics would move it; its contacts add to ImaginedContacts.
    [[clang::always_inline]] void SimulateFrame(GameState& gameState);
    void Reset() noexcept;
    [[nodiscard]] float GetCalculatedMissChance() override { return randomValueForMissChance; }
    void ReconstructValues(const StrategyInfo& strategyInfo) override;
    [[nodiscard]] BotInputList GenerateInput(std::int32_t playerId, StatesManager& statesManager) override;

    void GenerateMoveInput(BotInputList& input, std::int32_t playerId) const;
    void GenerateShotInput(BotInputList& input, std::int32_t playerId) const;
    void GenerateLockInput(BotInputList& input, std::int32_t playerId) const;
    static void AddInputKey(BotInputList& input, const std::shared_ptr<InputKey>& inputKey,
                            std::int32_t currentFrame, std::int32_t playerId);

    // The larger of the last move frame and the shot frame plus its duration.
    [[nodiscard]] std::int32_t PredictionEndFrame() const noexcept;

    // Where the player must stand for the shuttle to be at centerOffset from it.
    [[nodiscard]] static FixedVector2 GetPlayerActionTargetPosition(const PredictInfo& info,
                                                                    const FixedVector2& centerOffset);
    // Plans the walk to targetPosition.
    PredictionResult PredictHorizontalMovement(PredictInfo& info, const FixedVector2& targetPosition);

    // The four aim angles in degrees, in ShotQuadrant order.
    [[nodiscard]] static std::array<float, 4> CalculateQuadrantAngles();
    // The angle of a uniformly drawn quadrant index in [min, maxExclusive).
    [[nodiscard]] static float GetQuadrantAngles(std::int32_t min, std::int32_t maxExclusive);
    [[nodiscard]] static FixedVector2 GetQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                              std::int32_t playerId,
                                                              ShotQuadrant shotQuadrant);
    [[nodiscard]] static FixedVector2 GetQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                              std::int32_t playerId,
                                                              float quadrantCenterAngle);
    [[nodiscard]] static FixedVector2 GetRandomQuadrantCenterOffset(const ActionSettings& actionSettings,
                                                                    std::int32_t playerId);
    // (angle + 360) modulo 360, the remainder's sign following the dividend.
    [[nodiscard]] static float ClampDegreeFromZeroTo360(float angle);

    // The key and the bot's movement range.
    [[nodiscard]] static ShotSpecifics GetRegularShotSpecifics(const PredictInfo& info,
                                                               std::shared_ptr<InputKey> inputKey);
    // The landing test of a shot: the player at predictedPlayerPosition gives
    // the shuttle the shot's velocity, which then flies until it comes down.
    PredictionResult PredictShotTrajectory(const IShotAction& shotAction, GameState& gameState,
                                           PlayerState& playerState);
    // The flight part of the landing test on the shuttle of gameState as it
    // is: Break with a positive gravity, for a net contact or a landing not
    // wholly on player 0's half; Success for a landing there; Inconclusive
    // when the shuttle has not come down within LookAheadFrames frames (a
    // gravity of zero).
    PredictionResult PredictLanding(GameState& gameState);

    // The contact events the match would have queued for the frames this
    // evaluation simulated (frames replayed from another strategy's track
    // are not counted again); 0 at the start of each evaluation.
    [[nodiscard]] std::int32_t ImaginedContacts() const noexcept { return imaginedContacts; }
    [[nodiscard]] const PredictInfo& Info() const noexcept { return predictInfo; }
    [[nodiscard]] const FixedVector2& PredictedPlayerPosition() const noexcept {
        return predictedPlayerPosition;
    }

    // What the plan holds after a Success.
    const ReachCalculator* ReachabilityCalculator = nullptr;
    Utility::IntRange MovementFrameRange{0, 0};
    FrameInput ShotInput;
    std::int32_t ShotInputDuration = 0;

protected:
    // The strategy's test at one examined frame.
    virtual PredictionResult Predict(PredictInfo& info, const Configuration::BotsSetting& botSettings) = 0;
    // Called when an evaluation's look-ahead begins.
    virtual void OnEvaluationStarted() {}
    // Whether Predict would surely answer Inconclusive, changing nothing that
    // a later frame reads, for the examined frame frameInterval frames ahead
    // (its state is gameState); such a frame is passed over. False by default.
    [[nodiscard]] virtual bool IsSurelyInconclusive(const GameState& gameState, std::int32_t playerId,
                                                    std::int32_t frameInterval) const {
        (void)gameState, (void)playerId, (void)frameInterval;
        return false;
    }
    // The result of the whole look-ahead when the state at its start already
    // decides it: Predict would give it at every frame (the first frame's
    // Break is passed over, so the second frame's answer is the result),
    // drawing nothing. Nothing by default.
    [[nodiscard]] virtual std::optional<PredictionResult> KnownResult(
        const GameState& start, std::int32_t playerId, const Configuration::BotsSetting& botSettings) {
        (void)start, (void)playerId, (void)botSettings;
        return std::nullopt;
    }

    PredictInfo predictInfo;
    bool shouldMoveRight = false;
    FixedVector2 predictedPlayerPosition;
    float randomValueForMissChance = 0;

    // The engine's game time and the fixed step when the evaluation began.
    float evaluationStartTime = 0;
    float evaluationFixedDeltaTime = 0;

private:
    // The shuttle of the look-ahead between its frames, held apart from any
    // state so that its values stay in registers from frame to frame.
    struct Flight {
        ZRFloat X, Y, VX, VY;
    };
    [[nodiscard]] static Flight FlightOf(const BallState& shuttle) noexcept;
    // SimulateFrame on flight; gameState takes BallTouchedGround, and its
    // shuttle, overwritten, serves the net's contacts when the shuttle is
    // near the net.
    [[clang::always_inline]] void StepFlight(Flight& flight, GameState& gameState);
    // Reset, then Predict on predictInfo's state as it is.
    [[clang::always_inline]] PredictionResult ExamineFrame(std::int32_t playerId, std::int32_t predictedFrame,
                                                           std::int32_t initialFrame,
                                                           const Configuration::BotsSetting& botSettings);
    // What every examined frame of one look-ahead starts from besides the
    // flight (only the shuttle moves).
    struct FrameStart {
        FixedVector2 PlayerOnePosition;
        FixedVector2 PlayerOneVelocity;
        FixedVector2 PlayerTwoPosition;
        FixedVector2 PlayerTwoVelocity;
        std::int32_t LastPlayerIdToTouch = 0;
    };
    [[nodiscard]] static FrameStart FrameStartOf(const GameState& gameState) noexcept;
    [[clang::always_inline]] static void RestoreFrameStart(const FrameStart& start,
                                                           GameState& gameState) noexcept;
    [[nodiscard]] static TrackFrame RecordFrame(const GameState& gameState);
    static void ReplayFrame(const TrackFrame& frame, GameState& gameState);

    std::int32_t imaginedContacts = 0;
    // The look-ahead's shuttle constants (BeginShuttleSteps): the converted
    // tuning values as the evaluation began, and what follows from them and
    // from the shuttle.
    struct ShuttleStep {
        ShuttleConstants Constants;
        // (Gravity × Mass) × FixedDeltaTime.
        ZRFloat GravityStep;
        ZRFloat Radius;
        ZRFloat NetTopY;
    } step;
    // The shuttle before the landing test's last step.
    BallState lastLandingBallState;
};

}  // namespace Corvalis::Simulation
