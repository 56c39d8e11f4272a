/*
 * Keeps a tree of scene nodes in which parents own their children, and computes placement, active
 * state, lookups and messages over it. Placement is stored only relative to the parent, so world
 * values are worked out on demand by recursing through the parents, and nothing has to be
 * refreshed when an ancestor moves. Changes that reach beyond the node itself, such as attaching a
 * component, reparenting or toggling the active flag, update the node's fields first and then call
 * the current Engine. Searches skip objects that are no longer alive, since these can still sit in
 * the owning lists.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Platform {

namespace {

// Whether a node's Euler angles are no turn at all: +0 on every axis, which
// Quaternion::Euler makes the identity exactly.
bool TurnsNone(const Vector3& degrees) noexcept {
    const auto none = [](float angle) { return angle == 0.0f && !std::signbit(angle); };
    return none(degrees.x) && none(degrees.y) && none(degrees.z);
}

// Whether rotating the point by the identity (or its inverse) gives the point
// back bit for bit: the rotation adds products with zero to each component,
// which leaves every finite component as it is except −0 (that can come out
// as +0); infinities and NaN come out as NaN.
bool IdentityKeepsExactly(const Vector3& point) noexcept {
    const auto kept = [](float c) { return std::isfinite(c) && !(c == 0.0f && std::signbit(c)); };
    return kept(point.x) && kept(point.y) && kept(point.z);
}

}  // namespace

// Members are destroyed in reverse order of declaration: the node's components go before its
// children, and each child takes its own subtree with it.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().CreateGameObject(std::move(name));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive()) throw InvalidOperationException("Cannot add a component to a destroyed node.");
    Component* raw = component.get();
    // The back pointer and name are set before the engine sees the component, because activation
    // can run component code that looks up its node. `raw` stays valid after the move below, as
    // only the owning pointer changes hands.
    raw->gameObject_ = this;
    raw->SetName(Name());
    components_.push_back(std::move(component));
    auto& engine = Engine::Current();
    engine.RegisterComponent(raw);
    if (activeInHierarchy_) engine.ActivateComponent(*raw);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    // Walks up from the new parent before anything is changed, so a refused move leaves the tree
    // intact. With A above B above C, A.SetParent(C) visits C, B, then A and throws.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this)
            throw ArgumentException("A node cannot become a child of itself or of its descendants.");
    }
    auto& engine = Engine::Current();
    // From here until one of the push_backs below, `self` is the sole owner of the node.
    std::unique_ptr<GameObject> self = engine.DetachNode(*this);
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
    }
    // The whole subtree takes the new parent's scene; a node that becomes a root stays in the
    // scene it had.
    Scene* scene = parent != nullptr ? parent->scene_ : scene_;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        node->scene_ = scene;
        for (auto& child : node->children_) stack.push_back(child.get());
    }
    // Runs last, once parent and scene links are final. A root has no ancestor to switch it off,
    // so it counts as having an active parent.
    engine.RecomputeActive(*this, parent == nullptr || parent->activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        SetParent(parent);
        return;
    }
    // The world values must be read before the move, since afterwards they would be computed
    // through the new parent.
    const Vector3 position = WorldPosition();
    const Quaternion rotation = WorldRotation();
    const Vector3 scale = LossyScale();
    SetParent(parent);
    SetWorldPosition(position);
    SetWorldRotation(rotation);
    // The local scale is the kept world scale divided by the new parent's, axis by axis: 6 under a
    // parent of 2 becomes 3. On an axis where the parent's scale is 0, the world value is stored
    // undivided.
    const Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vector3{1, 1, 1};
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                   divide(scale.z, parentScale.z)};
}

// Most nodes do not turn: their rotation is skipped where it would give the
// point back exactly (TurnsNone, IdentityKeepsExactly).
Vector3 GameObject::TransformPoint(const Vector3& local) const noexcept {
    // Scale, then rotation, then translation, then the same in each ancestor. An unturned root at
    // x = 5 with scale 2 takes local x = 1 to 2, then to 7.
    const Vector3 scaled = Scale(local, localScale_);
    const Vector3 turned = TurnsNone(localEulerAngles_) && IdentityKeepsExactly(scaled)
                               ? scaled
                               : LocalRotation().Rotate(scaled);
    const Vector3 inParent = Add(localPosition_, turned);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 GameObject::InverseTransformPoint(const Vector3& world) const noexcept {
    // Undoes TransformPoint in the opposite order, outermost ancestor first: x = 7 from the
    // example there becomes 2, then 1. An axis with scale 0 is passed on undivided.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    const Vector3 offset = Subtract(inParent, localPosition_);
    const Vector3 unrotated = TurnsNone(localEulerAngles_) && IdentityKeepsExactly(offset)
                                  ? offset
                                  : LocalRotation().Inverse().Rotate(offset);
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

Vector3 GameObject::WorldPosition() const noexcept {
    // The local position is already a point in the parent's space, so the node's own rotation and
    // scale play no part.
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetWorldPosition(const Vector3& position) noexcept {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
}

Quaternion GameObject::WorldRotation() const noexcept {
    return parent_ != nullptr ? parent_->WorldRotation() * LocalRotation() : LocalRotation();
}

void GameObject::SetWorldRotation(const Quaternion& rotation) noexcept {
    // Solves parent * local = rotation for the local part; the order of the product matters. The
    // result is stored as Euler angles, not as the quaternion.
    SetLocalRotation(parent_ != nullptr ? parent_->WorldRotation().Inverse() * rotation : rotation);
}

Vector3 GameObject::LossyScale() const noexcept {
    return parent_ != nullptr ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    const Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return found;
    // The loaded scenes, then the nodes kept across scene loads (the window
    // manager's windows among them).
    std::vector<Scene*> scenes = engine->LoadedScenes();
    if (Scene* persistent = engine->PersistentScene()) scenes.push_back(persistent);
    for (Scene* scene : scenes) {
        std::vector<GameObject*> stack;
        const auto roots = scene->GetRootGameObjects();
        // The stack pops its last entry first, so pushing in reverse visits roots, and children
        // below, in their listed order.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            // Skipping here also leaves out the whole subtree, as its children are never pushed.
            if (!node->IsAlive() || !node->ActiveInHierarchy()) continue;
            if (node->CompareTag(tag)) found.push_back(node);
            const auto children = node->Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
    return found;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> result;
    result.reserve(children_.size());
    for (const auto& child : children_) {
        // The result can therefore be shorter than ChildCount(), which counts every owned child.
        if (child->IsAlive()) result.push_back(child.get());
    }
    return result;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->IsAlive() && child->Name() == name) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::Root() noexcept {
    GameObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return node;
}

void GameObject::SetAsFirstSibling() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& child) { return child.get() == this; });
    // Rotating keeps the others in order: moving C to the front of A, B, C gives C, A, B.
    if (self != siblings.end()) std::rotate(siblings.begin(), self, self + 1);
}

void GameObject::SetAsLastSibling() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& child) { return child.get() == this; });
    // Moving A to the end of A, B, C gives B, C, A.
    if (self != siblings.end()) std::rotate(self, self + 1, siblings.end());
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Current().RecomputeActive(*this, parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount) {
        throw ArgumentOutOfRangeException(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    // Throws on a bad layer before the recursion starts, so the subtree is never left half
    // changed.
    SetLayer(layer);
    for (const auto& child : children_) child->SetLayerRecursively(layer);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> result;
    for (const auto& c : components_) {
        if (c->IsAlive()) result.push_back(c.get());
    }
    return result;
}

void GameObject::SendMessage(std::string_view method, const MessageArgument& argument, bool requireReceiver) {
    bool received = false;
    // On an inactive node no component is called, which counts as having no receiver.
    if (activeInHierarchy_) {
        // Indexing with a fresh size on each pass tolerates a receiver that adds components to
        // this node; iterators could be invalidated by the growth. Components added this way get
        // the message too.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->IsAlive()) continue;
            try {
                // The call stands left of ||, so later components are still called once one has
                // received the message.
                received = c->ReceiveMessage(method, argument) || received;
            } catch (...) {
                // An exception is logged and the loop goes on; the component that threw does not
                // count as a receiver.
                Log::Exception(std::current_exception());
            }
        }
    }
    if (!received && requireReceiver) {
        Log::Error("SendMessage " + std::string(method) + " has no receiver!");
    }
}

}  // namespace Platform
