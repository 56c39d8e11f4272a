#pragma once

#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class GameObject;
}
namespace Platform::Graphics {
class TrailRenderer;
}

namespace Corvalis::Match {

// The double-jump trail: it follows `parent` while on, and when released it
// stays where it is in the world and shrinks away. The jump animation's
// events call the three operations. Main thread.
class DoubleJumpVFX final : public Platform::Component {
public:
    // Set in the scene; borrowed.
    Platform::Handle<Platform::Graphics::TrailRenderer> doubleJumpFX;
    Platform::Handle<Platform::GameObject> parent;
    Platform::Vector3 doubleJumpVFXLocalPositionOffset{0, -0.2f, 0};
    float doubleJumpVFXTime = 0.4f;
    float doubleJumpReleaseDuration = 0.5f;

    // Remembers the trail's node.
    void Initialize();
    // On: the trail under `parent` at the offset, time 0.4 s, emitting. Off:
    // cleared and deactivated. Either kills a running release.
    void ToggleDoubleJumpVFX(bool isActive);
    // Only while emitting: detaches the trail (world placement kept), stops
    // emitting and shrinks its time to 0 over doubleJumpReleaseDuration.
    void ReleaseDoubleJumpVFX();

    [[nodiscard]] bool IsReleasing() const noexcept { return releaseTween.Get() != nullptr; }

private:
    void KillRelease();

    Platform::Handle<Platform::GameObject> doubleJumpFXTransform;
    Platform::Handle<Platform::Tween> releaseTween;
};

}  // namespace Corvalis::Match
