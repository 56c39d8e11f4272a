/*
 * Finds a graphic's canvas renderer, fades its colour and answers hit tests. A fade changes the
 * renderer's colour, not the graphic's own, and its tween is remembered so that the next fade can
 * stop it.
 */
#include "platform/ui/Image.h"

#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"

namespace Platform {

CanvasRenderer& Graphic::GetCanvasRenderer() {
    GameObject& node = *GetGameObject();
    if (auto* renderer = node.GetComponent<CanvasRenderer>()) return *renderer;
    return *node.AddComponent<CanvasRenderer>();
}

void Graphic::CrossFadeColor(const Graphics::Color& target, float seconds, bool ignoreTimeScale,
                             bool useAlpha) {
    if (Tween* running = crossFade_.Get()) running->Kill(false);
    crossFade_.Reset();
    CanvasRenderer& renderer = GetCanvasRenderer();
    // Read after the running fade is stopped, so the new one starts from the colour reached so far
    // and does not jump.
    const Graphics::Color from = renderer.GetColor();
    Graphics::Color to = target;
    if (!useAlpha) to.a = from.a;
    if (seconds <= 0) {
        renderer.SetColor(to);
        return;
    }
    Handle<CanvasRenderer> held(&renderer);
    Tween* fade = Tween::To(*GetGameObject(), from, to, seconds, [held](Graphics::Color color) {
        // The tween holds the renderer weakly and checks it at each step, since the renderer may
        // be destroyed before the fade ends.
        if (CanvasRenderer* r = held.Get()) r->SetColor(color);
    });
    fade->SetUnscaled(ignoreTimeScale).SetTarget(&renderer);
    crossFade_ = Handle<Tween>(fade);
}

bool Graphic::Raycast(Vector2 localPoint) const {
    for (const GameObject* node = GetGameObject(); node != nullptr; node = node->Parent()) {
        for (Component* component : node->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component);
            // One refusal anywhere up the parent chain settles the answer. Filters on parent nodes
            // get the same point, still in this graphic's space.
            if (filter != nullptr && !filter->IsRaycastLocationValid(localPoint)) return false;
        }
    }
    return true;
}

}  // namespace Platform
