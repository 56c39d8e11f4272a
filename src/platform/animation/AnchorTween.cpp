#include "platform/animation/AnchorTween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace Platform {

namespace {
constexpr float EndToleranceSeconds = 1e-4f;
}

float Evaluate(Ease ease, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::Linear:
            break;
    }
    return t;
}

AnchorTween* AnchorTween::TweenAnchorMin(RectTransform& rect, Vector2 target, float seconds, Ease ease) {
    return Start(rect, Anchor::Min, target, seconds, ease);
}

AnchorTween* AnchorTween::TweenAnchorMax(RectTransform& rect, Vector2 target, float seconds, Ease ease) {
    return Start(rect, Anchor::Max, target, seconds, ease);
}

AnchorTween* AnchorTween::Start(RectTransform& rect, Anchor anchor, Vector2 target, float seconds,
                                Ease ease) {
    GameObject* node = rect.GetGameObject();
    AnchorTween* tween = nullptr;
    for (AnchorTween* existing : node->GetComponents<AnchorTween>()) {
        if (existing->rect_.Get() == &rect && existing->anchor_ == anchor) tween = existing;
    }
    if (tween == nullptr) tween = node->AddComponent<AnchorTween>();
    tween->rect_ = Handle<RectTransform>(&rect);
    tween->anchor_ = anchor;
    tween->ease_ = ease;
    tween->from_ = anchor == Anchor::Min ? rect.anchorMin : rect.anchorMax;
    tween->to_ = target;
    tween->duration_ = seconds;
    tween->elapsed_ = 0;
    tween->playing_ = seconds > 0;
    if (seconds <= 0) tween->Apply(target);
    return tween;
}

void AnchorTween::Update() {
    if (!playing_) return;
    if (rect_.Get() == nullptr) {
        playing_ = false;
        return;
    }
    elapsed_ += Time::DeltaTime();
    // Frame times summed in single precision fall short of a whole duration
    // by rounding; what is left below the tolerance counts as done.
    if (duration_ - elapsed_ <= EndToleranceSeconds) {
        playing_ = false;
        Apply(to_);
        return;
    }
    const float share = Evaluate(ease_, elapsed_ / duration_);
    Apply({from_.x + (to_.x - from_.x) * share, from_.y + (to_.y - from_.y) * share});
}

void AnchorTween::Apply(Vector2 value) {
    RectTransform* rect = rect_.Get();
    if (rect == nullptr) return;
    (anchor_ == Anchor::Min ? rect->anchorMin : rect->anchorMax) = value;
}

}  // namespace Platform
