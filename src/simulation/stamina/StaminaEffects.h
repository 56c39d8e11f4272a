#pragma once

#include <array>
#include <memory>
#include <string>

#include "simulation/state/Fwd.h"

namespace StaminaSystem {

// An effect of the stamina bar's fill level on the player. Enter applies it,
// Exit takes it away; colour, animation name and sound are for the stamina
// views.
class StaminaEffect {
public:
    virtual ~StaminaEffect() = default;
    StaminaEffect(const StaminaEffect&) = delete;
    StaminaEffect& operator=(const StaminaEffect&) = delete;

    virtual void Enter(PlayerState& playerState) = 0;
    virtual void Exit(PlayerState& playerState) = 0;
    // Red, green, blue, alpha.
    [[nodiscard]] virtual std::array<float, 4> GetColor() const = 0;
    // The bar's animation state while stamina drops.
    [[nodiscard]] virtual std::string DecreaseAnimationStateName() const { return "StaminaBar_Minus"; }
    // The sound event to play; empty for none.
    [[nodiscard]] virtual std::string GetAudio() const { return {}; }
    // The engine's hash of DecreaseAnimationStateName.
    [[nodiscard]] int DecreaseAnimationStateHash() const;

protected:
    StaminaEffect() = default;
};

// Full enough: nothing applied.
class HighStaminaEffect final : public StaminaEffect {
public:
    HighStaminaEffect() = default;
    void Enter(PlayerState&) override {}
    void Exit(PlayerState&) override {}
    [[nodiscard]] std::array<float, 4> GetColor() const override { return {0, 1, 0, 1}; }
};

// A reduced effect: percentage modifiers, with the effect object as their
// source, of -speed on Speed, -backSpeed on BackwardsSpeed and -force on
// ForceVariation (fractions from the tuning values, read at Enter); Exit
// removes every modifier of this source from all the player's attributes.
class AReducedStaminaEffect : public StaminaEffect {
public:
    void Enter(PlayerState& playerState) override;
    void Exit(PlayerState& playerState) override;

protected:
    struct Reductions {
        float speed;
        float backSpeed;
        float force;
    };
    [[nodiscard]] virtual Reductions GetReductions() const = 0;
};

// Medium*Reduction values.
class MediumStaminaEffect final : public AReducedStaminaEffect {
public:
    MediumStaminaEffect() = default;
    [[nodiscard]] std::array<float, 4> GetColor() const override { return {1, 0.92156863f, 0.015686275f, 1}; }

protected:
    [[nodiscard]] Reductions GetReductions() const override;
};

// Low*Reduction values; plays the low-stamina sound.
class LowStaminaEffect final : public AReducedStaminaEffect {
public:
    // The sound event's key in the sound-event catalogue.
    static constexpr const char* LowStaminaAudioEvent = "LowStamina";

    LowStaminaEffect() = default;
    [[nodiscard]] std::array<float, 4> GetColor() const override { return {1, 0, 0, 1}; }
    [[nodiscard]] std::string DecreaseAnimationStateName() const override {
        return "StaminaBar_MinusLoop_Fast";
    }
    [[nodiscard]] std::string GetAudio() const override { return LowStaminaAudioEvent; }

protected:
    [[nodiscard]] Reductions GetReductions() const override;
};

}  // namespace StaminaSystem
