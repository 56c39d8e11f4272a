#include "promo/displays/SetInactiveComponent.h"

#include <array>

#include "platform/engine/GameObject.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<PromoSetter, 1> Setters = {
    MakePromoSetter<&SetInactiveComponent::SetShouldDeactivate>("SetShouldDeactivate"),
};

}  // namespace

const PromoSetter* SetInactiveComponent::FindPromoSetter(std::string_view name) const {
    return FindIn(Setters, name);
}

Platform::Task<bool> SetInactiveComponent::ReloadComponentAsync() {
    GetGameObject()->SetActive(!isInactive);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Orvex::PromoSystem
