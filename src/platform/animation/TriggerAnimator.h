#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

// A headless animation controller driven by trigger parameters, with
// parameters and states named by their hashed ids (StringToHash). Nothing is
// animated and no transition runs by itself: the controller keeps which
// triggers are set and which state was last played, so that code and tests
// can read what the animation would do. What an animation would call at its
// events (a method by name on the node) a test sends with
// GameObject::SendMessage. Main thread only.
class TriggerAnimator final : public Component {
public:
    // The id of a parameter or state name: a fixed 32-bit hash of its text,
    // the same in every run.
    [[nodiscard]] static constexpr int StringToHash(std::string_view name) noexcept {
        // FNV-1a over the bytes of the name.
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    void SetTrigger(int id) { triggers_.insert(id); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    [[nodiscard]] bool IsTriggerSet(int id) const { return triggers_.count(id) != 0; }

    // Shows the state `stateHash` at once, from its start.
    void Play(int stateHash) { played_.push_back(stateHash); }
    // The last state played; 0 before any.
    [[nodiscard]] int CurrentStateHash() const noexcept { return played_.empty() ? 0 : played_.back(); }
    // Every state played, oldest first.
    [[nodiscard]] const std::vector<int>& PlayedStates() const noexcept { return played_; }

private:
    std::set<int> triggers_;
    std::vector<int> played_;
};

}  // namespace Platform
