#include "simulation/actions/AActionInput.h"

#include <memory>

#include "platform/util/SpareBlockAllocator.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::ZRFloat;

namespace {

// The ended-action records one thread keeps the memory of: more than a
// frame's worth of steps makes.
constexpr std::size_t EndedEventSpares = 16;

}  // namespace

ZRFloat AActionInput::Now() { return ZRFloat::FromNumber(MatchClock::Seconds()); }

bool AActionInput::HasStartCondition(const InputKey&, const GameState&,
                                     const PlayerState& playerState) const {
    return Now() > playerState.NextActionBlockedUntilTime;
}

void AActionInput::Update(GameState&, PlayerState&) {}

bool AActionInput::TryGetTriggerableAction(const GameState& gameState, const PlayerState& playerState,
                                           ActionPointer& action) {
    action.reset();
    if (HasTriggered) return false;
    if (PlayerStatic::IsBallOnOppositeField(playerState.Id, gameState.BallState.Position)) return false;
    if (gameState.BallState.LastPlayerIdToTouch == playerState.Id) return false;
    // The window of the player's current input, which is this one whenever
    // the controller asks.
    const AActionInput* current =
        playerState.CurrentActionInput != nullptr ? playerState.CurrentActionInput.get() : this;
    if (!current->TriggerTimeRange.Contains(Now())) return false;
    for (const ActionPointer& candidate : Actions) {
        if (candidate != nullptr && candidate->HasTriggerCondition(gameState, playerState)) {
            action = candidate;
            HasTriggered = true;
            return true;
        }
    }
    return false;
}

void AActionInput::StartActionInput(PlayerState& playerState,
                                    Events::Game::KRNGameEventDispatcher& gameEvents) {
    HasTriggered = false;
    const float fps = AnimationFPS();
    // The sum is formed in float, then converted once.
    TriggerTimeRange.Start =
        ZRFloat::FromNumber(MatchClock::Seconds() + static_cast<float>(WindUpEndFrame()) / fps);
    TriggerTimeRange.End = TriggerTimeRange.Start + ZRFloat::FromNumber(EffectDuration());
    playerState.MovementBlockedUntilTime = TriggerTimeRange.Start;
    playerState.NextActionBlockedUntilTime = TriggerTimeRange.End + ZRFloat::FromNumber(CooldownDuration());
    gameEvents.Enqueue(
        std::make_shared<Events::Game::GameEvents::ActionInputRegistered>(shared_from_this(), playerState));
}

void AActionInput::PerformStartAnimations(IActionAnimator&, const GameState&, const PlayerState&) {}

void AActionInput::PerformEndAnimations(IActionAnimator&) {}

float AActionInput::WindupDuration() const { return static_cast<float>(WindUpEndFrame()) / AnimationFPS(); }

float AActionInput::EffectDuration() const {
    return static_cast<float>(EffectEndFrame()) / AnimationFPS() -
           static_cast<float>(WindUpEndFrame()) / AnimationFPS();
}

void AActionInput::ForceExit(const PlayerState& playerState,
                             Events::Game::KRNGameEventDispatcher& gameEvents) const {
    // Several of these are made every step and held until the queue is
    // delivered (a frame later on a driver that delivers once a frame): their
    // memory is reused from delivery to delivery.
    using Ended = Events::Game::GameEvents::ActionEnded;
    gameEvents.Enqueue(std::allocate_shared<Ended>(Platform::SpareBlockAllocator<Ended, EndedEventSpares>(),
                                                   playerState.Id, playerState.CurrentActionInput));
}

}  // namespace Corvalis::Simulation
