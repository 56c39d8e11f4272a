#pragma once

#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "windows/profile/BaseStatsBar.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

class StatsIncrementController;

// A stat bar of the characters window with a comparison: the base bar, an
// increment bar and a decrement bar layered with it, and the increment
// arrows (the StatsIncrementController on the same node). Each new value
// lerps all three bars to it, then runs the comparison animation on the
// bar's own node: a better compared value grows the increment bar beyond the
// base bar, a worse one shrinks the base bar over the decrement bar, and the
// arrows count the difference (in units of the maximum the bar first got).
// One animation at a time; a new value stops the running one. Main thread.
class CharacterStatsBar : public BaseStatsBar {
public:
    // The arrows' count ends this long before the bar does.
    static constexpr float AnimationTimeAdjust = 0.1f;

    // Set in the scene; each may be empty.
    Platform::Handle<Match::ProgressBar> incrementBar;
    Platform::Handle<Match::ProgressBar> decrementBar;
    Platform::Handle<Platform::Button> infoButton;
    Platform::Handle<Platform::GameObject> speechBubblePosition;

    // Raised by a click of the info button, once the bar is initialised.
    Platform::EventSource<> OnInfoButtonClick;

    void Initialize() override;
    void UpdateValue(float baseValue, float maxValue, float modifier) override;

    [[nodiscard]] Platform::GameObject* SpeechBubblePosition() const { return speechBubblePosition.Get(); }
    // The arrows count to `increment` over `seconds`.
    void UpdateIncrementArrows(float increment, float seconds);
    // Both lerp durations of all three bars.
    void SetBarsUpdateDuration(float seconds);
    // Both lerp durations of one bar.
    static void UpdateBarDurations(Match::ProgressBar* bar, float seconds);

    [[nodiscard]] bool IsAnimating() const;
    [[nodiscard]] float BarUpdateDuration() const noexcept { return barUpdateDuration; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The comparison of fill f and modifier m, both fractions of the maximum.
    static Platform::Enumerator Animate(Platform::Handle<CharacterStatsBar> self, float fill, float modifier);
    // Lerps `bar` to `target` and counts the arrows to the move's size (from
    // `fill`) in units of the base bar's multiplier; yields while it counts.
    static Platform::Enumerator AnimateNewBarValue(Platform::Handle<CharacterStatsBar> self,
                                                   Platform::Handle<Match::ProgressBar> bar, float target,
                                                   float fill);

    Platform::Handle<StatsIncrementController> statsIncrementController;
    Platform::Coroutine animationRoutine;
    Platform::Subscription infoClick;
    float barUpdateDuration = 0;
};

}  // namespace Corvalis::UI
