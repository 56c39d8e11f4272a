#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Animator;
class Image;
class RectTransform;
}  // namespace Platform
namespace StaminaSystem {
class StaminaState;
}

namespace Corvalis::Match {

class FlyingRewardBehaviour;
class ProgressBar;

// One player's stamina bar: the number shown is the stamina itself, the
// colour follows the stamina effect, and the animator plays the increase
// state or the effect's decrease state. While enabled (and a match driver
// exists) it follows the stamina events of its player, unless told to
// ignore them. Main thread.
class StaminaPresenter final : public Platform::Component {
public:
    static constexpr const char* PlusState = "AbilityBar_Plus";
    static constexpr float ColorSeconds = 0.2f;
    static constexpr float DelayedBarValue = 0.35f;

    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<ProgressBar> bar;
    std::int32_t playerId = 0;
    bool shouldUpdateColors = true;
    Platform::Handle<Platform::RectTransform> holderBarTransform;

    // From the current frame: the text multiplier (the stamina maximum's
    // whole part), the two bar images, the bar set at once, the colours.
    void Initialize();
    // Increase state when the progress is above the bar's target, the
    // effect's decrease state when below, none when equal; then the bar moves.
    void UpdateBarValue(const StaminaSystem::StaminaState& state);
    // The foreground image tweened to the effect's colour over ColorSeconds;
    // the delayed bar at once a darker shade (value DelayedBarValue, opaque).
    void RefreshColor(const StaminaSystem::StaminaState& state);
    // From now on the stamina events are not followed.
    void IgnoreListeners() noexcept { ignoreListeners = true; }
    // The holder's horizontal size, its anchors kept.
    void ChangeHolderBardWidth(float newWidth);

    [[nodiscard]] std::int32_t PlayerId() const noexcept { return playerId; }
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Handle<Platform::Image> foregroundBarImage;
    Platform::Handle<Platform::Image> backgroundBarImage;
    bool initialized = false;
    bool ignoreListeners = false;
    bool subscribed = false;
};

// The set-break window's drink: the stamina bar stops following the stamina
// events at Start; a drink of its player flies to the bar (the flying reward
// of the drink's id) and the bar moves when the flight arrives.
class SetBreakDrinkAnimation final : public Platform::Component {
public:
    Platform::Handle<StaminaPresenter> staminaPresenter;
    std::int32_t playerId = 0;
    Platform::Handle<FlyingRewardBehaviour> rewardBehaviour;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed = false;
};

// The set-break window's two stamina bars, sized by the players' stamina
// maximums: together twice the backdrop's width, each its share of it.
class StaminaBarsComparison final : public Platform::Component {
public:
    Platform::Handle<StaminaPresenter> staminaPresenter1;
    Platform::Handle<StaminaPresenter> staminaPresenter2;
    Platform::Handle<Platform::RectTransform> staminaBackdropRectTransform;

protected:
    void Start() override;
};

}  // namespace Corvalis::Match
