/*
 * Turns bindings into instances: Provide runs a binding's factory, caches a Single result and
 * records ownership, and ResolveRoots drives it for the non-lazy bindings.
 */
#include "platform/di/DiContainer.h"

namespace Platform {

DiContainer::~DiContainer() {
    // The cache shares ownership with owned_, so it is dropped first; otherwise the reverse-order
    // loop below would not be what destroys the objects.
    for (auto& binding : bindings_) binding->instance.reset();
    while (!owned_.empty()) owned_.pop_back();
}

void DiContainer::CheckUnbound(const std::type_info& contract) const {
    if (contracts_.count(std::type_index(contract)) != 0) {
        throw DiException("Type " + DemangledName(contract) + " is already bound.");
    }
}

DiException DiContainer::DestroyedComponent(const Binding& binding) {
    return DiException("The component bound for " + binding.contractName + " was destroyed.");
}

void* DiContainer::Provide(Binding& binding) {
    if (binding.lifetime == BindingLifetime::Single && binding.instance) {
        if (binding.isComponent && !binding.component) throw DestroyedComponent(binding);
        return binding.instance.get();
    }
    if (!binding.factory) throw DiException("No provider is bound for " + binding.contractName + ".");
    if (binding.resolving)
        throw DiException("Circular dependency while resolving " + binding.contractName + ".");
    // Factories resolve their dependencies through this container, so A needing B needing A comes
    // back here with the flag set and throws.
    binding.resolving = true;
    std::shared_ptr<void> made;
    try {
        made = binding.factory(*this);
    } catch (...) {
        binding.resolving = false;
        throw;
    }
    binding.resolving = false;
    void* raw = made.get();
    if (binding.lifetime == BindingLifetime::Single) binding.instance = made;
    // Dependencies made inside the factory were pushed earlier, so they outlive the object that
    // uses them.
    if (!binding.alias) owned_.push_back(std::move(made));
    return raw;
}

void DiContainer::ResolveRoots() {
    while (!injectQueue_.empty()) {
        auto queued = std::move(injectQueue_);
        injectQueue_.clear();
        for (auto& inject : queued) inject(*this);
    }
    // A factory may bind more contracts and reallocate bindings_; the copy keeps this loop valid.
    auto bindings = bindings_;
    for (auto& binding : bindings) {
        if (binding->nonLazy) Provide(*binding);
    }
}

void DiContainer::InjectGameObject(GameObject& root) {
    for (IInjectable* injectable : root.GetComponentsInChildren<IInjectable>(true)) injectable->Inject(*this);
}

}  // namespace Platform
