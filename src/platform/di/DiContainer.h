#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Platform {

class DiContainer;

// An object that takes its dependencies from the container after it was
// made: the container calls Inject once, on the main thread, right after
// creating it, and again for every call of InjectGameObject that reaches it.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(DiContainer& container) = 0;
};

class DiException : public InvalidOperationException {
public:
    using InvalidOperationException::InvalidOperationException;
};

enum class BindingLifetime { Transient, Single };

// A small dependency-injection container. A binding maps one or more
// contract types to one provider (a concrete type, a method, an instance or
// a new component on a new node) with a lifetime: Single (one instance,
// made on first resolve, or at ResolveRoots when NonLazy) or Transient (a new
// instance per resolve). The container owns what it creates and destroys it,
// newest first, when it goes; components belong to the engine. Resolve
// returns references valid while the container (or, for components, the
// node) lives. Main thread only.
//
// A concrete type is made with a constructor taking DiContainer& when it has
// one, else its default constructor; then, if it has Inject(DiContainer&),
// that is called.
class DiContainer {
    struct Binding {
        std::string contractName;
        std::function<std::shared_ptr<void>(DiContainer&)> factory;
        std::unordered_map<std::type_index, std::function<void*(void*)>> casts;
        BindingLifetime lifetime = BindingLifetime::Transient;
        bool nonLazy = false;
        bool resolving = false;
        bool isComponent = false;
        bool alias = false;  // FromResolve: the instance belongs to another binding
        Handle<Object> component;
        std::shared_ptr<void> instance;
    };

public:
    template <class... Contracts>
    class BindingBuilder {
    public:
        template <class T>
        BindingBuilder& To() {
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            binding_->factory = [](DiContainer& c) -> std::shared_ptr<void> {
                return c.template Construct<T>();
            };
            SetCasts<T>();
            return *this;
        }
        // An existing object; the container does not own it (the caller keeps
        // it alive). An engine object (a component, an asset) belongs to the
        // engine: once it is destroyed, resolving it throws DiException as
        // for a component the container made.
        template <class T>
        BindingBuilder& FromInstance(T* instance) {
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            if (instance == nullptr) throw ArgumentNullException("instance");
            if constexpr (std::is_base_of_v<Object, T>) {
                std::weak_ptr<Binding> weakBinding = binding_;
                binding_->isComponent = true;
                binding_->component = Handle<Object>(static_cast<Object*>(instance));
                binding_->factory = [weakBinding, instance](DiContainer&) -> std::shared_ptr<void> {
                    auto binding = weakBinding.lock();
                    if (!binding->component) throw DestroyedComponent(*binding);
                    return std::shared_ptr<void>(std::shared_ptr<void>(), instance);
                };
            } else {
                binding_->factory = [instance](DiContainer&) -> std::shared_ptr<void> {
                    return std::shared_ptr<void>(std::shared_ptr<void>(), instance);
                };
            }
            binding_->lifetime = BindingLifetime::Single;
            SetCasts<T>();
            return *this;
        }
        template <class T>
        BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            if (!instance) throw ArgumentNullException("instance");
            binding_->factory = [instance](DiContainer&) -> std::shared_ptr<void> { return instance; };
            binding_->lifetime = BindingLifetime::Single;
            SetCasts<T>();
            return *this;
        }
        // An alias: each resolve of the contracts resolves T, bound on its own
        // (possibly later), and hands out that instance; T's binding decides
        // its lifetime and owns it.
        template <class T>
        BindingBuilder& FromResolve() {
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            binding_->factory = [](DiContainer& c) -> std::shared_ptr<void> {
                return std::shared_ptr<void>(std::shared_ptr<void>(),
                                             static_cast<void*>(&c.template Resolve<T>()));
            };
            binding_->lifetime = BindingLifetime::Transient;
            binding_->alias = true;
            SetCasts<T>();
            return *this;
        }
        // `method(container)` returns a std::unique_ptr<T> or std::shared_ptr<T>.
        template <class F>
        BindingBuilder& FromMethod(F method) {
            using Result = std::invoke_result_t<F&, DiContainer&>;
            using T = typename Result::element_type;
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            binding_->factory = [method =
                                     std::move(method)](DiContainer& c) mutable -> std::shared_ptr<void> {
                std::shared_ptr<T> made(method(c));
                if (!made) throw DiException("The method bound for " + TypeName<T>() + " returned null.");
                return made;
            };
            SetCasts<T>();
            return *this;
        }
        // A T component on a new node named `nodeName`; with `persistent` the
        // node survives scene loads. The engine owns it.
        template <class T>
        BindingBuilder& FromNewComponentOnNewGameObject(std::string nodeName, bool persistent = false) {
            static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every contract");
            static_assert(std::is_base_of_v<Component, T>, "T must be a component");
            std::weak_ptr<Binding> weakBinding = binding_;
            binding_->isComponent = true;
            binding_->factory = [weakBinding, nodeName, persistent](DiContainer& c) -> std::shared_ptr<void> {
                auto binding = weakBinding.lock();
                GameObject* node = GameObject::Create(nodeName);
                if (persistent) Object::DontDestroyOnLoad(node);
                T* component = node->AddComponent<T>();
                binding->component = Handle<Object>(static_cast<Object*>(component));
                if constexpr (std::is_base_of_v<IInjectable, T>) {
                    static_cast<IInjectable*>(component)->Inject(c);
                }
                return std::shared_ptr<void>(std::shared_ptr<void>(), component);
            };
            SetCasts<T>();
            return *this;
        }
        BindingBuilder& AsSingle() {
            binding_->lifetime = BindingLifetime::Single;
            return *this;
        }
        BindingBuilder& AsTransient() {
            binding_->lifetime = BindingLifetime::Transient;
            return *this;
        }
        BindingBuilder& NonLazy() {
            binding_->nonLazy = true;
            return *this;
        }

