#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

class Animator;

// What a state behaviour learns of the state it is told about.
struct AnimatorStateInfo {
    std::string name;
};

// A behaviour attached to an animation state, told when the state is entered
// and when it is left. Called on the main thread, from inside Animator::Play.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator;
        (void)stateInfo;
        (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator;
        (void)stateInfo;
        (void)layerIndex;
    }
};

// A headless animation state machine of one layer. Nothing is animated and no
// transition runs by itself: the animator keeps its controller's name, the
// states code has played, its boolean parameters and which triggers are set,
// so that code and tests can read what the animation would do.
//
// States and parameters are named by text or by their hashed ids
// (StringToHash); both spellings reach the same entry. States added with
// AddState carry behaviours that Play tells; an animator without added states
// accepts any state (the controller is content the code does not see). What
// an animation would call at its events (a method by name on the node) a test
// sends with GameObject::SendMessage. Main thread only.
class Animator final : public Component {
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

    // The animation controller the animator runs, by name (empty: none).
    [[nodiscard]] const std::string& RuntimeAnimatorController() const noexcept { return controller_; }
    void SetRuntimeAnimatorController(std::string controller) { controller_ = std::move(controller); }

    // Adds (or replaces) a state and its behaviours.
    void AddState(const std::string& name,
                  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours = {});
    // Leaves the current state (its behaviours' OnStateExit, in order), then
    // enters `name` (OnStateEnter, in order); entering the current state again
    // leaves and re-enters it. A state not added logs an error and changes
    // nothing when the animator has added states. A behaviour that throws is
    // logged; the others still run.
    void Play(const std::string& name);
    // The same by hashed id; an id of no added state is shown as it is when
    // the animator has no added states, and logged as an error otherwise.
    void Play(int stateHash);
    // Leaves the current state without entering another.
    void Exit();
    // The name of the current state when it was played by name or added; null otherwise.
    [[nodiscard]] const std::string* CurrentState() const noexcept {
        return currentName_.empty() ? nullptr : &currentName_;
    }
    // The id of the current state; 0 before any and after Exit or Rebind.
    [[nodiscard]] int CurrentStateHash() const noexcept { return currentHash_; }
    // Every state played, oldest first.
    [[nodiscard]] const std::vector<int>& PlayedStates() const noexcept { return played_; }

    // Boolean parameters; an unset one reads false.
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value) { bools_[id] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    [[nodiscard]] bool GetBool(int id) const {
        auto it = bools_.find(id);
        return it != bools_.end() && it->second;
    }

    // Trigger parameters: set until reset or consumed by a transition (none here).
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id) {
        triggers_.insert(id);
        ++triggerCounts_[id];
    }
    void ResetTrigger(int id) { triggers_.erase(id); }
    [[nodiscard]] bool IsTriggerSet(int id) const { return triggers_.count(id) != 0; }
    // How often the trigger was set since creation or the last Rebind.
    [[nodiscard]] int TriggerCount(int id) const {
        auto it = triggerCounts_.find(id);
        return it == triggerCounts_.end() ? 0 : it->second;
    }

    // Binds the animator again to the nodes now under it (after nodes were
    // added or removed); counted, since nothing is animated.
    void Rebind() noexcept { ++rebindCount_; }
    [[nodiscard]] int RebindCount() const noexcept { return rebindCount_; }
    // Evaluates the animation by `deltaSeconds` (0: poses the current frame
    // within the call); counted, with the last step kept.
    void Update(float deltaSeconds) noexcept {
        ++updateCount_;
        lastUpdateSeconds_ = deltaSeconds;
    }
    [[nodiscard]] int UpdateCount() const noexcept { return updateCount_; }
    [[nodiscard]] float LastUpdateSeconds() const noexcept { return lastUpdateSeconds_; }

protected:
    using Component::Update;

private:
    void Enter(int hash, const std::string& name);

    struct State {
        std::string name;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };

    std::string controller_;
    std::map<int, State> states_;
    std::string currentName_;
    int currentHash_ = 0;
    std::vector<int> played_;
    std::map<int, bool> bools_;
    std::set<int> triggers_;
    std::map<int, int> triggerCounts_;
    int rebindCount_ = 0;
    int updateCount_ = 0;
    float lastUpdateSeconds_ = 0;
};

}  // namespace Platform
