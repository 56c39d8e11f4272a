#pragma once

#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/rules/AGamePhase.h"

// The phases of one rally: both players walk to their serve spots while the
// shuttle drops into the server's hand, the serve, the rally, the reaction to
// the point. The set and match phases follow in SetPhases.h.
namespace Gameplay::Phases {

using Orvex::Tornel::Physics::FixedVector2;

// Input locked. The shuttle falls onto the server's hand in 0.25 s; then both
// players walk to their serve spots; Serving once both are within 0.5.
class Repositioning final : public AGamePhase {
public:
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::Repositioning; }
    // Where the shuttle starts its fall: 5 above the server's hand.
    FixedVector2 BallOrigin;

protected:
    void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
};

// The shuttle stays in the server's hand until a serve touches it (then
// Playing). A server who has not served after 3.5 s, and whose next-action
// block (engine clock) is over, is made to serve a clear serve, once.
class Serving final : public AGamePhase {
public:
    static constexpr float AutoServeDelay = 3.5f;

    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::Serving; }
    [[nodiscard]] bool AutoServeQueued() const noexcept { return autoServeQueued; }

protected:
    void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) override {}

private:
    bool autoServeQueued = false;
};

// The rally: each step asks the point rule; a decided rally scores and moves
// to ScoreReaction.
class Playing final : public AGamePhase {
public:
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::Playing; }

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    // Clears the state's BallTouchedGround.
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
};

// After DelayBeforeScoreReaction input is locked; after ScoreReactionDuration
// more, SetEnd when the set-end condition holds, otherwise Repositioning.
class ScoreReaction final : public AGamePhase {
public:
    explicit ScoreReaction(std::int32_t scoringPlayerId) noexcept : ScoringPlayerId(scoringPlayerId) {}
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::ScoreReaction; }
    const std::int32_t ScoringPlayerId;

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
};

}  // namespace Gameplay::Phases
