/*
 * Switches a trail renderer on and off and fades it out by shrinking its time. Initialize must run
 * after doubleJumpFX is set, since the other operations do nothing without the node it stores.
 */
#include "match/view/DoubleJumpVFX.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderer.h"

namespace Corvalis::Match {

void DoubleJumpVFX::Initialize() {
    if (auto* trail = doubleJumpFX.Get())
        doubleJumpFXTransform = Platform::Handle<Platform::GameObject>(trail->GetGameObject());
}

void DoubleJumpVFX::KillRelease() {
    // Killed without completing, so the trail's time stays where the release had brought it.
    if (Platform::Tween* tween = releaseTween.Get()) tween->Kill(false);
    releaseTween = {};
}

void DoubleJumpVFX::ToggleDoubleJumpVFX(bool isActive) {
    KillRelease();
    auto* trail = doubleJumpFX.Get();
    Platform::GameObject* node = doubleJumpFXTransform.Get();
    if (trail == nullptr || node == nullptr) return;
    if (isActive) {
        // A release shrinks the time towards 0, so it has to be restored for each new trail.
        trail->time = doubleJumpVFXTime;
        node->SetParent(parent.Get());
        // Set after the parent, because the offset is relative to it.
        node->SetLocalPosition(doubleJumpVFXLocalPositionOffset);
        node->SetActive(true);
        trail->emitting = true;
    } else {
        trail->Clear();
        node->SetActive(false);
    }
}

void DoubleJumpVFX::ReleaseDoubleJumpVFX() {
    auto* trail = doubleJumpFX.Get();
    Platform::GameObject* node = doubleJumpFXTransform.Get();
    // A second release stops here, before KillRelease, and leaves the running one to finish.
    if (trail == nullptr || node == nullptr || !trail->emitting) return;
    node->SetParent(nullptr, true);
    trail->emitting = false;
    KillRelease();
    Platform::Handle<Platform::Graphics::TrailRenderer> handle(trail);
    releaseTween = Platform::Handle<Platform::Tween>(Platform::Tween::To(
        *GetGameObject(), trail->time, 0.0f, doubleJumpReleaseDuration, [handle](float time) {
            if (auto* t = handle.Get()) t->time = time;
        }));
}

}  // namespace Corvalis::Match