    private:
        friend class DiContainer;
        explicit BindingBuilder(std::shared_ptr<Binding> binding) : binding_(std::move(binding)) {}

        template <class T>
        void SetCasts() {
            binding_->casts.clear();
            (binding_->casts.emplace(
                 std::type_index(typeid(Contracts)),
                 [](void* p) -> void* { return static_cast<Contracts*>(static_cast<T*>(p)); }),
             ...);
        }

        std::shared_ptr<Binding> binding_;
    };

    DiContainer() = default;
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    ~DiContainer();

    // Binds the contracts. A contract bound twice throws DiException. With no
    // provider given, a single concrete contract is bound to itself.
    template <class... Contracts>
    BindingBuilder<Contracts...> Bind() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract");
        auto binding = std::make_shared<Binding>();
        binding->contractName = ((DemangledName(typeid(Contracts)) + " ") + ...);
        binding->contractName.pop_back();
        (CheckUnbound(typeid(Contracts)), ...);
        (contracts_.emplace(std::type_index(typeid(Contracts)), binding), ...);
        bindings_.push_back(binding);
        BindingBuilder<Contracts...> builder(binding);
        if constexpr (sizeof...(Contracts) == 1) {
            using Self = std::tuple_element_t<0, std::tuple<Contracts...>>;
            if constexpr (!std::is_abstract_v<Self> && (std::is_constructible_v<Self, DiContainer&> ||
                                                        std::is_default_constructible_v<Self>)) {
                builder.template To<Self>();
            }
        }
        return builder;
    }

    // Binds the contracts unless one of them is bound already: then the
    // builder configures a binding that is never registered, and the
    // existing binding stays.
    template <class... Contracts>
    BindingBuilder<Contracts...> BindIfNotBound() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract");
        if ((HasBinding<Contracts>() || ...))
            return BindingBuilder<Contracts...>(std::make_shared<Binding>());
        return Bind<Contracts...>();
    }

    // Queues an object built elsewhere (not by the container) for its
    // Inject(DiContainer&) call, made by the next ResolveRoots before any
    // non-lazy instance is created, in queueing order. The caller keeps the
    // object alive until then.
    template <class T>
    void QueueForInject(T& instance) {
        static_assert(
            requires(T & t, DiContainer & c) { t.Inject(c); }, "T needs Inject(DiContainer&)");
        T* target = &instance;
        injectQueue_.push_back([target](DiContainer& c) { target->Inject(c); });
    }

    template <class T>
    [[nodiscard]] bool HasBinding() const {
        return contracts_.count(std::type_index(typeid(T))) != 0;
    }

    // The instance bound to T; throws DiException when T is not bound, its
    // provider fails, or resolving it needs itself.
    template <class T>
    T& Resolve() {
        T* resolved = TryResolve<T>();
        if (resolved == nullptr) throw DiException("Unable to resolve type " + TypeName<T>() + ".");
        return *resolved;
    }
    // Null when T is not bound; other failures throw as Resolve does.
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(TryResolveUntyped(std::type_index(typeid(T))));
    }

    // Resolution by a run-time type value: a pointer to the instance as the
    // contract type `contract` (cast it back to exactly that type), or null
    // when the contract is not bound.
    void* TryResolveUntyped(std::type_index contract) {
        auto it = contracts_.find(contract);
        if (it == contracts_.end()) return nullptr;
        void* concrete = Provide(*it->second);
        return it->second->casts.at(contract)(concrete);
    }
    [[nodiscard]] bool HasBinding(std::type_index contract) const { return contracts_.count(contract) != 0; }
    // Whether the single binding of T already holds its instance (it was
    // resolved, or made at the build); false for an unbound or transient T.
    template <class T>
    [[nodiscard]] bool IsInstantiated() const {
        auto it = contracts_.find(std::type_index(typeid(T)));
        return it != contracts_.end() && it->second->instance != nullptr;
    }

    // Runs the queued injections, then creates every NonLazy binding's
    // instance, in binding order.
    void ResolveRoots();

    // Makes a T (owned by the container) with its dependencies.
    template <class T>
    T& Instantiate() {
        auto made = Construct<T>();
        T* raw = made.get();
        owned_.push_back(std::move(made));
        return *raw;
    }

    // Calls Inject on every injectable component of `root` and its
    // descendants, inactive ones included.
    void InjectGameObject(GameObject& root);

private:
    template <class T>
    std::shared_ptr<T> Construct() {
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, DiContainer&>) {
            made = std::make_shared<T>(*this);
        } else {
            static_assert(std::is_default_constructible_v<T>,
                          "T needs a DiContainer& or a default constructor");
            made = std::make_shared<T>();
        }
        if constexpr (requires(T & t, DiContainer & c) { t.Inject(c); }) made->Inject(*this);
        return made;
    }

    void CheckUnbound(const std::type_info& contract) const;
    // "The component bound for <contracts> was destroyed."
    static DiException DestroyedComponent(const Binding& binding);
    void* Provide(Binding& binding);

    std::unordered_map<std::type_index, std::shared_ptr<Binding>> contracts_;
    std::vector<std::shared_ptr<Binding>> bindings_;
    std::vector<std::shared_ptr<void>> owned_;  // creation order
    std::vector<std::function<void(DiContainer&)>> injectQueue_;
};

}  // namespace Platform
