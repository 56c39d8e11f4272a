/*
 * Holds particle effects back until a canvas group starts to show. Awake hides the group and
 * gathers the effects; OnEnable then starts a coroutine that polls the alpha.
 */
#include "windowscore/PlayFXAfterCanvasGroupFadeIn.h"

#include "platform/engine/GameObject.h"
#include "platform/routines/Enumerator.h"

namespace Corvalis::UI {

namespace {

using Effects = std::vector<Platform::Handle<Platform::Graphics::ParticleSystem>>;

// Both parameters are taken by value, so the suspended coroutine works on its own copies.
Platform::Enumerator PlayWhenShown(Platform::Handle<Platform::CanvasGroup> group, Effects effects) {
    for (;;) {
        // Resolved again on every pass because the group may be destroyed between frames; the
        // routine then ends without playing anything.
        Platform::CanvasGroup* shown = group.Get();
        if (shown == nullptr) co_return;
        if (shown->Alpha() > 0) break;
        co_yield Platform::WaitForNextFrame{};
    }
    for (const auto& held : effects) {
        if (auto* effect = held.Get()) effect->Play();
    }
}

}  // namespace

void PlayFXAfterCanvasGroupFadeIn::Awake() {
    auto* group = GetComponent<Platform::CanvasGroup>();
    canvasGroup = Platform::Handle<Platform::CanvasGroup>(group);
    if (group != nullptr) group->SetAlpha(0);
    for (auto* effect : GetGameObject()->GetComponentsInChildren<Platform::Graphics::ParticleSystem>(true)) {
        particleSystems.emplace_back(effect);
    }
}

void PlayFXAfterCanvasGroupFadeIn::OnEnable() { StartCoroutine(PlayWhenShown(canvasGroup, particleSystems)); }

}  // namespace Corvalis::UI
