/*
 * The setters only store their values; the next late update picks one of the two names by the
 * action flag and hands it to the renderer found on waking, so several changes within a frame cost
 * at most one write.
 */
#include "windows/profile/IdleOrActionSpriteSolver.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderer.h"

namespace Corvalis::UI {

void IdleOrActionSpriteSolver::Awake() {
    spriteRenderer = Platform::Handle<Platform::Graphics::SpriteRenderer>(
        GetComponent<Platform::Graphics::SpriteRenderer>());
}

void IdleOrActionSpriteSolver::SetSprites(std::string idleSprite, std::string actionSprite) {
    Idle = std::move(idleSprite);
    Action = std::move(actionSprite);
}

void IdleOrActionSpriteSolver::LateUpdate() {
    Platform::Graphics::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer == nullptr) return;
    const std::string& wanted = isInAction ? Action : Idle;
    if (renderer->sprite != wanted) renderer->sprite = wanted;
}

}  // namespace Corvalis::UI
