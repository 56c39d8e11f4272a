#pragma once

#include "simulation/actions/AActionInput.h"

// The input kinds. Frame tables (wind-up end, effect end; the window and the
// cool-down follow from them, see AActionInput):
//   clear and drop serve  75 fps, 57, 73   window 0.76 .. 0.97333 s
//   smart                 50 fps,  3, 10   window 0.06 .. 0.20 s
//   clear, drop           50 fps,  3,  8   window 0.06 .. 0.16 s
//   jump                  50 fps,  4, 26   window 0.08 .. 0.52 s
//   ability               50 fps,  0,  0   window Now .. Now
// Every kind cools down for 0.2 s after its window.
namespace Corvalis::Simulation {

// ClearShot by the player holding the shuttle in the serving phase.
class ClearServeActionInput final : public AActionInput {
public:
    ClearServeActionInput();
    [[nodiscard]] float AnimationFPS() const override { return 75; }
    [[nodiscard]] int EffectEndFrame() const override { return 73; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] int WindUpEndFrame() const override { return 57; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;
};

// DropShot by the player holding the shuttle in the serving phase.
class DropServeActionInput final : public AActionInput {
public:
    DropServeActionInput();
    [[nodiscard]] float AnimationFPS() const override { return 75; }
    [[nodiscard]] int EffectEndFrame() const override { return 73; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] int WindUpEndFrame() const override { return 57; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;
};

// SmartShot: drops (overhead first) when the opponent stands in the far
// court, clears (overhead first) otherwise; chosen at every trigger test.
class SmartActionInput final : public AActionInput {
public:
    SmartActionInput();
    [[nodiscard]] int EffectEndFrame() const override { return 10; }
    // ClearActionStaminaCost.
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] int WindUpEndFrame() const override { return 3; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    [[nodiscard]] bool TryGetTriggerableAction(const GameState& gameState, const PlayerState& playerState,
                                               ActionPointer& action) override;
    [[nodiscard]] bool HasSwingFeedback() const override { return true; }
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;

    std::vector<ActionPointer> dropActions;
    std::vector<ActionPointer> clearActions;
};

// ClearShot: clear smash, underarm clear, overhead clear.
class ClearActionInput final : public AActionInput {
public:
    ClearActionInput();
    [[nodiscard]] int EffectEndFrame() const override { return 8; }
    // ClearActionStaminaCost.
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] int WindUpEndFrame() const override { return 3; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    [[nodiscard]] bool HasSwingFeedback() const override { return true; }
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;
};

// DropShot: drop smash, underarm drop, overhead drop.
class DropActionInput final : public AActionInput {
public:
    DropActionInput();
    [[nodiscard]] int EffectEndFrame() const override { return 8; }
    // DropActionStaminaCost.
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] int WindUpEndFrame() const override { return 3; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    [[nodiscard]] bool HasSwingFeedback() const override { return true; }
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;
};

// JumpShot outside the serving phase: jump smash with the smash ability,
// jump smash, jump shot. The height curve, measured from the start on the
// game clock: still for the wind-up (0.08 s), a rise to the apex height - 1
// over 0.32 s eased out quadratically, a fall to the floor over 0.12 s eased
// in circularly. Update copies it into the player's Position.y at every step,
// whether or not the jump is still the current input.
class JumpActionInput final : public AActionInput {
public:
    JumpActionInput();
    [[nodiscard]] int EffectEndFrame() const override { return WindUpEndFrame() + 22; }
    // JumpActionStaminaCost.
    [[nodiscard]] float StaminaCost() const override;
    [[nodiscard]] int WindUpEndFrame() const override { return 4; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    void Update(GameState& gameState, PlayerState& playerState) override;
    [[nodiscard]] bool HasSwingFeedback() const override { return true; }
    void StartActionInput(PlayerState& playerState,
                          Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                const PlayerState& playerState) override;
    void PerformEndAnimations(IActionAnimator& animator) override;

    // The apex of a vertical throw at the player's JumpForce under the
    // shuttle's gravity: t = -v / g, h = v·t + 0.5·g·t·t (fixed point).
    [[nodiscard]] static float GetJumpHeight(const PlayerState& playerState);
    // 0 .. GetJumpHeight at progress (0 .. 1), eased like the rise.
    [[nodiscard]] static float EvaluateJumpHeight(float progress, const PlayerState& playerState);
    // currentJumpFrames × 0.0625: the rise counted as 16 frames.
    [[nodiscard]] static float GetJumpProgress(float currentJumpFrames);
    // (WindUpEndFrame + 16) / AnimationFPS: start to apex, 0.4 s.
    [[nodiscard]] float GetJumpWindUpDuration() const;
    // 16 / AnimationFPS: the rise, 0.32 s.
    [[nodiscard]] float GetJumpDuration() const;
    // 6 / AnimationFPS: the fall, 0.12 s.
    [[nodiscard]] float GetFallDuration() const;

    // Quadratic ease-out, 1 - (1 - t)².
    [[nodiscard]] static float jumpEase(float t);
    // Circular ease-in, 1 - sqrt(1 - t²).
    [[nodiscard]] static float fallEase(float t);

    // Height above the floor line written by the jump's curve.
    float playerYPosition = 0;

    static const int hasLanded;
    static const int jumpStart;

private:
    // The height curve of the jump in progress, sampled at Now.
    [[nodiscard]] float SampleCurve(float now) const;

    bool jumping = false;
    float jumpStartTime = 0;
    float jumpTargetHeight = 0;
};

// Ability: the player's ability is not active, has charges left and a full
// bar. No time test; its window is [Now, Now] and its only action always
// fires, so it can fire during another activation, which it replaces.
class AbilityActionInput final : public AActionInput {
public:
    AbilityActionInput();
    [[nodiscard]] int EffectEndFrame() const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] int WindUpEndFrame() const override { return 0; }
    [[nodiscard]] bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const override;
    [[nodiscard]] bool TryGetTriggerableAction(const GameState& gameState, const PlayerState& playerState,
                                               ActionPointer& action) override;
};

// The idle input: never starts and has no actions; its window stays [0, 0].
class NoActionInput final : public AActionInput {
public:
    [[nodiscard]] int EffectEndFrame() const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] int WindUpEndFrame() const override { return 0; }
    [[nodiscard]] bool HasStartCondition(const InputKey&, const GameState&,
                                         const PlayerState&) const override {
        return false;
    }
};

// Animator ids of the swing kinds.
struct ActionAnimationIds {
    static const int overheadStart;
    static const int underarmStart;
    static const int serveStart;
};

}  // namespace Corvalis::Simulation
