#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/states/ZQState.h"
#include "platform/di/DiContainer.h"
#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::StatesManager {

enum class ZQStatesCachingMode { KeepInstanceAfterExit = 0, DiscardInstanceAfterExit = 1 };

using StateType = std::type_index;

// What the machine knows of a registered state type.
struct StateTypeInfo {
    std::string name;      // without namespace
    std::string fullName;  // with namespaces
    // From a pointer to the state as its own type (as the container hands it
    // out) to the ZQState base.
    ZQState* (*upcast)(void*) = nullptr;
    // Binds the type in a container as transient; null when the type cannot
    // be made by the container (no DiContainer& or default constructor).
    std::function<void(Platform::DiContainer&)> bindTransient;
};

// Process-wide facts about every state type ever registered.
class StateTypes {
public:
    template <class T>
    static const StateTypeInfo& Describe() {
        static_assert(std::is_base_of_v<ZQState, T>, "a state derives from ZQState");
        StateTypeInfo info;
        info.name = Platform::ShortTypeName<T>();
        info.fullName = Platform::TypeName<T>();
        info.upcast = [](void* p) -> ZQState* { return static_cast<ZQState*>(static_cast<T*>(p)); };
        if constexpr (!std::is_abstract_v<T> && (std::is_constructible_v<T, Platform::DiContainer&> ||
                                                 std::is_default_constructible_v<T>)) {
            info.bindTransient = [](Platform::DiContainer& container) { container.Bind<T>().AsTransient(); };
        }
        return Store(std::type_index(typeid(T)), std::move(info));
    }
    // Null for a type never described.
    [[nodiscard]] static const StateTypeInfo* Find(StateType type);
    [[nodiscard]] static std::string NameOf(StateType type);
    [[nodiscard]] static std::string NameOfFull(StateType type);
    // The described type whose full name is `fullName`; empty when none is.
    [[nodiscard]] static std::optional<StateType> FindByFullName(const std::string& fullName);

private:
    static const StateTypeInfo& Store(StateType type, StateTypeInfo info);
};

// The registry of one manager: the registered state types, their caching
// modes and the initial state.
class ZQStatesManagerSetup {
public:
    struct Registration {
        ZQStatesCachingMode CachingMode = ZQStatesCachingMode::KeepInstanceAfterExit;
    };

    virtual ~ZQStatesManagerSetup() = default;

    // Registers T. Fails when T is already registered on this setup, or when
    // it is a second initial state.
    template <class T>
    void RegisterState(bool initialState = false,
                       ZQStatesCachingMode cachingMode = ZQStatesCachingMode::KeepInstanceAfterExit) {
        const StateTypeInfo& info = StateTypes::Describe<T>();
        StateType type(typeid(T));
        for (const auto& registered : allRegisteredTypes) {
            if (registered == type) {
                throw Platform::InvalidOperationException(
                    info.fullName + " was already registered for this or other ZQStatesManager.");
            }
        }
        allRegisteredTypes.push_back(type);
        if (initialState) {
            if (InitialStateType.has_value()) {
                throw Platform::InvalidOperationException(
                    StateTypes::NameOfFull(*InitialStateType) +
                    " was already set as the initial state. Can't set more "
                    "than one.");
            }
            InitialStateType = type;
        }
        Registry[type] = Registration{cachingMode};
        OnStateRegistered(info);
    }

    std::vector<StateType> allRegisteredTypes;
    std::optional<StateType> InitialStateType;
    std::map<StateType, Registration> Registry;

protected:
    // Runs after a type was registered.
    virtual void OnStateRegistered(const StateTypeInfo& info) { (void)info; }
};

// A setup that also binds every registered state in a container as
// transient, so that each resolve makes a new state object.
class ZQStatesContainerManagerSetup final : public ZQStatesManagerSetup {
public:
    explicit ZQStatesContainerManagerSetup(Platform::DiContainer& container) : container_(container) {}

protected:
    void OnStateRegistered(const StateTypeInfo& info) override;

private:
    Platform::DiContainer& container_;  // outlives the setup
};

// Makes state objects.
class IZQStatesInstantiator {
public:
    virtual ~IZQStatesInstantiator() = default;
    // A new state of the type, or null.
    virtual ZQState* Instantiate(StateType stateType) = 0;
};

// Resolves states from a container (which owns them).
class ZQStatesContainerInstantiator final : public IZQStatesInstantiator {
public:
    explicit ZQStatesContainerInstantiator(Platform::DiContainer& container) : container_(container) {}
    ZQState* Instantiate(StateType stateType) override;

private:
    Platform::DiContainer& container_;  // outlives the instantiator
};

}  // namespace Orvex::StatesManager
