/*
 * Plays one player's visual effects in a match. AbilityFeedback takes events from the match driver
 * and passes most of them to whichever handler is current; the handler decides from the event
 * whether its effect players start or stop. The creation of a match state looks up the player's
 * ability, builds that ability's handler and falls back to the default one, and the ability's
 * enabled and disabled events then swap between the two. Handlers and effect players are held
 * weakly, so each use checks for null first. The derived handlers mostly run the base reaction and
 * then add one effect of their own.
 */
#include "match/hud/AbilityFeedback.h"

#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Effects.h"
#include "platform/log/Log.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/AAction.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Match {

namespace {

// A null phase gives false, because dynamic_cast of a null pointer yields null; callers can pass
// an event's phase unchecked.
bool IsServing(const ::Gameplay::Phases::AGamePhase* phase) {
    return dynamic_cast<const ::Gameplay::Phases::Serving*>(phase) != nullptr;
}

bool IsJumpSmash(const Simulation::AAction* action) {
    return dynamic_cast<const Simulation::JumpSmashAction*>(action) != nullptr;
}

}  // namespace

// ---- handler base -------------------------------------------------------

void AAbilityFeedbackHandler::Play(const EffectPlayerHandle& player) {
    // An effect player that was not set in the scene, or is already gone, is skipped silently, so
    // a handler may fill only some of its slots.
    if (auto* p = player.Get()) p->Play();
}

void AAbilityFeedbackHandler::PlayAt(const EffectPlayerHandle& player, const Platform::Vector3& position) {
    if (auto* p = player.Get()) p->PlayAt(position);
}

void AAbilityFeedbackHandler::Stop(const EffectPlayerHandle& player) {
    if (auto* p = player.Get()) p->Stop();
}

// Only stores the delay on the player. Callers set it before Play or PlayAt so that the play that
// follows starts with it.
void AAbilityFeedbackHandler::SetInitialDelay(const EffectPlayerHandle& player, float seconds) {
    if (auto* p = player.Get()) p->initialDelay = seconds;
}

Platform::Vector3 AAbilityFeedbackHandler::FloorPoint() const {
    // Takes only x and z from the node, so the effect stays on the floor even while the node is in
    // the air.
    const Platform::Vector3 here = GetGameObject()->WorldPosition();
    return {here.x, Simulation::WorldBoundaries::BottomLimit.ToFloat(), here.z};
}

Platform::Vector3 AAbilityFeedbackHandler::ShuttlePosition(const GameEvents::ActionTriggered& event) {
    // The simulation is two-dimensional here: x and y are converted from its own number type to
    // float, and depth is fixed at 0.
    const GameState* state = event.GameState();
    if (state == nullptr) return {};
    return {state->BallState.Position.X().ToFloat(), state->BallState.Position.Y().ToFloat(), 0};
}

bool AAbilityFeedbackHandler::IsOwn(const GameEvents::ActionTriggered& event) const {
    return event.PlayerState.Id == PlayerId;
}

void AAbilityFeedbackHandler::OnStarted() { Play(StartedFeedback); }

void AAbilityFeedbackHandler::OnStopped() {
    // The loop walks pointers to the members, so no handle is copied. It covers only the base
    // slots: a derived handler's extra effect has to be stopped in its own override, and a new
    // base slot has to be added to this list.
    for (const EffectPlayerHandle* player :
         {&StartedFeedback, &ServedFeedback, &SwungFeedback, &DirectionChangedFeedback, &JumpedFeedback,
          &LandedFeedback, &BallHitFeedback, &JumpSmashedFeedback}) {
        Stop(*player);
    }
    Play(StoppedFeedback);
}

void AAbilityFeedbackHandler::OnBallGroundCollided(const GameEvents::BallGroundCollided&) {
    // Not filtered by player: a ball on the ground ends the hit effect whoever hit it last.
    Stop(BallHitFeedback);
}

void AAbilityFeedbackHandler::OnPlayerDirectionChanged(const GameEvents::PlayerDirectionChanged& event) {
    if (event.PlayerId != PlayerId) return;
    PlayAt(DirectionChangedFeedback, FloorPoint());
}

