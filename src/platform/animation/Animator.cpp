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
    states_[name] = std::move(behaviours);
}

void Animator::Play(const std::string& name) {
    auto next = states_.find(name);
    if (next == states_.end()) {
        Log::Error("Animator.Play: State could not be found: " + name);
        return;
    }
    Exit();
    current_ = name;
    AnimatorStateInfo info{name};
    // A copy: a behaviour may change the states while being told.
    auto behaviours = next->second;
    Tell(behaviours, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, 0); });
}

void Animator::Exit() {
    if (current_.empty()) return;
    AnimatorStateInfo info{current_};
    current_.clear();
    auto it = states_.find(info.name);
    if (it == states_.end()) return;
    auto behaviours = it->second;
    Tell(behaviours, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, 0); });
}

}  // namespace Platform
