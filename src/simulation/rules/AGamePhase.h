#pragma once

#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"

namespace Gameplay::Phases {

using Orvex::Tornel::Physics::ZRFloat;

// The rally phases, for the state's exact-class tests (GameState::IsPlaying
// and the like).
enum class GamePhaseKind {
    NoPhase,
    Repositioning,
    Serving,
    Playing,
    ScoreReaction,
    SetEnd,
    SetBreak,
    LeaveSetBreak,
    MatchEnd,
};

// One rally phase. A phase object is made new at each transition and
// referred to by the match state; every per-frame copy of the state shares it,
// so a phase's clock and fields exist once per match, not per frame.
//
// Enter, Update and Leave run inside the fixed step on the main thread, with
// the state of the frame being simulated (changed in place) and the match's
// event queue.
class AGamePhase {
public:
    virtual ~AGamePhase() = default;
    AGamePhase(const AGamePhase&) = delete;
    AGamePhase& operator=(const AGamePhase&) = delete;

    // The phase's own kind. Every concrete phase returns its own value, so a
    // subclass of a phase does not pass for its base in the exact-class tests.
    [[nodiscard]] virtual GamePhaseKind Kind() const noexcept = 0;

    // ElapsedTime = 0, then InternalEnter.
    void Enter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);
    // ElapsedTime grows by the fixed step length, then InternalUpdate.
    void Update(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);
    void Leave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);

    // Seconds since the phase was entered.
    ZRFloat ElapsedTime;

protected:
    AGamePhase() = default;

    virtual void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
    virtual void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
    virtual void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
};

// The phase of a match's first state, before the game mode enters Repositioning.
class NoPhase final : public AGamePhase {
public:
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::NoPhase; }

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
};

}  // namespace Gameplay::Phases
