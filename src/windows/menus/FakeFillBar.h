#pragma once

#include <functional>

#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Slider;
}

namespace Corvalis::UI {

// A progress bar that fakes progress towards a target: it fills in chunks
// of a random size (minRandomFillAmount to maxRandomFillAmount), each moved
// over chunkFillDuration seconds, with a random pause between chunks
// (minRandomDelayAmount to maxRandomDelayAmount seconds; none before the
// first chunk of the bar's life). Random numbers come from the engine's
// random source. Only one fill runs at a time: every fill or jump first
// stops the running one, and the bar continues from where it is. Targets
// are clamped into the bar's 0-to-1 range. Sits on the node of its slider
// (found when the node is created, and set to 0). Main thread.
class FakeFillBar final : public Platform::Component {
public:
    float chunkFillDuration = 0.25f;
    float barFakeFillMaxThreshold = 0.9f;
    float minRandomDelayAmount = 0.1f;
    float maxRandomDelayAmount = 0.4f;
    float minRandomFillAmount = 0.05f;
    float maxRandomFillAmount = 0.15f;

    // Stops the running fill where it is, then sets the bar to
    // min(fillValue, 1).
    void FillBarInstantlyTo(float fillValue);
    // The chunked fill towards barFakeFillMaxThreshold.
    void StartFilling();
    // Instant: FillBarInstantlyTo(fillValue), then `callback`. Otherwise the
    // chunked fill towards `fillValue`; `callback` runs once it is reached.
    void FillBarTo(float fillValue, bool instant, std::function<void()> callback);
    void FillBarTo(float fillValue, std::function<void()> callback);
    // One move from where the bar is to `fillValue` over chunkFillDuration;
    // `callback` runs when it completes.
    void FillBarNormally(float fillValue, std::function<void()> callback);
    // Stops the running fill (a pause or a move), jumping to the end of its
    // move when `completeFill`. Nothing when none runs.
    void KillFilling(bool completeFill);

    [[nodiscard]] float Value() const;
    [[nodiscard]] bool IsFilling() const;

protected:
    void Awake() override;

private:
    void SetValue(float value);
    // One step of the chunked fill towards `target`.
    void FillRoutine(float target, std::function<void()> callback);

    Platform::Handle<Platform::Slider> slider;
    Platform::Handle<Platform::TweenSequence> fillTweener;
    bool firstIteration = true;
};

}  // namespace Corvalis::UI
