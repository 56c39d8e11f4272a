/*
 * Ties each object to its shared life block: the constructor stores the object's address there and
 * the destructor clears it, so that handles read null. Destruction requests, enable changes and
 * coroutines go to the current engine.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"

namespace Platform {

namespace {
std::atomic<std::uint64_t> nextInstanceId{0};
}  // namespace

// The counter is incremented before use, so the first object gets id 1 and none starts with 0.
Object::Object(std::string name)
    : life_(std::make_shared<ObjectLife>()), name_(std::move(name)), instanceId_(++nextInstanceId) {
    life_->object.store(this, std::memory_order_release);
}

Object::~Object() { life_->object.store(nullptr, std::memory_order_release); }

void Object::Destroy(Object* object) {
    if (object == nullptr) return;
    Engine::Current().Destroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    Engine::Current().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) return;
    Engine::Current().DontDestroyOnLoad(object);
}

Component::~Component() = default;
Asset::~Asset() = default;
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> result;
    result.reserve(roots_.size());
    for (const auto& root : roots_) {
        // A destroyed root may still sit in roots_, so it is filtered out here.
        if (root->IsAlive()) result.push_back(root.get());
    }
    return result;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, so EnableChanged already finds the new state.
    enabled_ = enabled;
    if (IsAlive()) Engine::Current().EnableChanged(*this);
}

Coroutine Component::StartCoroutine(Enumerator body) {
    return Engine::Current().StartCoroutine(*this, std::move(body));
}

void Component::StopCoroutine(const Coroutine& coroutine) { Engine::Current().StopCoroutine(coroutine); }

void Component::StopAllCoroutines() { Engine::Current().StopAllCoroutines(*this); }

}  // namespace Platform
