#include "core/config/EntityObserver.h"

#include <algorithm>

namespace Orvex::Configuration {

EntityObserverManager& EntityObserverManager::Instance() {
    static const std::shared_ptr<EntityObserverManager> instance = [] {
        auto manager = std::make_shared<EntityObserverManager>();
        ConfigurationService::AddPlugin(manager);
        return manager;
    }();
    return *instance;
}

void EntityObserverManager::AddObserver(IEntityObserver* observer) {
    std::lock_guard lock(mutex_);
    observers.push_back(observer);
}

void EntityObserverManager::RemoveObserver(IEntityObserver* observer) {
    std::lock_guard lock(mutex_);
    auto found = std::find(observers.begin(), observers.end(), observer);
    if (found != observers.end()) observers.erase(found);
}

std::vector<IEntityObserver*> EntityObserverManager::Observers() const {
    std::lock_guard lock(mutex_);
    return observers;
}

void EntityObserverManager::OnTablesCacheClear() {
    for (IEntityObserver* observer : Observers()) observer->ClearCache();
}

}  // namespace Orvex::Configuration
