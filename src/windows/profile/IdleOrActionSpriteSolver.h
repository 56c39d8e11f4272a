#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform::Graphics {
class SpriteRenderer;
}

namespace Corvalis::UI {

// Shows the action picture while in action and the idle one otherwise, on
// the sprite renderer of its node, after each frame's updates; the renderer
// is written only when its picture differs. Pictures are asset names.
class IdleOrActionSpriteSolver final : public Platform::Component {
public:
    std::string Idle;
    std::string Action;

    [[nodiscard]] bool IsInAction() const noexcept { return isInAction; }
    void SetIsInAction(bool inAction) noexcept { isInAction = inAction; }
    void SetSprites(std::string idleSprite, std::string actionSprite);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Handle<Platform::Graphics::SpriteRenderer> spriteRenderer;
    bool isInAction = false;
};

}  // namespace Corvalis::UI
