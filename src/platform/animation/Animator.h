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

// A headless animation state machine of one layer. Nothing is animated: the
// animator keeps its controller's name, the states code has played, its
// parameters and which triggers are set, so that code and tests can read
// what the animation would do.
//
// States and parameters are named by text or by their hashed ids
// (StringToHash); both spellings reach the same entry. States added with
// AddState carry behaviours that Play tells; an animator without added states
// accepts any state (the controller is content the code does not see).
//
// The controller's content may add transitions and animation events to the
// base layer. The current state's clock runs on the engine clock (scaled, or
// unscaled with unscaledTime) in the animator's update once per frame, or by
// Update(seconds); it restarts at every entry. A transition leaves its state
// (or any state) for another once its trigger is set (or without trigger)
// and the state has played its time (0: at once); a transition taken
// consumes its trigger. A trigger transition without time is taken within
// SetTrigger; every due transition also after each entry and clock step, the
// first added first. An animation event sends its method by name to the
// animator's node (GameObject::SendMessage) when the state's clock reaches
// its time, once per entry. Without transitions and events the animator
// changes state only when told. Main thread only.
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
    // The behaviours of the added states that are a T (by state id, then in
    // the order they were attached), so that code and tests can reach the
    // behaviours a layout's animator carries.
    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> GetBehaviours() const {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& [hash, state] : states_) {
            for (const auto& behaviour : state.behaviours) {
                if (auto typed = std::dynamic_pointer_cast<T>(behaviour)) result.push_back(std::move(typed));
            }
        }
        return result;
    }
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
    void SetBool(int id, bool value) { Parameter(id).boolValue = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    [[nodiscard]] bool GetBool(int id) const {
        const Param* param = FindParameter(id);
        return param != nullptr && param->boolValue;
    }

    // Float and integer parameters; an unset one reads 0.
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value) {
        Param& param = Parameter(id);
        param.floatValue = value;
        ++param.floatWrites;
    }
    [[nodiscard]] float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    [[nodiscard]] float GetFloat(int id) const {
        const Param* param = FindParameter(id);
        return param == nullptr ? 0.0f : param->floatValue;
    }
    // How often the float was written since creation.
    [[nodiscard]] int FloatWriteCount(int id) const {
        const Param* param = FindParameter(id);
        return param == nullptr ? 0 : param->floatWrites;
    }
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value) { Parameter(id).intValue = value; }
    [[nodiscard]] int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    [[nodiscard]] int GetInteger(int id) const {
        const Param* param = FindParameter(id);
        return param == nullptr ? 0 : param->intValue;
    }

    // Layers. Layer 0 ("Base Layer", weight 1) always exists and is the state
    // machine above; further layers are added by the controller's content
    // (AddLayer) with weight 0. Each layer has its current state, played at a
    // normalised time (0 to 1 of its clip).
    static constexpr const char* BaseLayerName = "Base Layer";
    // Adds a layer and returns its index; an existing name returns its index.
    int AddLayer(const std::string& name);
    [[nodiscard]] int LayerCount() const noexcept { return static_cast<int>(layers_.size()) + 1; }
    // The index of the named layer; -1 when there is none.
    [[nodiscard]] int GetLayerIndex(const std::string& name) const;
    // Outside the layers: Platform::ArgumentOutOfRangeException.
    void SetLayerWeight(int layerIndex, float weight);
    [[nodiscard]] float GetLayerWeight(int layerIndex) const;
    // Plays a state on a layer from a normalised time. Layer 0 goes through
    // Play (its behaviours are told); the others only record the state.
    void Play(const std::string& name, int layerIndex, float normalizedTime);
    void Play(int stateHash, int layerIndex, float normalizedTime);
    // The layer's current state id (0: none) and the normalised time it was played from.
    [[nodiscard]] int CurrentStateHash(int layerIndex) const;
    [[nodiscard]] float CurrentNormalizedTime(int layerIndex) const;
    // How many animation clips a state plays (content: a blend tree plays
    // several); a state not told reads 1.
    void SetStateClipCount(const std::string& name, int clipCount) {
        clipCounts_[StringToHash(name)] = clipCount;
    }
    // The clip count of the layer's current state; 0 when the layer has none.
    [[nodiscard]] int GetCurrentAnimatorClipInfoCount(int layerIndex) const;

    // Trigger parameters: set until reset or consumed by a transition.
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id) {
        Param& param = Parameter(id);
        param.triggerSet = true;
        ++param.triggerCount;
        TakeDueTransitions();
    }
    void ResetTrigger(int id) {
        if (Param* param = FindParameter(id)) param->triggerSet = false;
    }
    [[nodiscard]] bool IsTriggerSet(int id) const {
        const Param* param = FindParameter(id);
        return param != nullptr && param->triggerSet;
    }
    // How often the trigger was set since creation or the last Rebind.
    [[nodiscard]] int TriggerCount(int id) const {
        const Param* param = FindParameter(id);
        return param == nullptr ? 0 : param->triggerCount;
    }

    // Binds the animator again to the nodes now under it (after nodes were
    // added or removed); counted, since nothing is animated.
    void Rebind() noexcept { ++rebindCount_; }
    [[nodiscard]] int RebindCount() const noexcept { return rebindCount_; }
    // Evaluates the animation by `deltaSeconds` (0: poses the current frame
    // within the call): the state's clock, its events and transitions;
    // counted, with the last step kept.
    void Update(float deltaSeconds) {
        ++updateCount_;
        lastUpdateSeconds_ = deltaSeconds;
        Advance(deltaSeconds);
    }

    // The state clock runs on unscaled engine time (false: scaled).
    bool unscaledTime = false;
    // A transition from `from` (empty: from any other state) to `to` once
    // `trigger` is set (empty: without trigger) and the state has played
    // `afterSeconds`.
    void AddTransition(const std::string& from, const std::string& to, const std::string& trigger,
                       float afterSeconds = 0);
    // An event: `method` (with `argument`) sent to the node when `state` has
    // played `atSeconds`.
    void AddEvent(const std::string& state, float atSeconds, std::string method,
                  MessageArgument argument = {});
    // For tests: enters `name` as Play does and sets its clock to `seconds`
    // (events before that are skipped), then takes the transitions due.
    void ForceState(const std::string& name, float seconds = 0);
    // Seconds the current state has played since its entry.
    [[nodiscard]] float StateSeconds() const noexcept { return stateSeconds_; }
    [[nodiscard]] int UpdateCount() const noexcept { return updateCount_; }
    [[nodiscard]] float LastUpdateSeconds() const noexcept { return lastUpdateSeconds_; }

