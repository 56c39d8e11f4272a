/*
 * Registers the configured service objects in list order and clears those without the service
 * hooks.
 */
#include "core/runtime/ServiceProvider.h"

#include <algorithm>

namespace Orvex::Core {

void ServiceImplementationsContainer::RegisterServices() const {
    for (const auto& entry : services) {
        if (auto* service = dynamic_cast<IServiceImplementation*>(entry.Get()))
            service->SetSelfAsImplementation();
    }
}

void ServiceImplementationsContainer::Validate() {
    for (std::size_t i = services.size(); i-- > 0;) {
        // The slot stays as an empty handle, which RegisterServices skips, so the list keeps its
        // size.
        if (dynamic_cast<IServiceImplementation*>(services[i].Get()) == nullptr) services[i].Reset();
    }
}

}  // namespace Orvex::Core
