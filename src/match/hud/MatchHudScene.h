#pragma once

namespace Platform {
class Animator;
class GameObject;
class Scene;
}  // namespace Platform

namespace Corvalis::Match {

class ScoreText;

// The match scene's HUD: the HUD panel with the flying rewards' landing
// points, the clock (shown from Match.Started to Match.Ended), the info
// board, the rule and end banners, the info bubble, the touch counters and
// the set counters. Register adds it to the match scene's builder; it is
// idempotent. Main thread.
class MatchHudScene {
public:
    static constexpr const char* HudNodeName = "Match HUD";
    static constexpr const char* ScoreNodeName = "Score";

    MatchHudScene() = delete;

    static void Register();
    static void Build(Platform::Scene& scene);

    // The score display's animations (its "ScoreText" controller): from the
    // idle state, "triggerPlayer" and "triggerOpponent" play their side's
    // score animation, which writes the pending score into its side's text
    // once the number changes and goes back to idle at its end.
    static constexpr const char* ScoreIdleState = "Idle";
    static constexpr const char* LocalScoreState = "PlayerScore";
    static constexpr const char* OpponentScoreState = "OpponentScore";
    static constexpr float ScoreChangeSeconds = 0.2f;
    static constexpr float ScoreAnimationSeconds = 0.5f;

    // The match window's score display: a "Score" node under `window` with
    // the two score texts, the display and its driver on the match's events.
    // The node lives and dies with the window.
    static ScoreText* AttachScoreDisplay(Platform::GameObject& window);
    // Gives a score display's animator the controller and the animations
    // above, and starts it in the idle state.
    static void AddScoreAnimations(Platform::Animator& animator);
};

}  // namespace Corvalis::Match
