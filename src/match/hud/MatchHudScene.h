#pragma once

namespace Platform {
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

    // The match window's score display: a "Score" node under `window` with
    // the two score texts, the display and its driver on the match's events.
    // The node lives and dies with the window.
    static ScoreText* AttachScoreDisplay(Platform::GameObject& window);
};

}  // namespace Corvalis::Match
