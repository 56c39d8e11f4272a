/*
 * Connects the match's on-screen buttons to player input and to ability events. Movement buttons
 * pass pointer enter and exit to the input controller as press and release, while the ability
 * button derives its interactable state from the current game state. Both kinds subscribe in Start
 * under their own address as key and must unsubscribe in OnDestroy, because the callbacks hold a
 * plain this pointer. The ability events drive the feedback effects, filtered by playerId. The
 * remaining buttons each forward a click to a window, manager or speech bubble.
 */
#include "match/hud/MatchButtons.h"

#include "match/flow/GameManager.h"
#include "match/hud/HudSupport.h"
#include "match/hud/SpeechBubble.h"
#include "platform/graphics/Effects.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {

namespace Events = ::Events::Game::GameEvents;
using Driver = Simulation::IMatchDriver;

// Player one's ability can be used: not active, a charge left, a full bar.
bool CanUseAbility(const AbilitySystem::AbilityState* state) {
    // All three conditions must hold: one charge with a half-filled bar is not enough, nor is a
    // full bar with 0 charges.
    return state != nullptr && !state->IsActive && state->NumberOfCharges >= 1 && state->BarState.IsMaximum();
}

// The current frame's state, or null while the match has no history.
const GameState* CurrentState() {
    const Driver* driver = Driver::Current();
    // The state manager is tested before the state is read, since a driver can exist before it has
    // one. The pointer returned refers to the driver's own state, so use it at once and do not
    // store it.
    if (driver == nullptr || driver->StateManager() == nullptr) return nullptr;
    return &driver->GetCurrentGameStateReadonly();
}

}  // namespace

// ---- movement -----------------------------------------------------------

void AMovementButton::Awake() {
    BindActionToButton::Awake();
    inputController = Platform::Handle<PlayerInputController>(PlayerInputController::Instance());
}

PlayerInputController* AMovementButton::Controller() const {
    // The captured controller wins while it lives. The fallback is looked up on each call and not
    // stored, so the handle stays empty if there was no controller in Awake.
    if (PlayerInputController* captured = inputController.Get()) return captured;
    return PlayerInputController::Instance();
}

void AMovementButton::SetChildImagesColor(const Platform::Graphics::Color& color) {
    for (const auto& held : imagesToColor) {
        if (auto* image = held.Get()) image->SetColor(color);
    }
}

void AMovementButton::Start() {
    Driver* driver = Driver::Current();
    // The flag prevents a second set of callbacks and tells OnDestroy whether there is anything to
    // remove.
    if (driver == nullptr || subscribed) return;
    subscribed = true;
    auto& events = driver->GameEvents();
    events.AddSubscriber<Events::AbilityEnabled>(
        [this](const Events::AbilityEnabled& event) { OnSpeedAbility(event.AbilityState.get(), true); },
        this);
    events.AddSubscriber<Events::AbilityDisabled>(
        [this](const Events::AbilityDisabled& event) { OnSpeedAbility(event.AbilityState.get(), false); },
        this);
}

void AMovementButton::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    // The queue is reached through the driver, so without one there is nothing left to unsubscribe
    // from.
    if (Driver* driver = Driver::Current()) {
        driver->GameEvents().RemoveSubscriber<Events::AbilityEnabled>(this);
        driver->GameEvents().RemoveSubscriber<Events::AbilityDisabled>(this);
    }
}

void AMovementButton::OnSpeedAbility(const AbilitySystem::AbilityState* state, bool enabled) {
    // Events arrive for both players and for every ability. With playerId 0, a state whose
    // PlayerId is 1 stops here, and another ability of player 0 stops at the id comparison below.
    if (state == nullptr || state->PlayerId != playerId) return;
    const AbilitySystem::AbilityData* speed = AbilitySystem::AbilityData::SpeedAbility();
    if (speed == nullptr || state->AbilityId != speed->AbilityId) return;
    if (enabled) {
        PlayEffect(speedAbilityFeedback);
    } else {
        StopEffect(speedAbilityFeedback);
    }
}

void LeftButton::OnEnter() {
    if (auto* controller = Controller()) controller->PressLeft();
}

void LeftButton::OnExit() {
    if (auto* controller = Controller()) controller->ReleaseLeft();
}

