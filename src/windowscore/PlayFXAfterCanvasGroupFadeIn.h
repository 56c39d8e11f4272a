#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Effects.h"
#include "platform/ui/Canvas.h"

namespace Corvalis::UI {

// Particle effects that wait for a fade-in: when created it makes the
// canvas group on its node transparent and collects the particle systems
// below it (inactive ones included); each time its node becomes active a
// routine on the node waits, testing once per frame, until the group's
// alpha is above 0, then plays every collected effect. The routine ends
// with the effects started or the node deactivated. Main thread.
class PlayFXAfterCanvasGroupFadeIn final : public Platform::Component {
public:
    [[nodiscard]] const std::vector<Platform::Handle<Platform::Graphics::ParticleSystem>>& ParticleSystems()
        const noexcept {
        return particleSystems;
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Platform::Handle<Platform::CanvasGroup> canvasGroup;
    std::vector<Platform::Handle<Platform::Graphics::ParticleSystem>> particleSystems;
};

}  // namespace Corvalis::UI
