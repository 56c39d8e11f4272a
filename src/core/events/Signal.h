#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Orvex::Core {

// One target of a Signal: a scene node and the name of the message to send it.
struct SignalTarget {
    Platform::Handle<Platform::GameObject> targetNode;
    std::string method;
};

// A configured list of scene-node message targets fired by name. Main thread
// only (it sends engine messages). The signal holds weak handles: a target
// whose node was destroyed is skipped.
class Signal {
public:
    // A signal with no targets whose argType is the type's full name (none for
    // a null type).
    [[nodiscard]] static Signal Create(const std::type_info* type);
    template <class T>
    [[nodiscard]] static Signal Create() {
        return Create(&typeid(T));
    }
    [[nodiscard]] static Signal CreateVoid() { return Create(nullptr); }

    // Adds a target at the end of the list.
    void AddTarget(Platform::GameObject* node, std::string method);
    // Marks the target at `index` for removal; it leaves the list at the next Invoke.
    void RemoveTargetAt(std::int32_t index) { indicesToRemove.push_back(index); }

    // Drops the targets marked for removal, then sends each remaining target's
    // message, in list order, to every component of its node that has it (a
    // node without a receiver is no error). Targets whose node is gone are
    // skipped. Targets added by a receiver are first called by the next Invoke.
    void Invoke();

    // The configured data.
    std::vector<SignalTarget> targets;
    std::optional<std::string> argType;  // full type name of the argument; none for a signal without one
    std::vector<std::int32_t> indicesToRemove;
};

}  // namespace Orvex::Core
