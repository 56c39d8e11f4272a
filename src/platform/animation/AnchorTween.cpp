/*
 * Animates a rectangle's minimum or maximum anchor with a tween component on its node. Start finds
 * or adds the component, stops what it was playing, stores the new end points and begins; Apply
 * then writes each interpolated value.
 */
#include "platform/animation/AnchorTween.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/VectorMath.h"
#include "platform/ui/Canvas.h"

namespace Platform {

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
    // The match is on rectangle and anchor, so the two anchors of one rectangle can move at the
    // same time on separate components.
    for (AnchorTween* existing : node->GetComponents<AnchorTween>()) {
        if (existing->rect_.Get() == &rect && existing->anchor_ == anchor) tween = existing;
    }
    if (tween == nullptr) tween = node->AddComponent<AnchorTween>();
    tween->Kill(false);
    tween->SetAutoKill(false);
    tween->SetEase(ease);
    tween->rect_ = Handle<RectTransform>(&rect);
    tween->anchor_ = anchor;
    // The start is the anchor's present value, so replacing a half-finished tween continues from
    // where it stopped.
    tween->from_ = anchor == Anchor::Min ? rect.anchorMin : rect.anchorMax;
    tween->to_ = target;
    tween->Begin(seconds, [tween](float share) { tween->Apply(Lerp(tween->from_, tween->to_, share)); });
    // A duration of 0 has its target already; nothing is left to play.
    if (seconds <= 0) tween->Kill(false);
    return tween;
}

void AnchorTween::Apply(Vector2 value) {
    RectTransform* rect = rect_.Get();
    // The rectangle can be gone while the tween still runs; the tween then ends itself.
    if (rect == nullptr) {
        Kill(false);
        return;
    }
    (anchor_ == Anchor::Min ? rect->anchorMin : rect->anchorMax) = value;
}

}  // namespace Platform
