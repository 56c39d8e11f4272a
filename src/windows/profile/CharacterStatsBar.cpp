/*
 * Animates a stat against a compared value with three layered bars and counting arrows.
 * UpdateValue sends all bars to the new fill and then starts Animate, which first settles the base
 * or increment bar at the fill and then moves one of them by the modifier. AnimateNewBarValue runs
 * each single move and times the arrows to it. Fills and modifiers travel as plain fractions and
 * are eased only when drawn or compared with a bar's progress. The coroutines hold handles, since
 * the bar can be destroyed while they wait.
 */
#include "windows/profile/CharacterStatsBar.h"

#include <algorithm>
#include <utility>

#include "match/hud/ProgressBar.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "windows/profile/StatsDisplay.h"
#include "windows/profile/StatsIncrementController.h"

namespace Corvalis::UI {

void CharacterStatsBar::Awake() {
    statsIncrementController =
        Platform::Handle<StatsIncrementController>(GetComponent<StatsIncrementController>());
}

void CharacterStatsBar::OnDestroy() { infoClick.Reset(); }

void CharacterStatsBar::Initialize() {
    BaseStatsBar::Initialize();
    SetBarFill(incrementBar.Get(), 0);
    SetBarFill(decrementBar.Get(), 0);
    UpdateIncrementArrows(0, 0);
    // Kept because Animate overwrites the bars' own durations, at times with half of this value.
    // It must be read before the first animation, or a halved duration would become the new full
    // one.
    if (Match::ProgressBar* bar = incrementBar.Get()) barUpdateDuration = bar->IncreasingLerpDuration;
    if (Platform::Button* button = infoButton.Get()) {
        // The click handler holds a handle instead of `this`, so a click after the bar is gone
        // finds null and does nothing.
        Platform::Handle<CharacterStatsBar> self(this);
        infoClick = button->SubscribeClick([self] {
            if (CharacterStatsBar* bar = self.Get()) bar->OnInfoButtonClick.Raise();
        });
    }
}

void CharacterStatsBar::UpdateValue(float baseValue, float maxValue, float modifier) {
    float fill = 0;
    bool changed = false;
    if (!BeginValue(baseValue, maxValue, fill, changed)) return;
    if (changed) {
        UpdateBarFill(decrementBar.Get(), fill);
        UpdateBarFill(incrementBar.Get(), fill);
        UpdateBarFill(baseBar.Get(), fill);
        // Clears the count of the previous comparison, which no longer fits the new value.
        UpdateIncrementArrows(0, 0);
    }
    // Runs for an unchanged fill too, since the compared value may differ: 50 of 100 against 70
    // and then against 30 keeps the fill at 0.5 but turns the modifier from 20 to -20. Without the
    // stop, two routines would drive the same bars.
    if (animationRoutine.IsValid()) StopCoroutine(animationRoutine);
    animationRoutine = StartCoroutine(
        Animate(Platform::Handle<CharacterStatsBar>(this), fill, FractionOf(modifier, maxValue)));
}

void CharacterStatsBar::UpdateIncrementArrows(float increment, float seconds) {
    if (StatsIncrementController* arrows = statsIncrementController.Get())
        arrows->UpdateToValue(increment, seconds);
}

void CharacterStatsBar::SetBarsUpdateDuration(float seconds) {
    UpdateBarDurations(baseBar.Get(), seconds);
    UpdateBarDurations(incrementBar.Get(), seconds);
    UpdateBarDurations(decrementBar.Get(), seconds);
}

void CharacterStatsBar::UpdateBarDurations(Match::ProgressBar* bar, float seconds) {
    if (bar == nullptr) return;
    bar->IncreasingLerpDuration = seconds;
    bar->DecreasingLerpDuration = seconds;
}

bool CharacterStatsBar::IsAnimating() const {
    // The field is not cleared when a routine ends, so IsDone is asked as well.
    return animationRoutine.IsValid() && !animationRoutine.IsDone();
}

namespace {

float ProgressOf(const Platform::Handle<Match::ProgressBar>& bar) {
    const Match::ProgressBar* shown = bar.Get();
    return shown != nullptr ? shown->BarProgress() : 0.0f;
}

}  // namespace

Platform::Enumerator CharacterStatsBar::Animate(Platform::Handle<CharacterStatsBar> self, float fill,
                                                float modifier) {
    CharacterStatsBar* bar = self.Get();
    if (bar == nullptr) co_return;
    const Platform::Handle<Match::ProgressBar> base = bar->baseBar;
    const Platform::Handle<Match::ProgressBar> increment = bar->incrementBar;
    const bool noModifier = Approximately(modifier, 0);
    // Bars show eased fills, so the value is eased before it is compared with
    // where the bars are.
    const float shown = bar->GetDisplayValue(fill);
    // True when a settling move comes before the modifier move. Each then gets half the duration,
    // so both together take about as long as a single one.
    const bool twoBarsMove = !noModifier && ((modifier > 0 && shown > ProgressOf(base)) ||
                                             (modifier < 0 && shown < ProgressOf(increment)));
    bar->SetBarsUpdateDuration(twoBarsMove ? bar->barUpdateDuration / 2 : bar->barUpdateDuration);

    // Example with OutQuad, base bar at 0, fill 0.5 and modifier 0.2: shown is 0.75, so the base
    // bar first rises to the fill 0.5, and the last step then takes the increment bar to 0.7,
    // drawn at 0.91.
    if (shown > ProgressOf(base) && modifier >= 0) co_yield AnimateNewBarValue(self, base, fill, fill);
    if (self.Get() == nullptr) co_return;
    // Before a worse value is shown, an increment bar still reaching beyond the fill comes back to
    // it; otherwise it would go on showing a gain.
    if (ProgressOf(increment) > shown && modifier <= 0)
        co_yield AnimateNewBarValue(self, increment, fill, fill);
    if (self.Get() == nullptr || noModifier) co_return;
    // A gain moves the increment bar up and a loss moves the base bar down, each to fill plus
    // modifier.
    co_yield AnimateNewBarValue(self, modifier > 0 ? increment : base, fill + modifier, fill);
}

Platform::Enumerator CharacterStatsBar::AnimateNewBarValue(Platform::Handle<CharacterStatsBar> self,
                                                           Platform::Handle<Match::ProgressBar> bar,
                                                           float target, float fill) {
    CharacterStatsBar* owner = self.Get();
    Match::ProgressBar* moved = bar.Get();
    if (owner == nullptr || moved == nullptr) co_return;
    // The bar's own estimate of the lerp it is about to run, so the arrows
    // end with it whatever the bar's mode and per-direction settings are.
    const float eased = owner->GetDisplayValue(target);
    const float seconds = moved->LerpSecondsTo(eased);
    // Takes the plain target, because UpdateBarFill eases it itself; passing `eased` would ease it
    // twice.
    owner->UpdateBarFill(moved, target);
    // A lerp of 0.5 seconds gives the arrows 0.4; one shorter than the adjustment gives 0 instead
    // of a negative time.
    const float arrowSeconds = std::max(seconds - AnimationTimeAdjust, 0.0f);
    const Match::ProgressBar* base = owner->baseBar.Get();
    const float multiplier = base != nullptr ? base->TextMultiplier : 1.0f;
    // Turns the fraction back into stat units: target 0.7, fill 0.5 and multiplier 100 count to
    // 20. A settling move has target equal to fill and so counts to 0.
    owner->UpdateIncrementArrows((target - fill) * multiplier, arrowSeconds);
    co_yield Platform::WaitForSeconds{arrowSeconds};
}

}  // namespace Corvalis::UI
