#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/engine/VectorMath.h"

namespace Platform {

class Scene;

// A scene node: a name, an active flag, a parent, children and components.
// The node owns its children and components; its scene owns root nodes.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active root node in the scene being built, else in the
    // active scene. Main thread only.
    static GameObject* Create(std::string name);

    [[nodiscard]] GameObject* Parent() const noexcept { return parent_; }
    // Moves the node under `parent` (null: to the root of the node's scene),
    // keeping its components and children. Refuses to create a cycle.
    void SetParent(GameObject* parent);
    // The same; with `worldPositionStays` the node keeps its world position,
    // rotation and scale (its local placement is recomputed under the new
    // parent), otherwise its local placement.
    void SetParent(GameObject* parent, bool worldPositionStays);
    [[nodiscard]] std::vector<GameObject*> Children() const;
    [[nodiscard]] std::size_t ChildCount() const noexcept { return children_.size(); }
    [[nodiscard]] GameObject* FindChild(std::string_view name) const;
    [[nodiscard]] GameObject* Root() noexcept;
    // Moves the node to the front of its parent's children (drawn first,
    // behind its siblings); nothing for a root node.
    void SetAsFirstSibling();
    // Moves the node to the end of its parent's children (drawn last, above
    // its siblings); nothing for a root node.
    void SetAsLastSibling();

    [[nodiscard]] bool ActiveSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Scene* GetScene() const noexcept { return scene_; }

    // The tag that searches by tag compare ("Untagged" unless set; the main
    // camera's node carries MainCameraTag).
    static constexpr const char* UntaggedTag = "Untagged";
    static constexpr const char* MainCameraTag = "MainCamera";
    [[nodiscard]] const std::string& Tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

    // The node's layer, 0 to 31 (0 unless set): the bit of a layer mask that
    // selects it. Only this node changes; children keep their own layers.
    static constexpr int LayerCount = 32;
    [[nodiscard]] int Layer() const noexcept { return layer_; }
    // Throws ArgumentOutOfRangeException outside 0 to 31, leaving the layer as it was.
    void SetLayer(int layer);
    // This node and every descendant, inactive ones included, go on `layer`;
    // the same error, checked before any node changes.
    void SetLayerRecursively(int layer);

    // The node's placement relative to its parent: scale (1, 1, 1 unless
    // set) and rotation as Euler angles in degrees (0, 0, 0 unless set).
    // Nothing is rendered; the values are what code and tests read.
    // Placement. Local values are relative to the parent (to the world for a
    // root); world values compose the parents' translation, rotation and
    // scale (scale component by component before rotation, so a non-uniform
    // scale under a rotated parent is approximated, as engines do).
    [[nodiscard]] const Vector3& LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vector3& position) noexcept { localPosition_ = position; }
    [[nodiscard]] Vector3 WorldPosition() const noexcept;
    void SetWorldPosition(const Vector3& position) noexcept;
    [[nodiscard]] Quaternion LocalRotation() const noexcept { return Quaternion::Euler(localEulerAngles_); }
    void SetLocalRotation(const Quaternion& rotation) noexcept { localEulerAngles_ = rotation.EulerAngles(); }
    [[nodiscard]] Quaternion WorldRotation() const noexcept;
    void SetWorldRotation(const Quaternion& rotation) noexcept;
    // Each axis multiplied through the parents.
    [[nodiscard]] Vector3 LossyScale() const noexcept;
    // A point from this node's local space to world space, and back.
    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const noexcept;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const noexcept;

    // Active nodes of every loaded scene, then of the nodes kept across scene
    // loads, whose tag is `tag`, in scene then depth-first order. Empty when
    // no engine runs.
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    [[nodiscard]] const Vector3& LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vector3& scale) noexcept { localScale_ = scale; }
    [[nodiscard]] const Vector3& LocalEulerAngles() const noexcept { return localEulerAngles_; }
    void SetLocalEulerAngles(const Vector3& angles) noexcept { localEulerAngles_ = angles; }

    // Adds a component made from `args`. On a node active in the hierarchy
    // its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
        }
        return result;
    }

    // This node and its descendants, depth first; inactive nodes only when asked.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    // The first of GetComponentsInChildren, found without collecting the rest.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    [[nodiscard]] std::vector<Component*> Components() const;

    // Calls ReceiveMessage(method, argument) on every component of this node.
    // With requireReceiver, logs an error when none has the method.
    void SendMessage(std::string_view method, const MessageArgument& argument = {},
                     bool requireReceiver = false);

private:
    friend class Engine;
    friend class Scene;

    explicit GameObject(std::string name) : Object(std::move(name)) {}
    void Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
        }
        for (const auto& child : children_) child->CollectInChildren<T>(result, includeInactive);
    }

    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = UntaggedTag;
    int layer_ = 0;
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    Vector3 localEulerAngles_{};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Platform
