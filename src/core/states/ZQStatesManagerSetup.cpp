/*
 * Keeps one process-wide, mutex-guarded table of described state types that the container-backed
 * setup and instantiator both work from. Registering a state stores its entry and passes it to
 * OnStateRegistered, which binds the type; Instantiate later finds the same entry to turn the
 * container's untyped pointer into a ZQState.
 */
#include "core/states/ZQStatesManagerSetup.h"

#include <mutex>

namespace Orvex::StatesManager {

namespace {
std::mutex typesMutex;
std::map<StateType, StateTypeInfo>& Types() {
    static std::map<StateType, StateTypeInfo> types;
    return types;
}
}  // namespace

const StateTypeInfo& StateTypes::Store(StateType type, StateTypeInfo info) {
    std::lock_guard lock(typesMutex);
    // The first description of a type wins. Map nodes do not move, so references and pointers
    // handed out earlier stay valid after the lock is released.
    auto [it, inserted] = Types().try_emplace(type, std::move(info));
    return it->second;
}

const StateTypeInfo* StateTypes::Find(StateType type) {
    std::lock_guard lock(typesMutex);
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : &it->second;
}

std::optional<StateType> StateTypes::FindByFullName(const std::string& fullName) {
    std::lock_guard lock(typesMutex);
    for (const auto& [type, info] : Types()) {
        if (info.fullName == fullName) return type;
    }
    return std::nullopt;
}

std::string StateTypes::NameOf(StateType type) {
    const StateTypeInfo* info = Find(type);
    return info != nullptr ? info->name : std::string(type.name());
}

std::string StateTypes::NameOfFull(StateType type) {
    const StateTypeInfo* info = Find(type);
    return info != nullptr ? info->fullName : std::string(type.name());
}

void ZQStatesContainerManagerSetup::OnStateRegistered(const StateTypeInfo& info) {
    if (!info.bindTransient) {
        throw Platform::InvalidOperationException(
            info.fullName +
            " cannot be made by the container: it needs a constructor taking "
            "the container.");
    }
    info.bindTransient(container_);
}

ZQState* ZQStatesContainerInstantiator::Instantiate(StateType stateType) {
    const StateTypeInfo* info = StateTypes::Find(stateType);
    if (info == nullptr) return nullptr;
    void* raw = container_.TryResolveUntyped(stateType);
    // The pointer addresses the state as its own type, and upcast shifts it where the ZQState base
    // lies at another offset.
    return raw != nullptr ? info->upcast(raw) : nullptr;
}

}  // namespace Orvex::StatesManager
