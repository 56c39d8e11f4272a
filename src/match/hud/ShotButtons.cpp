/*
 * Connects on-screen buttons to the match and to the debug menu. The jump button learns of its
 * ability from events and from the current frame, and both routes pass one filter on player and
 * ability before the feedback plays or stops. The slot button keeps its label in step with the
 * chosen option set, through its own clicks and through a tuning parameter it watches while
 * enabled.
 */
#include "match/hud/ShotButtons.h"

#include <string>

#include "options/DebugMenuOptions.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Effects.h"
#include "platform/text/TextComponents.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Match {

namespace {
namespace Events = ::Events::Game::GameEvents;
using Driver = Simulation::IMatchDriver;
using ::Corvalis::DevTools::DebugMenuOptions;
}  // namespace

void JumpActionButton::Start() {
    AActionButton::Start();
    Driver* driver = Driver::Current();
    // The flag prevents a second registration. The handlers capture this directly, so OnDestroy
    // has to remove them, using the same pointer as key.
    if (driver != nullptr && !subscribed) {
        subscribed = true;
        auto& events = driver->GameEvents();
        events.AddSubscriber<Events::AbilityEnabled>(
            [this](const Events::AbilityEnabled& event) { OnSmashAbility(event.AbilityState.get(), true); },
            this);
        events.AddSubscriber<Events::AbilityDisabled>(
            [this](const Events::AbilityDisabled& event) { OnSmashAbility(event.AbilityState.get(), false); },
            this);
    }
    // Events tell of changes only; this catches an ability that was already active before the
    // subscription.
    Refresh();
}

void JumpActionButton::OnDestroy() {
    AActionButton::OnDestroy();
    if (!subscribed) return;
    subscribed = false;
    if (Driver* driver = Driver::Current()) {
        driver->GameEvents().RemoveSubscriber<Events::AbilityEnabled>(this);
        driver->GameEvents().RemoveSubscriber<Events::AbilityDisabled>(this);
    }
}

void JumpActionButton::Refresh() {
    const Driver* driver = Driver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    const AbilitySystem::AbilityState* state =
        driver->GetCurrentGameStateReadonly().PlayerOne.AbilityState().get();
    if (state == nullptr) return;
    OnSmashAbility(state, state->IsActive);
}

void JumpActionButton::OnSmashAbility(const AbilitySystem::AbilityState* state, bool enabled) {
    if (state == nullptr || state->PlayerId != playerId) return;
    const AbilitySystem::AbilityData* smash = AbilitySystem::AbilityData::SmashAbility();
    // Another ability neither starts nor stops the feedback, so its end cannot switch off the
    // smash effect.
    if (smash == nullptr || state->AbilityId != smash->AbilityId) return;
    auto* feedback = smashAbilityFeedback.Get();
    if (feedback == nullptr) return;
    if (enabled) {
        feedback->Play();
    } else {
        feedback->Stop();
    }
}

void SlotButton::Start() {
    // Found before the first SetCurrentSlot, which writes nothing while the handle is empty.
    text = Platform::Handle<Platform::TextComponentBase>(
        GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true));
    SetCurrentSlot(DebugMenuOptions::Current().CurrentSet());
}

void SlotButton::OnEnable() {
    slotChanged = Orvex::Corvalis::Debug::GeneralParameters::CurrentSlot().OnChangedEvent.Subscribe(
        [this](const std::int32_t& value) { SetCurrentSlot(value); });
}

// Assigning an empty subscription releases the old one, whose callback points at this button.
void SlotButton::OnDisable() { slotChanged = Platform::Subscription(); }

void SlotButton::SetCurrentSlot(std::int32_t index) {
    if (auto* label = text.Get()) label->SetText(std::to_string(index));
}

void SlotButton::OnClick() {
    if (!DebugMenuOptions::UseDebugConfig()) return;
    DebugMenuOptions& options = DebugMenuOptions::Current();
    // Slots count from 1, so the remainder is taken before adding: with 8 slots, 3 % 8 + 1 gives 4
    // and 8 % 8 + 1 gives 1.
    options.SetCurrentSet(options.CurrentSet() % DebugMenuOptions::TotalNumberOfConfigSlots + 1);
    SetCurrentSlot(options.CurrentSet());
}

}  // namespace Corvalis::Match
