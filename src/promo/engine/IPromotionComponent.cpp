/*
 * Keeps the live promotion components in one list, created on first use so that it is ready even
 * during static initialisation.
 */
#include "promo/engine/IPromotionComponent.h"

#include <algorithm>

namespace Orvex::PromoSystem {

namespace {
std::vector<IPromotionComponent*>& Live() {
    static std::vector<IPromotionComponent*> components;
    return components;
}
}  // namespace

void PromotionComponentRegistry::Add(IPromotionComponent* component) {
    if (component == nullptr || std::find(Live().begin(), Live().end(), component) != Live().end()) return;
    Live().push_back(component);
}

void PromotionComponentRegistry::Remove(IPromotionComponent* component) { std::erase(Live(), component); }

// The reference shows later changes, so a loop whose body may add or remove components needs a
// copy.
const std::vector<IPromotionComponent*>& PromotionComponentRegistry::Components() { return Live(); }

}  // namespace Orvex::PromoSystem
