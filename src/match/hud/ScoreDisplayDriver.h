#pragma once

#include "match/hud/HudSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"

namespace Events::Game::GameEvents {
class PhaseChanged;
}

namespace Corvalis::Match {

class ScoreText;

// A phase change out of a set end shows both players' scores on `text`
// without animation, then refreshes it; nothing for any other phase change,
// without a game state or without a text (null). Shared by every score
// display that follows the match's events.
void ShowScoresAfterSetEnd(ScoreText* text, const Events::Game::GameEvents::PhaseChanged& event);

// Drives a score display from the match's events, as the match window does:
// - a point: the scorer's side with its animation (player 0 scored: the
//   local side, else the opponent's), with the scorer's new score;
// - a phase change out of a set end: both sides without animation, then
//   Refresh (the set end has reset both scores, so both texts show "0");
// - the match's end: ResetScore after GameSettings::GameEndDuration seconds
//   of game time (a routine of this component, stopped with it).
// It subscribes on the current match driver's event queue while enabled (and
// again at the first frame of a new driver, since the window may outlive a
// match scene), through owned tokens. The display is
// borrowed and held weakly. Main thread.
class ScoreDisplayDriver final : public Platform::Component {
public:
    Platform::Handle<ScoreText> scoreText;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();

    MatchEventTokens tokens;
    Platform::Coroutine resetRoutine;
};

}  // namespace Corvalis::Match
