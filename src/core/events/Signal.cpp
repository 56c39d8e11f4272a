/*
 * Keeps a list of weakly held message targets and fires them in order, with removals only noted by
 * position until the next Invoke applies them.
 */
#include "core/events/Signal.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/util/TypeName.h"

namespace Orvex::Core {

Signal Signal::Create(const std::type_info* type) {
    Signal signal;
    if (type != nullptr) signal.argType = Platform::DemangledName(*type);
    return signal;
}

void Signal::AddTarget(Platform::GameObject* node, std::string method) {
    targets.push_back(SignalTarget{Platform::Handle<Platform::GameObject>(node), std::move(method)});
}

void Signal::Invoke() {
    if (!indicesToRemove.empty()) {
        // Highest first so that the lower positions stay valid. A position
        // marked twice or past the end removes nothing more.
        std::sort(indicesToRemove.begin(), indicesToRemove.end(), std::greater<>());
        // unique drops only neighbouring duplicates, so it relies on the sort. Marks 0, 2, 2 on
        // three targets become 2, 0 and leave the middle one.
        indicesToRemove.erase(std::unique(indicesToRemove.begin(), indicesToRemove.end()),
                              indicesToRemove.end());
        for (const std::int32_t index : indicesToRemove) {
            if (index >= 0 && static_cast<std::size_t>(index) < targets.size()) {
                targets.erase(targets.begin() + index);
            }
        }
        indicesToRemove.clear();
    }
    // Receivers run from a copy because one that adds a target may reallocate the live vector
    // mid-loop.
    const std::vector<SignalTarget> snapshot = targets;
    for (const SignalTarget& target : snapshot) {
        if (Platform::GameObject* node = target.targetNode.Get()) node->SendMessage(target.method, {}, false);
    }
}

}  // namespace Orvex::Core
