#pragma once

#include <vector>

#include "match/hud/FeedbackStep.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

// The guideline effect: the predicted path of player 1's shot as a line of
// dots pointDistance apart, worked out at play from a copy of the current
// frame's shuttle with the simulation's shuttle physics (no contacts), so
// nothing of the match changes. At most MaxDots; the line ends at the first
// falling point at or below the net's top. A custom step of an effects
// player; the dots stay until the next play, the stop or a clear.
class GuidelineFeedback final : public AFeedbackStep {
public:
    static constexpr int MaxDots = 50;
    // A guard against a shuttle that never moves: steps tried for one dot.
    static constexpr int MaxStepsPerDot = 10000;

    // Set in the asset. The dot template carries an effects player (its
    // initial delay is set per dot, so the dots come up one after another).
    float pointDistance = 0.5f;
    Platform::Handle<Platform::GameObject> spriteTemplate;

    void OnPlay() override;
    // The player's own stop, then ClearFeedback.
    void OnStop() override;
    // Destroys every dot still alive and forgets them.
    void ClearFeedback();

    [[nodiscard]] const std::vector<Platform::Handle<Platform::GameObject>>& Sprites() const noexcept {
        return sprites;
    }

private:
    std::vector<Platform::Handle<Platform::GameObject>> sprites;
};

}  // namespace Corvalis::Match
