#include "platform/animation/Animator.h"

#include <exception>

#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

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
    if (states_.empty()) {
        // The controller's states are content the code does not see.
        Exit();
        currentName_ = name;
        currentHash_ = StringToHash(name);
        played_.push_back(currentHash_);
        return;
    }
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

int Animator::AddLayer(const std::string& name) {
    const int existing = GetLayerIndex(name);
    if (existing >= 0) return existing;
    layers_.push_back(Layer{name});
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
    if (FindLayer(layerIndex) == nullptr) throw ArgumentOutOfRangeException("layerIndex");
    Layer& layer = layers_[static_cast<std::size_t>(layerIndex - 1)];
    layer.stateHash = stateHash;
    layer.normalizedTime = normalizedTime;
}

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

int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) const {
    const int hash = CurrentStateHash(layerIndex);
    if (hash == 0) return 0;
    auto it = clipCounts_.find(hash);
    return it == clipCounts_.end() ? 1 : it->second;
}

}  // namespace Platform
