#include "platform/engine/Prefab.h"

#include <map>
#include <mutex>

#include "platform/engine/Object.h"
#include "platform/util/Exceptions.h"

namespace Platform {

namespace {

struct PrefabRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Prefab::NodeBuilder>> makers;
};

PrefabRegistry& PrefabRegistryInstance() {
    static PrefabRegistry registry;
    return registry;
}

std::shared_ptr<const Prefab::NodeBuilder> FindMaker(const std::string& key) {
    auto& registry = PrefabRegistryInstance();
    std::lock_guard lock(registry.mutex);
    auto it = registry.makers.find(key);
    return it == registry.makers.end() ? nullptr : it->second;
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

// Runs `maker` under a fresh inactive node of the active scene, so nothing of
// the tree runs while it is built, and marks the root it made. A failing
// maker takes the staging node, and whatever it had built, with it.
GameObject* BuildStaged(const std::string& key, const std::shared_ptr<const Prefab::NodeBuilder>& maker,
                        GameObject*& staging) {
    staging = GameObject::Create("PrefabStaging");
    staging->SetActive(false);
    try {
        GameObject* root = (*maker)(staging);
        if (root == nullptr)
            throw InvalidOperationException("The object template '" + key + "' built no node.");
        if (root->Parent() != staging) root->SetParent(staging);
        root->AddComponent<PrefabOrigin>(key, maker);
        return root;
    } catch (...) {
        Object::DestroyImmediate(staging);
        throw;
    }
}

// A tree made by `maker` under an inactive staging node, then moved under
// `parent` (null: a root node of the active scene).
GameObject* BuildUnder(const std::string& key, const std::shared_ptr<const Prefab::NodeBuilder>& maker,
                       GameObject* parent) {
    GameObject* staging = nullptr;
    GameObject* root = BuildStaged(key, maker, staging);
    root->SetParent(parent);
    Object::DestroyImmediate(staging);
    return root;
}

GameObject* BuildTemplate(const std::string& key, const std::shared_ptr<const Prefab::NodeBuilder>& maker) {
    return BuildUnder(key, maker, &TemplateHolder());
}

}  // namespace

void Prefab::Register(const std::string& key, Builder builder) {
    if (!builder) throw ArgumentNullException("builder");
    auto fill = std::make_shared<const Builder>(std::move(builder));
    auto maker = std::make_shared<const NodeBuilder>([key, fill](GameObject* parent) {
        GameObject* root = GameObject::Create(key);
        root->SetParent(parent);
        (*fill)(*root);
        return root;
    });
    auto& registry = PrefabRegistryInstance();
    std::lock_guard lock(registry.mutex);
    registry.makers[key] = std::move(maker);
}

void Prefab::Unregister(const std::string& key) {
    auto& registry = PrefabRegistryInstance();
    std::lock_guard lock(registry.mutex);
    registry.makers.erase(key);
}

bool Prefab::IsRegistered(const std::string& key) { return FindMaker(key) != nullptr; }

GameObject* Prefab::LoadTemplate(const std::string& key) {
    auto maker = FindMaker(key);
    if (maker == nullptr) return nullptr;
    return BuildTemplate(key, maker);
}

GameObject* Prefab::MakeTemplate(const std::string& key, NodeBuilder builder) {
    if (!builder) throw ArgumentNullException("builder");
    return BuildTemplate(key, std::make_shared<const NodeBuilder>(std::move(builder)));
}

GameObject* Prefab::Instantiate(const GameObject* original, GameObject* parent) {
    if (original == nullptr || !original->IsAlive()) {
        throw ArgumentException("The Object you want to instantiate is null.");
    }
    auto* origin = original->GetComponent<PrefabOrigin>();
    if (origin == nullptr) {
        throw InvalidOperationException("'" + original->Name() + "' was not made from an object template.");
    }
    GameObject* staging = nullptr;
    GameObject* copy = BuildStaged(origin->Key(), origin->GetMaker(), staging);
    copy->SetName(original->Name());
    copy->SetActive(original->ActiveSelf());
    copy->SetParent(parent);
    Object::DestroyImmediate(staging);
    return copy;
}

GameObject* Prefab::Build(const std::string& key, NodeBuilder builder, GameObject* parent) {
    if (!builder) throw ArgumentNullException("builder");
    return BuildUnder(key, std::make_shared<const NodeBuilder>(std::move(builder)), parent);
}

GameObject* Prefab::CreateChild(GameObject& parent, std::string name) {
    GameObject* child = GameObject::Create(std::move(name));
    child->SetParent(&parent);
    return child;
}

}  // namespace Platform
