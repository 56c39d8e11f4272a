#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Platform {

// Marks a node tree made from an object template and remembers how to make
// it again. Prefab adds it to the root of every template and copy; nothing
// else needs to touch it.
class PrefabOrigin final : public Component {
public:
    using Builder = std::function<void(GameObject& root)>;

    PrefabOrigin(std::string key, std::shared_ptr<const Builder> builder)
        : key_(std::move(key)), builder_(std::move(builder)) {}

    // The key the template was registered under.
    [[nodiscard]] const std::string& Key() const noexcept { return key_; }
    [[nodiscard]] const std::shared_ptr<const Builder>& GetBuilder() const noexcept { return builder_; }

private:
    std::string key_;
    std::shared_ptr<const Builder> builder_;
};

// Object templates ("prefabs"): a node tree stored under a key, from which
// copies are made. C++ cannot copy arbitrary components, so a template is a
// registered builder function that fills a root node (its components, their
// settings and its children); a copy is made by running that builder again.
//
// Builders run on the main thread with the root node inactive, so no
// component hook runs until the whole tree is built. Make children with
// CreateChild, which attaches them before any component is added.
class Prefab {
public:
    using Builder = PrefabOrigin::Builder;

    Prefab() = delete;

    // Process-wide, like scene builders; registering a key again replaces it.
    static void Register(const std::string& key, Builder builder);
    static void Unregister(const std::string& key);
    [[nodiscard]] static bool IsRegistered(const std::string& key);

    // Builds the template stored under `key` as a template object: a tree
    // that exists (its components can be read) but never runs, kept under an
    // inactive holder node in the persistent scene. Its root is named `key`
    // unless the builder renames it. Null when no template has that key. The
    // caller owns the tree and destroys it when done with it. Main thread only.
    [[nodiscard]] static GameObject* LoadTemplate(const std::string& key);

    // A copy of `original` (a template object or any copy of one), made by
    // its builder, named like `original`, attached under `parent` (null: a
    // root node of the active scene) and as active as `original` itself; the
    // copy's hooks (Awake, OnEnable) run once the whole tree is built.
    // Throws ArgumentException "The Object you want to instantiate is null."
    // for a null original and InvalidOperationException for a node not made
    // from a template. A builder that throws leaves no copy behind.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

    // A new active child node of `parent`, for builders.
    static GameObject* CreateChild(GameObject& parent, std::string name);
};

}  // namespace Platform