void AAbilityFeedbackHandler::OnActionInputRegistered(const GameEvents::ActionInputRegistered& event) {
    if (event.PlayerState.Id != PlayerId || event.ActionInput == nullptr) return;
    const Simulation::AActionInput& input = *event.ActionInput;
    // The input is registered before the action happens, so the wind-up becomes the delay of each
    // effect scheduled below.
    const float windup = input.WindupDuration();
    if (input.HasSwingFeedback()) {
        SetInitialDelay(SwungFeedback, windup);
        Play(SwungFeedback);
    }
    // Jump inputs go on to two more effects. The swing above is independent of this, so a jump
    // input that also has swing feedback gets all three.
    const auto* jump = dynamic_cast<const Simulation::JumpActionInput*>(&input);
    if (jump == nullptr) return;
    const Platform::Vector3 floor = FloorPoint();
    SetInitialDelay(JumpedFeedback, windup);
    PlayAt(JumpedFeedback, floor);
    // With a wind-up of 0.1 s, a rise of 0.3 s and a fall of 0.4 s, the jump effect starts after
    // 0.1 s and the landing effect after 0.8 s.
    SetInitialDelay(LandedFeedback, windup + jump->GetJumpWindUpDuration() + jump->GetFallDuration());
    PlayAt(LandedFeedback, floor);
}

void AAbilityFeedbackHandler::OnActionTriggered(const GameEvents::ActionTriggered& event) {
    if (event.Action == nullptr) return;
    // This test comes before the ball-hit test on purpose of order: any action by the other player
    // stops the effect, even one without ball-hit feedback. An own action without that feedback
    // leaves a running effect alone.
    if (!IsOwn(event)) {
        Stop(BallHitFeedback);
        return;
    }
    if (!event.Action->HasBallHitFeedback()) return;
    PlayAt(BallHitFeedback, ShuttlePosition(event));
    if (IsJumpSmash(event.Action.get())) Play(JumpSmashedFeedback);
}

void AAbilityFeedbackHandler::OnPhaseChanged(const GameEvents::PhaseChanged& event) {
    const GameState* state = event.GameState();
    if (state == nullptr) return;
    // The shuttle's holder is read from the event's state, that is after the change, and both the
    // stop and the play below depend on it.
    if (GameStateExtensions::GetPlayerStateWithBallReadonly(*state).Id != PlayerId) return;
    // Stopping comes first, so a change from one Serving phase to another ends with the effect
    // playing; in the reverse order it would end stopped.
    if (IsServing(event.PreviousPhase.get())) Stop(ServedFeedback);
    if (IsServing(state->GamePhase.get())) Play(ServedFeedback);
}

// ---- handler kinds ------------------------------------------------------

void CloneFeedbackHandler::OnActionTriggered(const GameEvents::ActionTriggered& event) {
    // The base runs first and handles the ordinary hit effect. The filter below then differs from
    // it: an opponent's action without ball-hit feedback stops BallHitFeedback in the base but
    // leaves ClonedFeedback running.
    AAbilityFeedbackHandler::OnActionTriggered(event);
    if (event.Action == nullptr || !event.Action->HasBallHitFeedback()) return;
    if (!IsOwn(event)) {
        Stop(ClonedFeedback);
        return;
    }
    // An own serve neither starts nor stops the clones.
    if (dynamic_cast<const Simulation::IServeAction*>(event.Action.get()) == nullptr) {
        PlayAt(ClonedFeedback, ShuttlePosition(event));
    }
}

void CloneFeedbackHandler::OnBallGroundCollided(const GameEvents::BallGroundCollided&) {
    Stop(BallHitFeedback);
    Stop(ClonedFeedback);
}

