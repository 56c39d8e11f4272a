#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Match {

// A fill bar of the HUD: a foreground bar and a delayed bar behind it, both
// 0 to 1. Set at once, both bars take the fill; moved, the foreground runs
// to the new fill over MoveSeconds and the delayed bar follows DelaySeconds
// later over the same time. The bar keeps the fill it is moving to (its
// target) and shows, in its text, the fill times TextMultiplier rounded to a
// whole number. Runs on the engine's frame clock. Main thread.
//
// UpdateBar is the lerped update of menu bars: its time comes from the
// direction of the move, either a fixed duration per direction or a speed
// per direction (fill units per second); LerpSecondsTo tells that time
// beforehand, so a caller can wait for the bar.
class ProgressBar final : public Platform::Component {
public:
    static constexpr float DefaultMoveSeconds = 0.3f;
    static constexpr float DefaultDelaySeconds = 0.2f;
    // The least speed a speed-based move uses, so a speed of 0 still ends.
    static constexpr float MinLerpSpeed = 0.0001f;

    enum class LerpMode { FixedDuration, Speed };

    // Set in the scene; each may be empty. The images' fill is headless state here.
    Platform::Handle<Platform::Image> foregroundBar;
    Platform::Handle<Platform::Image> delayedBar;
    Platform::Handle<Platform::TextComponentBase> text;
    float TextMultiplier = 1;
    float MoveSeconds = DefaultMoveSeconds;
    float DelaySeconds = DefaultDelaySeconds;
    // The lerped update's settings (seconds; fill units per second).
    LerpMode Mode = LerpMode::FixedDuration;
    float IncreasingLerpDuration = DefaultMoveSeconds;
    float DecreasingLerpDuration = DefaultMoveSeconds;
    float IncreasingLerpSpeed = 1;
    float DecreasingLerpSpeed = 1;

    void SetInstant(float fill);
    void MoveTo(float fill);
    // Moves to `fill` over LerpSecondsTo(fill).
    void UpdateBar(float fill);
    // The seconds UpdateBar(fill) takes from the bar's progress now: the
    // direction's duration, or the distance over the direction's speed.
    [[nodiscard]] float LerpSecondsTo(float fill) const noexcept;
    // The fill shown now (the foreground bar).
    [[nodiscard]] float BarProgress() const noexcept { return fill; }

    [[nodiscard]] float Fill() const noexcept { return fill; }
    [[nodiscard]] float DelayedFill() const noexcept { return delayedFill; }
    [[nodiscard]] float Target() const noexcept { return target; }
    [[nodiscard]] float ShownNumber() const noexcept { return fill * TextMultiplier; }

protected:
    void Update() override;

private:
    void ShowText();
    void StartMove(float fill, float seconds);

    float moveSeconds = DefaultMoveSeconds;
    float fill = 0;
    float delayedFill = 0;
    float target = 0;
    float moveFrom = 0;
    float delayedFrom = 0;
    float elapsed = 0;
    bool moving = false;
};

}  // namespace Corvalis::Match
