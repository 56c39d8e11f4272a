#pragma once

#include <cstdint>
#include <memory>

#include "simulation/bots/AActionPredictionStrategy.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/bots/IBotStrategy.h"

namespace Corvalis::Simulation {

class ClearActionInput;
class ClearServeActionInput;
class DropActionInput;
class DropServeActionInput;
class JumpActionInput;

// The low-stamina rule of the smashes: with the bot's stamina bar below the
// row's lowStaminaSmashThreshold, a smash is allowed only when randomValue <
// lowStaminaSmashChance.
class ISmashStrategy {
public:
    virtual ~ISmashStrategy() = default;
    [[nodiscard]] static bool TrySmashOnLowStamina(float randomValue,
                                                   const Configuration::BotsSetting& botSettings);
};

// Serves when the bot holds the shuttle in the serving phase: a drop serve
// with the chance offensiveLevel, else a clear serve, 0 to 39 frames from now.
class ServingStrategy final : public IBotStrategy {
public:
    explicit ServingStrategy(ZRFloat offensiveLevel);
    ~ServingStrategy() override;
    [[nodiscard]] float GetCalculatedMissChance() override { return 0; }
    [[nodiscard]] PredictionResult Evaluate(std::int32_t playerId,
                                            const Configuration::BotsSetting& botSettings) override;
    [[nodiscard]] BotInputList GenerateInput(std::int32_t playerId, StatesManager& statesManager) override;

private:
    ZRFloat offensiveLevel;
    std::shared_ptr<ClearServeActionInput> clearServeActionInput;
    std::shared_ptr<DropServeActionInput> dropServeActionInput;
};

// Tries `first` with the chance firstChance, else `second`.
class ConditionalStrategy final : public IBotStrategy {
public:
    ConditionalStrategy(std::shared_ptr<IBotStrategy> first, std::shared_ptr<IBotStrategy> second,
                        float firstChance)
        : first(std::move(first)),
          second(std::move(second)),
          selectedStrategy(this->first),
          firstChance(firstChance) {}
    [[nodiscard]] float GetCalculatedMissChance() override {
        return selectedStrategy->GetCalculatedMissChance();
    }
    [[nodiscard]] PredictionResult Evaluate(std::int32_t playerId,
                                            const Configuration::BotsSetting& botSettings) override;
    [[nodiscard]] BotInputList GenerateInput(std::int32_t playerId, StatesManager& statesManager) override {
        return selectedStrategy->GenerateInput(playerId, statesManager);
    }
    [[nodiscard]] const std::shared_ptr<IBotStrategy>& SelectedStrategy() const noexcept {
        return selectedStrategy;
    }

private:
    std::shared_ptr<IBotStrategy> first;
    std::shared_ptr<IBotStrategy> second;
    std::shared_ptr<IBotStrategy> selectedStrategy;
    float firstChance;
};

// After its own hit the bot walks back once towards the middle of its half.
class PostShotStrategy final : public APredictionStrategy {
protected:
    PredictionResult Predict(PredictInfo& info, const Configuration::BotsSetting& botSettings) override;
    // Someone else touched the shuttle last, or the walk was made: Break.
    [[nodiscard]] std::optional<PredictionResult> KnownResult(
        const GameState& start, std::int32_t playerId,
        const Configuration::BotsSetting& botSettings) override;

private:
    FixedVector2 targetPosition;
    bool alreadyDone = false;
};

// Lets the opponent's ability jump smash go, unless the bot tries to return it.
class IgnoreSmashAbilityStrategy final : public APredictionStrategy {
protected:
    PredictionResult Predict(PredictInfo& info, const Configuration::BotsSetting& botSettings) override;
    // The bot touched last, or the last touch was no ability jump smash: Break.
    [[nodiscard]] std::optional<PredictionResult> KnownResult(
        const GameState& start, std::int32_t playerId,
        const Configuration::BotsSetting& botSettings) override;
};

// Walks to the opponent's spot mirrored through the net (not in the list).
class MirrorPositionStrategy final : public APredictionStrategy {
protected:
    PredictionResult Predict(PredictInfo& info, const Configuration::BotsSetting& botSettings) override;

private:
    ZRFloat minimumMoveDistance = ZRFloat::FromNumber(0.3f);
};

// The last resort: walks towards where the shuttle will be at least 15 frames ahead.
class ChaseBallStrategy final : public AActionPredictionStrategy {
protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    FixedVector2 targetPosition;
};

class ClearShotStrategy final : public AActionPredictionStrategy {
public:
    ClearShotStrategy();
    ~ClearShotStrategy() override;

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<ClearActionInput> actionInput;
};

class DropShotStrategy final : public AActionPredictionStrategy {
public:
    DropShotStrategy();
    ~DropShotStrategy() override;

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<DropActionInput> actionInput;
};

class ClearSmashStrategy final : public AActionPredictionStrategy, public ISmashStrategy {
public:
    ClearSmashStrategy();
    ~ClearSmashStrategy() override;

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<ClearActionInput> actionInput;
};

class DropSmashStrategy final : public AActionPredictionStrategy, public ISmashStrategy {
public:
    DropSmashStrategy();
    ~DropSmashStrategy() override;

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<DropActionInput> actionInput;
};

class JumpSmashStrategy final : public AActionPredictionStrategy, public ISmashStrategy {
public:
    JumpSmashStrategy();
    ~JumpSmashStrategy() override;

    [[nodiscard]] static bool ShouldAbortOnLowStamina(float randomValue,
                                                      const Configuration::BotsSetting& botSettings) {
        return !TrySmashOnLowStamina(randomValue, botSettings);
    }
    [[nodiscard]] bool IsFrameLessThanActionWindUp(std::int32_t frameInterval) const;
    // Where the bot must stand and how high it must rise for the shuttle to
    // sit half a radius above the jump-smash circle's centre; whether its
    // jump gets there.
    bool CanReachBallOnJump(const PredictInfo& info, ZRFloat& verticalDistance);
    // The first of at most 16 frames of the jump curve reaching height moves
    // PredictedFrame that many frames earlier.
    bool TryGetFramesToReachHeight(PredictInfo& info, ZRFloat height) const;
    [[nodiscard]] static bool CheckActionChance(const PredictInfo& info,
                                                const Configuration::BotsSetting& settings);
    void SetInput(const PredictInfo& info);

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<JumpActionInput> actionInput;
    FixedVector2 targetPosition;
};

class SmartShotStrategy final : public AActionPredictionStrategy {
public:
    SmartShotStrategy();
    ~SmartShotStrategy() override;

protected:
    PredictionResult PredictActionResult(PredictInfo& info,
                                         const Configuration::BotsSetting& settings) override;

private:
    std::shared_ptr<ClearActionInput> clearActionInput;
    std::shared_ptr<DropActionInput> dropActionInput;
};

}  // namespace Corvalis::Simulation
