#pragma once

#include <map>
#include <memory>
#include <string>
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

// A headless animation state machine of one layer: named states, each with
// its behaviours, and one current state. Nothing is animated; Play moves from
// state to state and tells the behaviours. Main thread only.
class Animator final : public Component {
public:
    // Adds (or replaces) a state and its behaviours.
    void AddState(const std::string& name,
                  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours = {});
    // Leaves the current state (its behaviours' OnStateExit, in order), then
    // enters `name` (OnStateEnter, in order); entering the current state again
    // leaves and re-enters it. An unknown state logs an error and changes
    // nothing. A behaviour that throws is logged; the others still run.
    void Play(const std::string& name);
    // Leaves the current state without entering another.
    void Exit();
    [[nodiscard]] const std::string* CurrentState() const noexcept {
        return current_.empty() ? nullptr : &current_;
    }

    // Boolean parameters by name; an unset one reads false.
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

    // The animation controller the animator runs, by name (empty: none).
    [[nodiscard]] const std::string& RuntimeAnimatorController() const noexcept { return controller_; }
    void SetRuntimeAnimatorController(std::string controller) { controller_ = std::move(controller); }
    // Binds the animator again to the nodes now under it (after nodes were
    // added or removed); counted, since nothing is animated.
    void Rebind() noexcept { ++rebinds_; }
    [[nodiscard]] int RebindCount() const noexcept { return rebinds_; }
    // Evaluates the animation by `deltaSeconds` (0: poses the current
    // frame); counted, with the last step kept.
    void Update(float deltaSeconds) noexcept {
        ++updates_;
        lastUpdateSeconds_ = deltaSeconds;
    }
    [[nodiscard]] int UpdateCount() const noexcept { return updates_; }
    [[nodiscard]] float LastUpdateSeconds() const noexcept { return lastUpdateSeconds_; }

protected:
    using Component::Update;

private:
    std::map<std::string, std::vector<std::shared_ptr<StateMachineBehaviour>>> states_;
    std::string controller_;
    int rebinds_ = 0;
    int updates_ = 0;
    float lastUpdateSeconds_ = 0;
    std::string current_;
    std::map<std::string, bool> bools_;
};

}  // namespace Platform
