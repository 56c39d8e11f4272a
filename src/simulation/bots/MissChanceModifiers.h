#pragma once

#include "simulation/bots/IBotStrategy.h"

namespace Corvalis::Simulation {

// One way of spoiling a bot plan into a planned miss: it shifts keys of the
// plan by a frame delay of the bots-settings row.
class IMissChanceModifier {
public:
    virtual ~IMissChanceModifier() = default;
    virtual void ApplyModifiers(BotInputList& inputToAdd,
                                const Configuration::BotsSetting& botSettings) const = 0;
    // The chance that this modifier applies to a spoilt plan.
    [[nodiscard]] virtual float GetProbability(const Configuration::BotsSetting& botSettings) const = 0;
};

// Shot and Lock keys move startShotFrameDelay frames later
// (missActionDelayChance).
class ActionDelayModifier final : public IMissChanceModifier {
public:
    void ApplyModifiers(BotInputList& inputToAdd,
                        const Configuration::BotsSetting& botSettings) const override;
    [[nodiscard]] float GetProbability(const Configuration::BotsSetting& botSettings) const override;
};

// Every key moves startReactionFrameDelay frames later (missStartDelayChance).
class StartDelayModifier final : public IMissChanceModifier {
public:
    void ApplyModifiers(BotInputList& inputToAdd,
                        const Configuration::BotsSetting& botSettings) const override;
    [[nodiscard]] float GetProbability(const Configuration::BotsSetting& botSettings) const override;
};

// Move keys move stopMoveFrameDelay frames later (missPositionOffsetChance).
class PositionOffsetModifier final : public IMissChanceModifier {
public:
    void ApplyModifiers(BotInputList& inputToAdd,
                        const Configuration::BotsSetting& botSettings) const override;
    [[nodiscard]] float GetProbability(const Configuration::BotsSetting& botSettings) const override;
};

}  // namespace Corvalis::Simulation
