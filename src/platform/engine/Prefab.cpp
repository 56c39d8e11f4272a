#include "platform/engine/Prefab.h"

#include <map>
#include <mutex>

#include "platform/engine/Object.h"
#include "platform/util/Exceptions.h"

namespace Platform {

namespace {

struct PrefabRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Prefab::Builder>> builders;
};

PrefabRegistry& Registry() {
    static PrefabRegistry registry;
    return registry;
}

std::shared_ptr<const Prefab::Builder> FindBuilder(const std::string& key) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.builders.find(key);
    return it == registry.builders.end() ? nullptr : it->second;
}

// The inactive node under which template objects wait. One per engine: the
// handle reads null once the engine that owned the node has gone.
GameObject& TemplateHolder() {
    static Handle<GameObject> holder;
    if (GameObject* existing = holder.Get()) return *existing;
    GameObject* node = GameObject::Create("ObjectTemplates");
    node->SetActive(false);
    Object::DontDestroyOnLoad(node);
    holder = Handle<GameObject>(node);
    return *node;
}

// Makes an inactive root under `parent`, marks it and runs the builder.
GameObject* Build(const std::string& name, const std::string& key, const std::shared_ptr<const Prefab::Builder>& builder,
                  GameObject* parent) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    if (parent != nullptr) root->SetParent(parent);
    root->AddComponent<PrefabOrigin>(key, builder);
    try {
        (*builder)(*root);
    } catch (...) {
        Object::Destroy(root);
        throw;
    }
    return root;
}

}  // namespace

void Prefab::Register(const std::string& key, Builder builder) {
    if (!builder) throw ArgumentNullException("builder");
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.builders[key] = std::make_shared<const Builder>(std::move(builder));
}

void Prefab::Unregister(const std::string& key) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.builders.erase(key);
}

bool Prefab::IsRegistered(const std::string& key) { return FindBuilder(key) != nullptr; }

GameObject* Prefab::LoadTemplate(const std::string& key) {
    auto builder = FindBuilder(key);
    if (builder == nullptr) return nullptr;
    // The root stays active itself, so that copies come out active; the
    // holder keeps the template from ever running.
    GameObject* root = Build(key, key, builder, &TemplateHolder());
    root->SetActive(true);
    return root;
}

GameObject* Prefab::Instantiate(const GameObject* original, GameObject* parent) {
    if (original == nullptr || !original->IsAlive()) {
        throw ArgumentException("The Object you want to instantiate is null.");
    }
    auto* origin = original->GetComponent<PrefabOrigin>();
    if (origin == nullptr) {
        throw InvalidOperationException("'" + original->Name() + "' was not made from an object template.");
    }
    GameObject* copy = Build(original->Name(), origin->Key(), origin->GetBuilder(), parent);
    copy->SetActive(original->ActiveSelf());
    return copy;
}

GameObject* Prefab::CreateChild(GameObject& parent, std::string name) {
    GameObject* child = GameObject::Create(std::move(name));
    child->SetParent(&parent);
    return child;
}

}  // namespace Platform
