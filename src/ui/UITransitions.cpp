#include "ui/UITransitions.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace Orvex::UI {

void UIBaseTransition::Stop() {
    SetEnabled(false);
    if (!promiseCompleted.has_value()) return;
    Platform::TaskCompletionSource<void> promise = std::move(*promiseCompleted);
    promiseCompleted.reset();
    // Completing resumes whoever awaits the run, so the run is over first.
    promise.TrySetResult();
}

Platform::Task<void> UIBaseTransition::Run(bool invert) {
    if (promiseCompleted.has_value()) {
        Platform::TaskCompletionSource<void> earlier = std::move(*promiseCompleted);
        promiseCompleted.reset();
        earlier.TrySetResult();
    }
    SetEnabled(true);
    inverted = invert;
    startTime = Platform::Time::GameTime();
    promiseCompleted.emplace();
    return promiseCompleted->GetTask();
}

void UIBaseTransition::OnDestroy() {
    if (!promiseCompleted.has_value()) return;
    Platform::TaskCompletionSource<void> promise = std::move(*promiseCompleted);
    promiseCompleted.reset();
    promise.TrySetResult();
}

void UICanvasTransition::Awake() {
    canvasGroup_ = Platform::Handle<Platform::CanvasGroup>(GetComponent<Platform::CanvasGroup>());
}

void UIFadeTransition::Awake() {
    UICanvasTransition::Awake();
    if (duration > 0) {
        if (auto* group = canvasGroup()) group->SetAlpha(StartValue());
    }
}

void UIFadeTransition::Update() {
    const float start = StartValue();
    const float end = EndValue();
    float progress = 1;
    if (duration > 0) progress = std::clamp((Platform::Time::GameTime() - startTime) / duration, 0.0f, 1.0f);
    // At the end the value is written exactly: start + (end - start) can miss
    // `end` by a rounding step, and the stop test below would never pass.
    float alpha = progress >= 1 ? end : start + (end - start) * progress;
    if (auto* group = canvasGroup()) {
        group->SetAlpha(alpha);
        alpha = group->Alpha();
    }
    if ((inverted && alpha <= end) || (!inverted && alpha >= end)) Stop();
}

}  // namespace Orvex::UI