void GuidelineFeedbackHandler::OnActionTriggered(const GameEvents::ActionTriggered& event) {
    AAbilityFeedbackHandler::OnActionTriggered(event);
    if (event.Action == nullptr || !event.Action->HasBallHitFeedback()) return;
    // For player 0, an opponent's hit plays the effect and an own hit stops it. For another
    // PlayerId the condition is never true, so each hit ends in Stop.
    if (!IsOwn(event) && PlayerId == 0) {
        Play(OpponentHitFeedback);
    } else {
        Stop(OpponentHitFeedback);
    }
}

void GuidelineFeedbackHandler::OnBallGroundCollided(const GameEvents::BallGroundCollided&) {
    Stop(BallHitFeedback);
    Stop(OpponentHitFeedback);
}

void GuidelineFeedbackHandler::OnStopped() {
    AAbilityFeedbackHandler::OnStopped();
    Stop(OpponentHitFeedback);
}

void JumpSmashFeedbackHandler::OnActionTriggered(const GameEvents::ActionTriggered& event) {
    AAbilityFeedbackHandler::OnActionTriggered(event);
    // The base already plays JumpSmashedFeedback for a jump smash with ball-hit feedback; this
    // extra effect does not ask for that feedback.
    if (event.Action != nullptr && IsOwn(event) && IsJumpSmash(event.Action.get()))
        Play(JumpSmashUsedFeedback);
}

void JumpSmashFeedbackHandler::OnStopped() {
    AAbilityFeedbackHandler::OnStopped();
    Stop(JumpSmashUsedFeedback);
}

// ---- AbilityFeedback ----------------------------------------------------

AbilityFeedback::AbilityFeedback() = default;
AbilityFeedback::~AbilityFeedback() = default;

// Null is accepted: the current handler is stopped and none takes its place, so forwarded events
// do nothing until the next call with a handler.
void AbilityFeedback::SetHandler(AAbilityFeedbackHandler* handler) {
    if (handler == feedbackHandler.Get()) return;
    // Set before OnStarted, because the handler's event filters compare against PlayerId.
    if (handler != nullptr) handler->PlayerId = playerId;
    if (AAbilityFeedbackHandler* current = feedbackHandler.Get()) current->OnStopped();
    feedbackHandler = Platform::Handle<AAbilityFeedbackHandler>(handler);
    if (handler != nullptr) handler->OnStarted();
}

void AbilityFeedback::Awake() {
    globalSubscribed = true;
    Orvex::Core::GlobalEventDispatcher::AddSubscriber<::Events::Global::GlobalEvents::MatchStateCreated>(
        [this](const ::Events::Global::GlobalEvents::MatchStateCreated&) { OnMatchStateCreated(); }, this);
}

void AbilityFeedback::OnDestroy() {
    // The flag limits removal to a component whose Awake ran, and makes a second call do nothing.
    if (!globalSubscribed) return;
    globalSubscribed = false;
    Orvex::Core::GlobalEventDispatcher::RemoveSubscriber<::Events::Global::GlobalEvents::MatchStateCreated>(
        this);
}

void AbilityFeedback::OnMatchStateCreated() {
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a state manager there is no frame to read the ability from, so the handlers stay as
    // they were.
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    const GameState& state = driver->GetCurrentGameStateReadonly();
    const auto& ability = GameStateExtensions::GetPlayerStateReadonly(state, playerId).AbilityState();
    auto* collection = AbilitySystem::AbilityData::Values();
    // Both ability members are cleared before the lookup. If the player has no ability, or its
    // data or template is not found, nothing from the previous match state can be picked up when
    // an ability is enabled.
    abilityData = nullptr;
    // Each created match state makes a new handler; earlier ones stay where they are.
    abilityFeedbackHandler = {};
    if (ability != nullptr && collection != nullptr) {
        try {
            abilityData = &collection->GetAbilityData(ability->AbilityId);
        } catch (const std::exception& error) {
            // An ability without data has no effects of its own; the default set still plays.
            Platform::Log::Exception(error);
        }
    }
    if (abilityData != nullptr) {
        if (Platform::GameObject* handlerTemplate = Platform::Prefab::LoadTemplate(abilityData->Feedback)) {
            Platform::GameObject* copy = Platform::Prefab::Instantiate(handlerTemplate, GetGameObject());
            // The loaded template is only the source of the copy and is destroyed here, after
            // Instantiate has used it. The handler is then searched in the copy, and the handle
            // stays empty if the copy has none.
            Platform::Object::DestroyImmediate(handlerTemplate);
            abilityFeedbackHandler = Platform::Handle<AAbilityFeedbackHandler>(
                copy->GetComponentInChildren<AAbilityFeedbackHandler>(true));
        } else {
            Platform::Log::Warning("No feedback handler template \"" + abilityData->Feedback +
                                   "\" for ability " + std::to_string(abilityData->AbilityId));
        }
    }
    // If the last match state ended with an ability handler current, this stops it. If the default
    // handler is already current, SetHandler returns early and OnStarted does not run again.
    SetHandler(defaultFeedbackHandler.Get());
}

