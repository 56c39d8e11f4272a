#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Platform {

// Marks a node tree made from an object template and remembers how to make
// it again. Prefab adds it to the root of every template object and copy;
// nothing else needs to touch it.
class PrefabOrigin final : public Component {
public:
    // Makes a whole tree under `parent` and gives its root.
    using Maker = std::function<GameObject*(GameObject* parent)>;

    PrefabOrigin(std::string key, std::shared_ptr<const Maker> maker)
        : key_(std::move(key)), maker_(std::move(maker)) {}

    // The key the template was stored under.
    [[nodiscard]] const std::string& Key() const noexcept { return key_; }
    [[nodiscard]] const std::shared_ptr<const Maker>& GetMaker() const noexcept { return maker_; }

private:
    std::string key_;
    std::shared_ptr<const Maker> maker_;
};

// Object templates ("prefabs"): a node tree from which copies are made. C++
// cannot copy arbitrary components, so a template is a function that builds
// the tree; a copy is made by building it again. Two kinds of function:
// - a Builder fills a root node made for it (its components, their
//   settings, its children); Register stores one under a key;
// - a NodeBuilder makes its own root under the parent it is given, as the
//   object templates of the asset-addressing system do (MakeTemplate).
//
// A template object exists (its components can be read) but never runs: it
// waits under an inactive holder node in the persistent scene. Builders run on
// the main thread under an inactive parent, so no component hook runs until
// the whole tree is built; a Builder makes children with CreateChild, which
// attaches them before any component is added.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    using NodeBuilder = PrefabOrigin::Maker;

    Prefab() = delete;

    // Process-wide, like scene builders; registering a key again replaces it.
    static void Register(const std::string& key, Builder builder);
    static void Unregister(const std::string& key);
    [[nodiscard]] static bool IsRegistered(const std::string& key);

    // A template object of the Builder registered under `key`, its root named
    // `key` unless the builder renames it; null when no template has that
    // key. The caller owns the tree and destroys it when done with it.
    [[nodiscard]] static GameObject* LoadTemplate(const std::string& key);
    // A template object made by `builder`, remembered under `key`. Throws
    // InvalidOperationException when the builder makes no node.
    [[nodiscard]] static GameObject* MakeTemplate(const std::string& key, NodeBuilder builder);

    // A copy of `original` (a template object or any copy of one), built
    // again, named like `original`, attached under `parent` (null: a root node
    // of the active scene) and as active as `original` itself; the copy's
    // hooks (Awake, OnEnable) run once the whole tree is built. Throws
    // ArgumentException "The Object you want to instantiate is null." for a
    // null original and InvalidOperationException for a node not made from a
    // template. A builder that throws leaves no copy behind.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // A new tree made by `builder`, attached as Instantiate attaches a copy:
    // built under an inactive staging node, then moved under `parent` (null:
    // a root node of the active scene) keeping the local placement the
    // builder gave its root, its hooks run once the whole tree is built. The
    // root is remembered under `key`, so copies of it can be made. Throws
    // InvalidOperationException when the builder makes no node.
    static GameObject* Build(const std::string& key, NodeBuilder builder, GameObject* parent);

    // A new active child node of `parent`, for builders.
    static GameObject* CreateChild(GameObject& parent, std::string name);
};

}  // namespace Platform