void RightButton::OnEnter() {
    if (auto* controller = Controller()) controller->PressRight();
}

void RightButton::OnExit() {
    if (auto* controller = Controller()) controller->ReleaseRight();
}

// ---- ability ------------------------------------------------------------

bool AbilityActionButton::HasPressCondition(const GameState& gameState) const {
    return CanUseAbility(gameState.PlayerOne.AbilityState().get());
}

void AbilityActionButton::Start() {
    AActionButton::Start();
    Driver* driver = Driver::Current();
    if (driver != nullptr && !subscribed) {
        subscribed = true;
        auto& events = driver->GameEvents();
        events.AddSubscriber<Events::AbilityCharged>(
            [this](const Events::AbilityCharged& event) {
                if (event.State != nullptr) OnCharged(*event.State);
            },
            this);
        events.AddSubscriber<Events::AbilityDisabled>(
            [this](const Events::AbilityDisabled& event) {
                if (event.AbilityState != nullptr) OnDisabled(*event.AbilityState);
            },
            this);
        events.AddSubscriber<Events::AbilityEnabled>(
            [this](const Events::AbilityEnabled& event) {
                if (event.AbilityState != nullptr) OnEnabled(*event.AbilityState);
            },
            this);
    }
    // Runs with or without a driver. It catches up on a charge completed before the subscription,
    // whose event this button did not receive, and without a state it leaves the button not
    // interactable.
    Refresh();
}

void AbilityActionButton::OnDestroy() {
    AActionButton::OnDestroy();
    if (!subscribed) return;
    subscribed = false;
    if (Driver* driver = Driver::Current()) {
        auto& events = driver->GameEvents();
        events.RemoveSubscriber<Events::AbilityCharged>(this);
        events.RemoveSubscriber<Events::AbilityDisabled>(this);
        events.RemoveSubscriber<Events::AbilityEnabled>(this);
    }
}

void AbilityActionButton::UpdateInteractable() {
    const GameState* state = CurrentState();
    // No state counts as a failed press condition, so the button is off before the match has a
    // frame.
    SetInteractable(state != nullptr && HasPressCondition(*state));
}

void AbilityActionButton::Refresh() {
    UpdateInteractable();
    const GameState* state = CurrentState();
    if (state == nullptr) return;
    const AbilitySystem::AbilityState* playerOne = state->PlayerOne.AbilityState().get();
    // OnCharged still filters by playerId, so a button following another player gets no charged
    // effect from player one's full bar. The charge count is not part of this test; it matters
    // only for interactability.
    if (playerOne != nullptr && playerOne->BarState.IsMaximum() && !playerOne->IsActive)
        OnCharged(*playerOne);
}

void AbilityActionButton::OnCharged(const AbilitySystem::AbilityState& state) {
    if (state.PlayerId != playerId) return;
    PlayEffect(abilityChargedFeedback);
    // The event's state only selects the effect. Whether the button can be pressed is worked out
    // again from the current frame, as in the two handlers below.
    UpdateInteractable();
}

void AbilityActionButton::OnEnabled(const AbilitySystem::AbilityState& state) {
    if (state.PlayerId != playerId) return;
    PlayEffect(abilityEnabledFeedback);
    UpdateInteractable();
}

void AbilityActionButton::OnDisabled(const AbilitySystem::AbilityState& state) {
    if (state.PlayerId != playerId) return;
    // Enabling the ability leaves the charged effect running, so both effects can be on by now and
    // both are stopped here.
    StopEffect(abilityChargedFeedback);
    StopEffect(abilityEnabledFeedback);
    UpdateInteractable();
}

// ---- one-purpose buttons ---------------------------------------------------

void CancelMatchMakingOnClick::OnClick() {
    if (GameManager* manager = GameManager::Instance()) manager->CancelStartMatch();
    // Independent of the manager: the window is still cancelled when no manager exists, and the
    // manager when no window is set.
    if (matchMakingWindow != nullptr) matchMakingWindow->ForceCancelMatchmaking();
}

void ShowSpeechBubbleOnClick::OnClick() {
    if (auto* bubble = speechBubble.Get()) bubble->ShowBubble(ShowSeconds);
}

}  // namespace Corvalis::Match
