#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Animator;
class Image;
class TextComponentBase;
}  // namespace Platform
namespace AbilitySystem {
class AbilityState;
}

namespace Corvalis::Match {

class ProgressBar;

// One player's ability bar in the HUD with its state text. The number shown
// runs from 0 to displayValueMultiplier × the bar's maximum. Subscriptions
// live from Start to destruction, while a match driver exists. Main thread.
class AbilityBarPresenter final : public Platform::Component {
public:
    static constexpr const char* PlusState = "AbilityBar_Plus";
    static constexpr const char* MinusState = "AbilityBar_Minus";
    static constexpr const char* IdleState = "AbilityBar_Idle";
    static constexpr const char* NoChargesKey = "no_charges_left";

    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<ProgressBar> bar;
    float displayValueMultiplier = 0.1f;
    std::int32_t playerId = 0;
    Platform::Handle<Platform::TextComponentBase> stateText;

    // The bar set at once from the player's ability in the current frame.
    void Initialize();
    // The bar at once to the state's progress; the text empty while charges
    // are left or the ability is on, else the localized "no_charges_left".
    void Refresh(const AbilitySystem::AbilityState& state);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(const AbilitySystem::AbilityState& state, bool increased);
    void SetMultiplier(const AbilitySystem::AbilityState& state);

    bool subscribed = false;
};

// The number of ability charges the player has left, as "{0}".
class AbilityChargesPresenter final : public Platform::Component {
public:
    std::int32_t playerId = 0;
    Platform::Handle<Platform::TextComponentBase> charges;

    // The player's charges in the current frame (nothing without a history).
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed = false;
};

// The icon of the player's ability, on the image of its own node.
class AbilityIconPresenter final : public Platform::Component {
public:
    std::int32_t playerId = 0;
    [[nodiscard]] Platform::Image* Icon() const noexcept { return icon.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Handle<Platform::Image> icon;
};

}  // namespace Corvalis::Match