protected:
    void Update() override;

private:
    void Enter(int hash, const std::string& name);
    // Play without taking the transitions due afterwards.
    void PlayState(const std::string& name);
    void PlayState(int stateHash);
    void Advance(float deltaSeconds);
    // Whether a clock step can do anything: a current state, and transitions or events.
    [[nodiscard]] bool RunsStateClock() const noexcept;
    void TakeDueTransitions();

    struct Transition {
        int from = 0;  // 0: any state
        std::string to;
        int trigger = 0;  // 0: none
        float afterSeconds = 0;
    };
    struct Event {
        float atSeconds = 0;
        std::string method;
        MessageArgument argument;
    };
    std::vector<Transition> transitions_;
    std::map<int, std::vector<Event>> events_;  // by state, in time order
    float stateSeconds_ = 0;
    std::size_t firedEvents_ = 0;  // of the current state's events, this entry
    std::uint64_t entries_ = 0;

    struct State {
        std::string name;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };

    std::string controller_;
    std::map<int, State> states_;
    std::string currentName_;
    int currentHash_ = 0;
    std::vector<int> played_;
    struct Layer {
        std::string name;
        float weight = 0;
        int stateHash = 0;
        float normalizedTime = 0;
    };
    const Layer* FindLayer(int layerIndex) const;

    // Every parameter id set so far, of any kind, in the order first set: an
    // animator has a handful, read and written every frame, so a short list
    // searched from the front beats a tree per kind.
    struct Param {
        int id = 0;
        bool boolValue = false;
        bool triggerSet = false;
        float floatValue = 0;
        int intValue = 0;
        int floatWrites = 0;
        int triggerCount = 0;
    };
    [[nodiscard]] const Param* FindParameter(int id) const noexcept {
        for (const Param& param : params_) {
            if (param.id == id) return &param;
        }
        return nullptr;
    }
    [[nodiscard]] Param* FindParameter(int id) noexcept {
        return const_cast<Param*>(static_cast<const Animator*>(this)->FindParameter(id));
    }
    // The id's entry, added (every value unset) when missing.
    Param& Parameter(int id) {
        if (Param* param = FindParameter(id)) return *param;
        return params_.emplace_back(Param{.id = id});
    }
    std::vector<Param> params_;
    std::vector<Layer> layers_;  // layers 1 and up
    float baseLayerWeight_ = 1;
    float baseNormalizedTime_ = 0;
    std::map<int, int> clipCounts_;
    int rebindCount_ = 0;
    int updateCount_ = 0;
    float lastUpdateSeconds_ = 0;
};

}  // namespace Platform
