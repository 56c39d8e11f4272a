/*
 * Steps the match's shuttle and keeps its view in line with the game's phase. UpdatePhysics takes
 * a note of the shuttle, integrates it and then resolves contacts against that note, so the note
 * must come first. Separately, PhaseChanged events on the match's queue reach a static handler,
 * which shows or hides the view.
 */
#include "simulation/physics/BallController.h"

#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"

namespace Corvalis::Simulation {

using Events::Game::GameEvents::PhaseChanged;
using Gameplay::Phases::GamePhaseKind;

BallController::BallController() = default;
BallController::BallController(OwnContactEvents) : ownContactEvents(std::make_unique<BallContactEvents>()) {}
// Defined here, where BallContactEvents is a complete type, as unique_ptr needs in order to delete
// it.
BallController::~BallController() = default;

void BallController::SubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The handler captures nothing; this object serves only as the key by which RemoveSubscriber
    // finds it.
    gameEvents.AddSubscriber<PhaseChanged>(
        [](const PhaseChanged& event) { OnPhaseChanged(event.GameState()); }, this);
}

void BallController::UnsubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents) {
    gameEvents.RemoveSubscriber<PhaseChanged>(this);
}

void BallController::OnPhaseChanged(const GameState* gameState) {
    IMatchDriver* driver = IMatchDriver::Current();
    IBallView* view = driver != nullptr ? driver->BallView() : nullptr;
    // With no view or no state, visibility stays as it was; a state without a phase, though, hides
    // the view.
    if (view == nullptr || gameState == nullptr) return;
    const auto& phase = gameState->GamePhase;
    const bool inRally = phase != nullptr && (phase->Kind() == GamePhaseKind::Playing ||
                                              phase->Kind() == GamePhaseKind::ScoreReaction);
    if (inRally) {
        view->Show();
    } else {
        view->Hide();
    }
}

void BallController::UpdatePhysics(GameState& gameState, Events::Game::KRNGameEventDispatcher* gameEvents) {
    // The step moves the shuttle and changes none of its attributes, so its
    // radius before the step is its radius now.
    const ShuttleBefore before = ShuttleBefore::Of(gameState.BallState);
    BrelmontBallPhysics::UpdateBallStatePhysics(gameState.BallState);
    // Null unless the controller was made with OwnContactEvents, and null selects the shared pair.
    BrelmontBallPhysics::HandleCollisions(gameState, gameState.BallState, before, gameEvents,
                                          ownContactEvents.get());
}

}  // namespace Corvalis::Simulation
