#pragma once

#include <cstdint>
#include <memory>

#include "platform/util/EventSource.h"
#include "simulation/abilities/AbilityEffects.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"
#include "simulation/stats/ZRFloatBarState.h"

namespace AbilitySystem {

using Orvex::Tornel::Physics::ZRFloat;

// A player's special ability: its charge bar, the charges left and whether
// it runs. One per player for the whole match, shared by every per-frame copy
// of the state (a rollback does not rewind it). Made when the player state is
// initialised; AbilityController::Initialize builds its bar and effect when
// the player's controller is created. Main thread.
class AbilityState : public std::enable_shared_from_this<AbilityState> {
public:
    AbilityState(std::int32_t playerId, std::int32_t abilityId, std::int32_t numberOfCharges) noexcept
        : PlayerId(playerId),
          AbilityId(abilityId),
          NumberOfCharges(numberOfCharges),
          TotalNumberOfCharges(numberOfCharges) {}
    AbilityState(const AbilityState&) = delete;
    AbilityState& operator=(const AbilityState&) = delete;

    [[nodiscard]] bool IsCharged() const noexcept { return BarState.IsMaximum(); }
    [[nodiscard]] ZRFloat NormalizedProgress() const noexcept { return BarState.NormalizedProgress(); }

    // Made by AbilityEffectFactory; null before Initialize.
    std::unique_ptr<::AbilitySystem::AbilityEffect> AbilityEffect;
    // How fast an active draining ability empties the bar, per second.
    ZRFloat DepletionPerSecond;
    // The charge bar; empty (0 .. 0) before Initialize.
    BarSystem::ZRFloatBarState BarState{ZRFloat::Zero, ZRFloat::Zero, ZRFloat::Zero};
    const std::int32_t PlayerId;
    const std::int32_t AbilityId;
    bool IsActive = false;
    std::int32_t NumberOfCharges;
    // The charges the player started with: the limit of refills.
    const std::int32_t TotalNumberOfCharges;

private:
    friend class AbilityController;
    Platform::Subscription changedSubscription;
    Platform::Subscription maximumSubscription;
};

// The operations on an ability. Events go on the match's queue.
class AbilityController {
public:
    AbilityController() = delete;

    // A new bar (AbilityBarMinValue .. AbilityBarMaxValue, at the minimum)
    // whose changes and maximum queue AbilityChanged and AbilityCharged; the
    // drain rate (maximum ÷ AbilityDuration) and the effect of the ability
    // id. The queue must outlive the state's bar handlers (the match's).
    static void Initialize(const std::shared_ptr<AbilityState>& abilityState,
                           Events::Game::KRNGameEventDispatcher& gameEvents);
    // Charges the bar; ignored while active or without charges.
    static void Increase(AbilityState& abilityState, float amount);
    // Fires the ability: active, one charge spent, effect applied, AbilityEnabled.
    // The caller checks that it may.
    static void Enable(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                       Events::Game::KRNGameEventDispatcher& gameEvents);
    // While active: the effect's update, then Disable when its end holds.
    static void Update(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                       Events::Game::KRNGameEventDispatcher& gameEvents);
    // Ends it: inactive, effect removed, bar to its minimum, AbilityDisabled.
    static void Disable(const std::shared_ptr<AbilityState>& abilityState, PlayerState& playerState,
                        Events::Game::KRNGameEventDispatcher& gameEvents);
    // Charges back, never beyond the starting number; AbilityChargesChanged
    // is queued even when nothing changed.
    static void AddCharges(std::int32_t amount, const std::shared_ptr<AbilityState>& abilityState,
                           Events::Game::KRNGameEventDispatcher& gameEvents);

    static void ChangedHandler(const std::shared_ptr<AbilityState>& abilityState, ZRFloat previousValue,
                               Events::Game::KRNGameEventDispatcher& gameEvents);
    static void MaximumReachedHandler(const std::shared_ptr<AbilityState>& abilityState,
                                      Events::Game::KRNGameEventDispatcher& gameEvents);
};

}  // namespace AbilitySystem
