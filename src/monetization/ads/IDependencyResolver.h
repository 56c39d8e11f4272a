#pragma once

#include <typeindex>

#include "platform/di/DiContainer.h"

namespace Corvalis::Install {

// Late lookup of any service bound in the application-wide container, for
// services that resolve their collaborators after the container was built.
// The resolver outlives every service it is handed to.
class IDependencyResolver {
public:
    virtual ~IDependencyResolver() = default;
    // The container's instance of the contract, cast back to exactly that
    // type; null when it is not bound.
    [[nodiscard]] virtual void* ResolveUntyped(std::type_index contract) = 0;

    // Throws Platform::DiException when T is not bound.
    template <class T>
    T& Resolve() {
        void* resolved = ResolveUntyped(std::type_index(typeid(T)));
        if (resolved == nullptr)
            throw Platform::DiException("Unable to resolve type " + Platform::TypeName<T>() + ".");
        return *static_cast<T*>(resolved);
    }
};

// The resolver over one container, for services built outside an installer.
class ContainerDependencyResolver final : public IDependencyResolver {
public:
    // The container outlives the resolver.
    explicit ContainerDependencyResolver(Platform::DiContainer& container) : container_(container) {}
    [[nodiscard]] void* ResolveUntyped(std::type_index contract) override {
        return container_.TryResolveUntyped(contract);
    }

private:
    Platform::DiContainer& container_;
};

}  // namespace Corvalis::Install