void AbilityFeedback::OnEnable() { Subscribe(); }

void AbilityFeedback::OnDisable() { Unsubscribe(); }

void AbilityFeedback::Subscribe() {
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a driver the flag stays false, so the next OnEnable tries again. With the flag set,
    // a repeated call cannot add the subscriptions twice.
    if (driver == nullptr || matchSubscribed) return;
    matchSubscribed = true;
    auto& events = driver->GameEvents();
    events.AddSubscriber<GameEvents::AbilityEnabled>(
        [this](const GameEvents::AbilityEnabled& event) {
            if (event.AbilityState != nullptr && event.AbilityState->PlayerId == playerId) {
                SetHandler(abilityFeedbackHandler.Get());
            }
        },
        this);
    events.AddSubscriber<GameEvents::AbilityDisabled>(
        [this](const GameEvents::AbilityDisabled& event) {
            if (event.AbilityState != nullptr && event.AbilityState->PlayerId == playerId) {
                SetHandler(defaultFeedbackHandler.Get());
            }
        },
        this);
    events.AddSubscriber<GameEvents::BallGroundCollided>(
        [this](const GameEvents::BallGroundCollided& event) {
            // The current handler is looked up when the event arrives, so SetHandler can swap
            // handlers without touching the subscriptions.
            if (auto* handler = feedbackHandler.Get()) handler->OnBallGroundCollided(event);
        },
        this);
    events.AddSubscriber<GameEvents::PlayerDirectionChanged>(
        [this](const GameEvents::PlayerDirectionChanged& event) {
            if (auto* handler = feedbackHandler.Get()) handler->OnPlayerDirectionChanged(event);
        },
        this);
    events.AddSubscriber<GameEvents::ActionInputRegistered>(
        [this](const GameEvents::ActionInputRegistered& event) {
            if (auto* handler = feedbackHandler.Get()) handler->OnActionInputRegistered(event);
        },
        this);
    events.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& event) {
            if (auto* handler = feedbackHandler.Get()) handler->OnActionTriggered(event);
        },
        this);
    events.AddSubscriber<GameEvents::PhaseChanged>(
        [this](const GameEvents::PhaseChanged& event) {
            if (auto* handler = feedbackHandler.Get()) handler->OnPhaseChanged(event);
        },
        this);
}

void AbilityFeedback::Unsubscribe() {
    if (!matchSubscribed) return;
    // Cleared even when the driver is already gone, so a later OnEnable can subscribe to a new
    // one.
    matchSubscribed = false;
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return;
    auto& events = driver->GameEvents();
    // Removal goes by event type and `this`, so this list has to match the types added in
    // Subscribe.
    events.RemoveSubscriber<GameEvents::AbilityEnabled>(this);
    events.RemoveSubscriber<GameEvents::AbilityDisabled>(this);
    events.RemoveSubscriber<GameEvents::BallGroundCollided>(this);
    events.RemoveSubscriber<GameEvents::PlayerDirectionChanged>(this);
    events.RemoveSubscriber<GameEvents::ActionInputRegistered>(this);
    events.RemoveSubscriber<GameEvents::ActionTriggered>(this);
    events.RemoveSubscriber<GameEvents::PhaseChanged>(this);
}

}  // namespace Corvalis::Match
