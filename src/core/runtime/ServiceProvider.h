#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// Hooks of a replaceable service implementation.
class IServiceImplementation {
public:
    virtual ~IServiceImplementation() = default;
    // Installs this object as its service's implementation.
    virtual void SetSelfAsImplementation() = 0;
    // Called once this object has become the implementation. `previous` is
    // the implementation it replaced when that one has these hooks, else null.
    virtual void OnSetAsImplementation(IServiceImplementation* previous) = 0;
    // Called once this object has stopped being the implementation; the
    // holder already returns the new one.
    virtual void OnRemovedAsImplementation() = 0;
};

// The process-wide slot holding the current implementation of service S.
// It does not own the implementation: whoever installs one keeps it alive
// until it is replaced. No lock: set it from the main thread.
template <class S>
class ServiceImplementationHolder {
public:
    [[nodiscard]] static S* Implementation() noexcept { return implementation; }

    // Null and the current implementation are ignored. Otherwise the new one
    // is stored, then the old one's OnRemovedAsImplementation and the new
    // one's OnSetAsImplementation run.
    static void SetImplementation(S* value) {
        if (value == nullptr || value == implementation) return;
        S* previous = implementation;
        implementation = value;
        auto* previousHooks = dynamic_cast<IServiceImplementation*>(previous);
        if (previousHooks != nullptr) previousHooks->OnRemovedAsImplementation();
        if (auto* hooks = dynamic_cast<IServiceImplementation*>(value))
            hooks->OnSetAsImplementation(previousHooks);
    }

    // Empties the slot without calling any hook, so that a test leaves no
    // pointer to an object of its own behind for the next one.
    static void ResetForTests() noexcept { implementation = nullptr; }

private:
    static inline S* implementation = nullptr;
};

// A service facade's provider: the holder's implementation, with a default
// implementation D made on first use, unless an implementation had already
// installed itself (then there is no default and a warning says so). The
// default lives as long as the process, or until ResetForTests.
template <class S, class D>
class ServiceProvider {
public:
    [[nodiscard]] static S* Implementation() {
        EnsureDefaults();
        return ServiceImplementationHolder<S>::Implementation();
    }
    // Null restores the default.
    static void SetImplementation(S* value) {
        EnsureDefaults();
        if (value == nullptr) value = DefaultImplementationPointer();
        ServiceImplementationHolder<S>::SetImplementation(value);
    }
    [[nodiscard]] static D* DefaultImplementation() {
        EnsureDefaults();
        return DefaultImplementationPointer();
    }

    // Forgets the first use: the slot is emptied (no hook runs) and the
    // default destroyed, so the next use behaves as the process's first.
    // Main thread only, with no other thread using the service.
    static void ResetForTests() {
        const std::lock_guard lock(firstUseMutex);
        ServiceImplementationHolder<S>::ResetForTests();
        defaultImplementation.reset();
        defaultsEnsured.store(false, std::memory_order_release);
    }

private:
    static D* DefaultImplementationPointer() { return defaultImplementation.get(); }

    static void EnsureDefaults() {
        if (defaultsEnsured.load(std::memory_order_acquire)) return;
        const std::lock_guard lock(firstUseMutex);
        if (defaultsEnsured.load(std::memory_order_relaxed)) return;
        if (ServiceImplementationHolder<S>::Implementation() != nullptr) {
            Platform::Log::Warning(std::string("ServiceProvider") +
                                   " - Duplicate initialization of the service " + Platform::TypeName<S>() +
                                   "!");
        } else {
            defaultImplementation = std::make_unique<D>();
            ServiceImplementationHolder<S>::SetImplementation(defaultImplementation.get());
        }
        defaultsEnsured.store(true, std::memory_order_release);
    }

    static inline std::unique_ptr<D> defaultImplementation;
    static inline std::atomic<bool> defaultsEnsured{false};
    static inline std::mutex firstUseMutex;
};

// A configured list of objects that may register themselves as service
// implementations.
class ServiceImplementationsContainer {
public:
    std::vector<Platform::Handle<Platform::Object>> services;

    // For each configured object that implements IServiceImplementation, in
    // order: SetSelfAsImplementation().
    void RegisterServices() const;
    // Drops every entry that does not implement IServiceImplementation.
    void Validate();
};

class ServicesRegistererAsset : public Platform::Asset {
public:
    ServiceImplementationsContainer services;
    void RegisterServices() const { services.RegisterServices(); }
};

class ServicesRegistererComponent : public Platform::Component {
public:
    bool registerOnStart = false;
    ServiceImplementationsContainer services;
    void RegisterServices() const { services.RegisterServices(); }

protected:
    void Start() override {
        if (registerOnStart) RegisterServices();
    }
};

// Lists the services in use, for inspection.
class ServicesDebugger final : public SingletonComponent<ServicesDebugger> {
public:
    struct ServiceWrapper {
        std::string name;
        Platform::Handle<Platform::Object> implementation;
        Platform::Handle<Platform::Object> defaultImplementation;
        bool setToDefault = false;
        std::function<void()> OnValidate = [] {};
    };

    void AddService(ServiceWrapper wrapper) { services_.push_back(std::move(wrapper)); }
    [[nodiscard]] const std::vector<ServiceWrapper>& Services() const noexcept { return services_; }

private:
    std::vector<ServiceWrapper> services_;
};

}  // namespace Orvex::Core
