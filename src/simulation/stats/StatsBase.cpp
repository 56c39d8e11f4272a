/*
 * Fills the type-keyed map that GetStats searches, refusing null and repeated components during
 * construction.
 */
#include "simulation/stats/StatsBase.h"

#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::Corvalis::Stats {

StatsCompositionBase::StatsCompositionBase(const std::vector<std::shared_ptr<StatsBase>>& components) {
    for (const auto& component : components) {
        if (component == nullptr) throw Platform::ArgumentNullException("component");
        const StatsBase& object = *component;
        // typeid on a reference to a polymorphic object yields its most derived type, so a
        // component is found under its concrete class, not under StatsBase.
        const std::type_index type(typeid(object));
        if (!compositionStats_.emplace(type, component).second) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              Platform::DemangledName(typeid(object)));
        }
    }
}

}  // namespace Orvex::Corvalis::Stats
