/*
 * Drives a slider with tween sequences, keeping the current one in fillTweener. The fill methods
 * call KillFilling first, then either move once (FillBarNormally) or enter FillRoutine. That
 * routine plays one pause and chunk, and its completion calls it again until the slider stands at
 * the target.
 */
#include "windows/menus/FakeFillBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

namespace {

float ClampedTarget(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void FakeFillBar::Awake() {
    // The slider must be found first, since SetValue skips a missing one and the reset to 0 would
    // be lost.
    slider = GetGameObject()->GetComponent<Platform::Slider>();
    FillBarInstantlyTo(0);
}

float FakeFillBar::Value() const {
    const Platform::Slider* bar = slider.Get();
    return bar != nullptr ? bar->Value() : 0.0f;
}

void FakeFillBar::SetValue(float value) {
    if (Platform::Slider* bar = slider.Get()) bar->SetValue(value);
}

bool FakeFillBar::IsFilling() const {
    const Platform::TweenSequence* tween = fillTweener.Get();
    // A held handle is not proof of a running fill: FillBarNormally leaves its finished sequence
    // in fillTweener, so the playing state is asked too.
    return tween != nullptr && tween->IsPlaying();
}

void FakeFillBar::KillFilling(bool completeFill) {
    Platform::TweenSequence* tween = fillTweener.Get();
    // The handle is dropped before the kill, so anything the kill sets off finds no current fill
    // here.
    fillTweener = nullptr;
    if (tween != nullptr && tween->IsPlaying()) tween->Kill(completeFill);
}

void FakeFillBar::FillBarInstantlyTo(float fillValue) {
    KillFilling(false);
    SetValue(std::min(fillValue, 1.0f));
}

void FakeFillBar::StartFilling() {
    KillFilling(false);
    FillRoutine(ClampedTarget(barFakeFillMaxThreshold), {});
}

void FakeFillBar::FillBarTo(float fillValue, bool instant, std::function<void()> callback) {
    if (instant) {
        FillBarInstantlyTo(fillValue);
        if (callback) callback();
        return;
    }
    FillBarTo(fillValue, std::move(callback));
}

void FakeFillBar::FillBarTo(float fillValue, std::function<void()> callback) {
    KillFilling(false);
    FillRoutine(ClampedTarget(fillValue), std::move(callback));
}

void FakeFillBar::FillBarNormally(float fillValue, std::function<void()> callback) {
    KillFilling(false);
    Platform::GameObject& host = *GetGameObject();
    Platform::Handle<FakeFillBar> self(this);
    // The duration is the same for any distance: by default both 0.9 to 1 and 0 to 1 take 0.25
    // seconds.
    Platform::Tween* move =
        Platform::Tween::To(host, Value(), ClampedTarget(fillValue), chunkFillDuration, [self](float value) {
            if (FakeFillBar* bar = self.Get()) bar->SetValue(value);
        });
    move->SetEase(Platform::DefaultEase);
    Platform::TweenSequence* sequence = Platform::TweenSequence::Create(host);
    sequence->SetTarget(this).Append(*move);
    if (callback) sequence->OnComplete(std::move(callback));
    fillTweener = sequence;
}

void FakeFillBar::FillRoutine(float target, std::function<void()> callback) {
    const float value = Value();
    // No non-zero float is smaller than denorm_min, so this holds only when value and target are
    // exactly equal. The last chunk can get there because its end is capped to the target itself.
    if (std::abs(value - target) < std::numeric_limits<float>::denorm_min()) {
        SetValue(target);
        if (callback) callback();
        return;
    }
    const float delay =
        firstIteration ? 0.0f : Platform::Random::Range(minRandomDelayAmount, maxRandomDelayAmount);
    const float chunk = Platform::Random::Range(minRandomFillAmount, maxRandomFillAmount);
    firstIteration = false;

    Platform::GameObject& host = *GetGameObject();
    Platform::Handle<FakeFillBar> self(this);
    // From 0.85 with a chunk of 0.1 and target 0.9, the move ends at 0.9, not 0.95. A bar already
    // above its target goes down to it in one move.
    Platform::Tween* move = Platform::Tween::To(host, value, std::min(value + chunk, target),
                                                chunkFillDuration, [self](float next) {
                                                    if (FakeFillBar* bar = self.Get()) bar->SetValue(next);
                                                });
    move->SetEase(Platform::DefaultEase);
    Platform::TweenSequence* sequence = Platform::TweenSequence::Create(host);
    sequence->SetTarget(this);
    if (delay > 0) sequence->AppendInterval(delay);
    sequence->Append(*move);
    sequence->OnComplete([self, target, callback = std::move(callback)] {
        FakeFillBar* bar = self.Get();
        if (bar == nullptr) return;
        // Cleared before the next step, so when that step finds the target reached, `callback`
        // runs with no fill on record and may start a new one.
        bar->fillTweener = nullptr;
        bar->FillRoutine(target, callback);
    });
    fillTweener = sequence;
}

}  // namespace Corvalis::UI
