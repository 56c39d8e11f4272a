/*
 * Turns match events into calls on a score display. Subscribe puts three handlers on the current
 * match's queue and keeps their tokens; OnDisable drops them, and Update renews them when the
 * tokens ask for it. The handlers reach the driver and its text through weak handles, so either
 * may be gone when an event arrives.
 */
#include "match/hud/ScoreDisplayDriver.h"

#include "match/hud/ScoreText.h"
#include "platform/routines/Enumerator.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Match {

namespace {

namespace GameEvents = Events::Game::GameEvents;

// The text may be destroyed during the wait, so it is looked up only afterwards.
Platform::Enumerator ResetAfter(Platform::Handle<ScoreText> display, float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    if (ScoreText* text = display.Get()) text->ResetScore();
}

}  // namespace

void ShowScoresAfterSetEnd(ScoreText* text, const GameEvents::PhaseChanged& event) {
    const ::GameState* state = event.GameState();
    if (text == nullptr || state == nullptr) return;
    // The cast also yields null when there is no previous phase, so that case returns here too.
    if (dynamic_cast<const ::Gameplay::Phases::SetEnd*>(event.PreviousPhase.get()) == nullptr) return;
    text->SetLocalPlayerScore(state->PlayerOne.Score, false);
    text->SetOpponentPlayerScore(state->PlayerTwo.Score, false);
    text->Refresh();
}

void ScoreDisplayDriver::OnEnable() { Subscribe(); }

void ScoreDisplayDriver::OnDisable() { tokens.Reset(); }

void ScoreDisplayDriver::Update() {
    if (tokens.NeedSubscribing()) {
        // The reset must come first: Subscribe returns early while tokens are held, which also
        // prevents double handlers.
        tokens.Reset();
        Subscribe();
    }
}

void ScoreDisplayDriver::Subscribe() {
    auto* events = MatchEventTokens::CurrentQueue();
    if (events == nullptr || !tokens.Empty()) return;
    Platform::Handle<ScoreDisplayDriver> self(this);
    tokens.Add<GameEvents::ScoreChanged>(*events, [self](const GameEvents::ScoreChanged& event) {
        ScoreDisplayDriver* driver = self.Get();
        ScoreText* text = driver != nullptr ? driver->scoreText.Get() : nullptr;
        if (text == nullptr) return;
        if (event.ScorePlayerId() == 0) {
            text->SetLocalPlayerScore(event.Score, true);
        } else {
            text->SetOpponentPlayerScore(event.Score, true);
        }
    });
    tokens.Add<GameEvents::PhaseChanged>(*events, [self](const GameEvents::PhaseChanged& event) {
        ScoreDisplayDriver* driver = self.Get();
        ShowScoresAfterSetEnd(driver != nullptr ? driver->scoreText.Get() : nullptr, event);
    });
    tokens.Add<GameEvents::GameEnded>(*events, [self](const GameEvents::GameEnded&) {
        ScoreDisplayDriver* driver = self.Get();
        // The routine runs on this component, so it is started only while the component is active
        // and enabled.
        if (driver == nullptr || !driver->IsActiveAndEnabled()) return;
        driver->resetRoutine = driver->StartCoroutine(
            ResetAfter(driver->scoreText, static_cast<float>(Simulation::GameSettings::GameEndDuration)));
    });
}

}  // namespace Corvalis::Match
