/*
 * Runs a state machine whose current state has a clock that fires timed events and makes
 * transitions due. Play, ForceState and transitions all enter a state through PlayState, which
 * leaves the old state through Exit first. Update passes frame time to Advance, which sends due
 * events and then looks at transitions. States and triggers are matched by name hash, where 0
 * stands for no current state, any source state or no trigger. Layers above the base record a
 * state and a time without running any of this.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <exception>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Platform {

namespace {

// Skips null entries and logs a std::exception, so one failing behaviour does not keep the others
// from being told.
template <class Call>
void Tell(const std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours, Call call) {
    for (const auto& behaviour : behaviours) {
        if (behaviour == nullptr) continue;
        try {
            call(*behaviour);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

}  // namespace

void Animator::AddState(const std::string& name,
                        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours) {
    // Adding a name again replaces the earlier state and its behaviours.
    states_[StringToHash(name)] = State{name, std::move(behaviours)};
}

// Transitions call PlayState rather than Play, so a chain of them runs in one loop instead of
// recursing.
void Animator::Play(const std::string& name) {
    PlayState(name);
    TakeDueTransitions();
}

void Animator::Play(int stateHash) {
    PlayState(stateHash);
    TakeDueTransitions();
}

void Animator::PlayState(const std::string& name) {
    if (states_.empty()) {
        // The controller's states are content the code does not see.
        Exit();
        currentName_ = name;
        currentHash_ = StringToHash(name);
        played_.push_back(currentHash_);
        return;
    }
    // An unknown name leaves the current state and its clock untouched.
    if (states_.find(StringToHash(name)) == states_.end()) {
        Log::Error("Animator.Play: State could not be found: " + name);
        return;
    }
    Enter(StringToHash(name), name);
}

void Animator::PlayState(int stateHash) {
    auto state = states_.find(stateHash);
    if (state != states_.end()) {
        Enter(stateHash, state->second.name);
        return;
    }
    if (!states_.empty()) {
        Log::Error("Animator.Play: State could not be found: " + std::to_string(stateHash));
        return;
    }
    Exit();
    currentHash_ = stateHash;
    played_.push_back(stateHash);
}

void Animator::Enter(int hash, const std::string& name) {
    Exit();
    currentName_ = name;
    currentHash_ = hash;
    played_.push_back(hash);
    AnimatorStateInfo info{name};
    // A copy: a behaviour may change the states while being told.
    auto behaviours = states_[hash].behaviours;
    Tell(behaviours, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, 0); });
}

void Animator::Exit() {
    stateSeconds_ = 0;
    firedEvents_ = 0;
    // Counts each change of state, including re-entry of the same one, which comparing hashes
    // would miss. Advance relies on it.
    ++entries_;
    const int hash = currentHash_;
    // The state is cleared before the behaviours are told, so a behaviour that plays another state
    // does not cause a second exit from this one.
    currentHash_ = 0;
    if (currentName_.empty()) return;
    AnimatorStateInfo info{currentName_};
    currentName_.clear();
    auto it = states_.find(hash);
    if (it == states_.end()) return;
    auto behaviours = it->second.behaviours;
    Tell(behaviours, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, 0); });
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& trigger,
                             float afterSeconds) {
    transitions_.push_back(Transition{from.empty() ? 0 : StringToHash(from), to,
                                      trigger.empty() ? 0 : StringToHash(trigger), afterSeconds});
}

void Animator::AddEvent(const std::string& state, float atSeconds, std::string method,
                        MessageArgument argument) {
    auto& list = events_[StringToHash(state)];
    // Keeps the list sorted by time, as the firedEvents_ index requires. Events with equal times
    // stay in the order they were added.
    auto at = std::upper_bound(list.begin(), list.end(), atSeconds,
                               [](float seconds, const Event& event) { return seconds < event.atSeconds; });
    list.insert(at, Event{atSeconds, std::move(method), std::move(argument)});
}

void Animator::ForceState(const std::string& name, float seconds) {
    PlayState(name);
    // The play may have been refused, or a behaviour may have moved on to another state; the given
    // time belongs to neither.
    if (currentHash_ != StringToHash(name)) return;
    stateSeconds_ = seconds;
    auto list = events_.find(currentHash_);
    if (list != events_.end()) {
        // Events before the forced time are skipped, but one exactly at it is still to come: with
        // events at 0.2, 0.5 and 0.8 and a time of 0.5, the next Advance sends the second.
        while (firedEvents_ < list->second.size() && list->second[firedEvents_].atSeconds < seconds)
            ++firedEvents_;
    }
    TakeDueTransitions();
}

void Animator::Update() {
    // Most animators have no state clock to run: the clock is not read for them.
    if (!RunsStateClock()) return;
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// While there are no transitions or events the clock stands still, so time spent before the first
// one is added does not count.
bool Animator::RunsStateClock() const noexcept {
    return currentHash_ != 0 && !(transitions_.empty() && events_.empty());
}

void Animator::Advance(float deltaSeconds) {
    if (!RunsStateClock()) return;
    stateSeconds_ += deltaSeconds;
    const std::uint64_t entry = entries_;
    // By index and state id: a method may play another state or add events.
    for (;;) {
        auto list = events_.find(currentHash_);
        if (list == events_.end() || firedEvents_ >= list->second.size()) break;
        const Event& next = list->second[firedEvents_];
        if (next.atSeconds > stateSeconds_) break;
        // Advanced before the message goes out, so a nested call does not send the same event
        // again.
        ++firedEvents_;
        // Copied because the method may add events, which can reallocate the list that next points
        // into.
        const std::string method = next.method;
        const MessageArgument argument = next.argument;
        GetGameObject()->SendMessage(method, argument);
        if (entries_ != entry) return;  // the method changed the state
    }
    TakeDueTransitions();
}

void Animator::TakeDueTransitions() {
    // A chain of transitions that are all due at once ends here; a longer
    // one is a loop of the controller's content.
    constexpr int MaxChain = 16;
    for (int step = 0; step < MaxChain; ++step) {
        if (currentHash_ == 0) return;
        const Transition* due = nullptr;
        // The first due transition in the order added wins.
        for (const Transition& transition : transitions_) {
            if (transition.from != 0 && transition.from != currentHash_) continue;
            // A transition from any state does not re-enter its own target; otherwise it would
            // stay due and loop.
            if (transition.from == 0 && StringToHash(transition.to) == currentHash_) continue;
            if (transition.trigger != 0 && !IsTriggerSet(transition.trigger)) continue;
            if (stateSeconds_ < transition.afterSeconds) continue;
            due = &transition;
            break;
        }
        if (due == nullptr) return;
        // Consumed before the new state is entered, so one trigger drives one transition and a
        // behaviour can set it again on entry.
        if (due->trigger != 0) ResetTrigger(due->trigger);
        // Copied because behaviours told during the play may add transitions and move the vector's
        // storage.
        const std::string to = due->to;
        const int before = currentHash_;
        PlayState(to);
        if (currentHash_ == before && StringToHash(to) != before) return;  // an unknown state: logged by Play
    }
    Log::Error("Animator: more than 16 transitions due at once; the controller loops");
}

int Animator::AddLayer(const std::string& name) {
    const int existing = GetLayerIndex(name);
    if (existing >= 0) return existing;
    layers_.push_back(Layer{name});
    // Index 0 is the base layer, so the first added layer sits at layers_[0] and has index 1. An
    // existing name returns its present index.
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(const std::string& name) const {
    if (name == BaseLayerName) return 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i) + 1;
    }
    return -1;
}

const Animator::Layer* Animator::FindLayer(int layerIndex) const {
    if (layerIndex < 1 || layerIndex > static_cast<int>(layers_.size())) return nullptr;
    return &layers_[static_cast<std::size_t>(layerIndex - 1)];
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex == 0) {
        baseLayerWeight_ = weight;
        return;
    }
    if (FindLayer(layerIndex) == nullptr) throw ArgumentOutOfRangeException("layerIndex");
    layers_[static_cast<std::size_t>(layerIndex - 1)].weight = weight;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex == 0) return baseLayerWeight_;
    const Layer* layer = FindLayer(layerIndex);
    if (layer == nullptr) throw ArgumentOutOfRangeException("layerIndex");
    return layer->weight;
}

void Animator::Play(const std::string& name, int layerIndex, float normalizedTime) {
    if (layerIndex == 0) {
        Play(name);
        // Just recorded: the state clock that drives events and transitions starts from 0 whatever
        // the normalized time.
        baseNormalizedTime_ = normalizedTime;
        return;
    }
    Play(StringToHash(name), layerIndex, normalizedTime);
}

void Animator::Play(int stateHash, int layerIndex, float normalizedTime) {
    if (layerIndex == 0) {
        Play(stateHash);
        baseNormalizedTime_ = normalizedTime;
        return;
    }
    // Unlike the base layer, an upper layer accepts a hash without checking it against the known
    // states, and tells no behaviours.
    if (FindLayer(layerIndex) == nullptr) throw ArgumentOutOfRangeException("layerIndex");
    Layer& layer = layers_[static_cast<std::size_t>(layerIndex - 1)];
    layer.stateHash = stateHash;
    layer.normalizedTime = normalizedTime;
}

// An unknown layer reads as 0, the same as no state, whereas the weight calls throw.
int Animator::CurrentStateHash(int layerIndex) const {
    if (layerIndex == 0) return currentHash_;
    const Layer* layer = FindLayer(layerIndex);
    return layer == nullptr ? 0 : layer->stateHash;
}

float Animator::CurrentNormalizedTime(int layerIndex) const {
    if (layerIndex == 0) return baseNormalizedTime_;
    const Layer* layer = FindLayer(layerIndex);
    return layer == nullptr ? 0.0f : layer->normalizedTime;
}

// A playing state with no recorded count is taken to have one clip; no state or an unknown layer
// gives 0.
int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) const {
    const int hash = CurrentStateHash(layerIndex);
    if (hash == 0) return 0;
    auto it = clipCounts_.find(hash);
    return it == clipCounts_.end() ? 1 : it->second;
}

}  // namespace Platform
