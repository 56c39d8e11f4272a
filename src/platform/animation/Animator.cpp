#include "platform/animation/Animator.h"

#include <exception>

#include "platform/log/Log.h"

namespace Platform {

namespace {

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
    states_[StringToHash(name)] = State{name, std::move(behaviours)};
}

void Animator::Play(const std::string& name) {
    if (states_.find(StringToHash(name)) == states_.end()) {
        Log::Error("Animator.Play: State could not be found: " + name);
        return;
    }
    Enter(StringToHash(name), name);
}

void Animator::Play(int stateHash) {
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
    const int hash = currentHash_;
    currentHash_ = 0;
    if (currentName_.empty()) return;
    AnimatorStateInfo info{currentName_};
    currentName_.clear();
    auto it = states_.find(hash);
    if (it == states_.end()) return;
    auto behaviours = it->second.behaviours;
    Tell(behaviours, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, 0); });
}

}  // namespace Platform
