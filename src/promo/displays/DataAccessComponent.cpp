/*
 * Runs the dictionary's entries against one shared target on each reload, then reports ready.
 */
#include "promo/displays/DataAccessComponent.h"

#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::PromoSystem {

Platform::Task<bool> DataAccessComponent::ReloadComponentAsync() {
    Platform::Component* target = TargetComponent.Get();
    auto* owner = dynamic_cast<DataAccessTarget*>(target);
    // A null target is not logged here, only a component of the wrong kind.
    if (target != nullptr && owner == nullptr) {
        Platform::Log::Error("DataAccessComponent: " + Platform::DemangledName(typeid(*target)) +
                             " has no data-access properties");
    }
    // owner may be null here, and the entries still run.
    for (const auto& [propertyName, access] : DataAccessDictionary) access.Process(owner);
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Orvex::PromoSystem
