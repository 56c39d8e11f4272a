/*
 * Animates two fill values towards one target, the second starting later. MoveTo and UpdateBar
 * differ only in the duration they pass to StartMove; Update then advances both values each frame
 * until the delayed one arrives.
 */
#include "match/hud/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Match {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// The clamped share holds the result at `from` below 0 and at `to` above 1.
float Lerp(float from, float to, float share) { return from + (to - from) * Clamp01(share); }

}  // namespace

void ProgressBar::SetInstant(float newFill) {
    fill = delayedFill = target = Clamp01(newFill);
    moving = false;
    ShowText();
}

void ProgressBar::MoveTo(float newFill) { StartMove(newFill, MoveSeconds); }

void ProgressBar::UpdateBar(float newFill) { StartMove(newFill, LerpSecondsTo(newFill)); }

float ProgressBar::LerpSecondsTo(float newFill) const noexcept {
    const float to = Clamp01(newFill);
    const bool increasing = to > fill;
    if (Mode == LerpMode::FixedDuration) return increasing ? IncreasingLerpDuration : DecreasingLerpDuration;
    const float speed = increasing ? IncreasingLerpSpeed : DecreasingLerpSpeed;
    // From 0.2 to 0.7 at speed 2 this gives 0.25 s.
    return std::abs(fill - to) / std::max(speed, MinLerpSpeed);
}

void ProgressBar::StartMove(float newFill, float seconds) {
    moveSeconds = seconds;
    target = Clamp01(newFill);
    // Starting from the values shown now lets a new move interrupt another without a jump.
    moveFrom = fill;
    delayedFrom = delayedFill;
    elapsed = 0;
    moving = true;
    ShowText();
}

void ProgressBar::Update() {
    if (!moving) return;
    elapsed += Platform::Time::DeltaTime();
    const float move = std::max(moveSeconds, 1e-6f);
    fill = Lerp(moveFrom, target, elapsed / move);
    // With a 0.2 s delay and a 0.3 s move, the share is negative until 0.2 s, so this bar waits;
    // at 0.35 s it is halfway, and at 0.5 s the move ends.
    delayedFill = Lerp(delayedFrom, target, (elapsed - DelaySeconds) / move);
    if (elapsed >= DelaySeconds + move) {
        fill = delayedFill = target;
        moving = false;
    }
    ShowText();
}

void ProgressBar::ShowText() {
    if (auto* label = text.Get())
        label->SetText(std::to_string(static_cast<int>(std::lround(ShownNumber()))));
}

}  // namespace Corvalis::Match
