/*
 * Applies a flag to the node's active state on reload; changing the flag by field or setter has no
 * visible effect until the next reload.
 */
#include "promo/displays/SetInactiveComponent.h"

#include "platform/engine/GameObject.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& SetInactiveComponent::Setters() const {
    // Built once, on the first call, from a copy of the base's table, so the base's setters stay
    // callable.
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetShouldDeactivate", &SetInactiveComponent::SetShouldDeactivate);
    return setters;
}

Platform::Task<bool> SetInactiveComponent::ReloadComponentAsync() {
    GetGameObject()->SetActive(!isInactive);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Orvex::PromoSystem
