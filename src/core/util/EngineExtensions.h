#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// Small helpers over engine and standard types.
namespace Orvex::Core {

struct TransformExtensions {
    TransformExtensions() = delete;

    // The names of the nodes from just below `upToParent` down to `node`,
    // joined by `separator` ("/" when empty); empty text when `node` is
    // `upToParent`; from the scene root when `upToParent` is null. Throws
    // Platform::NullReferenceException for a null node and
    // Platform::ArgumentException when `upToParent` is not an ancestor.
    [[nodiscard]] static std::string GetPath(const Platform::GameObject* node,
                                             const Platform::GameObject* upToParent = nullptr,
                                             std::string_view separator = "/");

    // Destroys every child node (the engine's deferred destroy). Main thread only.
    static void ClearChildren(Platform::GameObject* node);
};

struct SceneNodeExtensions {
    SceneNodeExtensions() = delete;

    // Sets the layer (0 to 31) of `node` and of all its descendants, depth
    // first in child order. Throws Platform::NullReferenceException for a null
    // node and Platform::ArgumentOutOfRangeException for a layer out of range,
    // before any node changes.
    static void SetLayerRecursive(Platform::GameObject* node, int layer);
};

struct LayerMaskExtensions {
    LayerMaskExtensions() = delete;

    // Whether bit `layer` (0 to 31) of the mask is set.
    [[nodiscard]] static constexpr bool IsInLayerMask(std::int32_t mask, std::int32_t layer) noexcept {
        return (static_cast<std::uint32_t>(mask) & (1u << (static_cast<std::uint32_t>(layer) & 31u))) != 0;
    }
};

struct CollectionExtensions {
    CollectionExtensions() = delete;

    // True when the collection is missing or has no elements.
    template <class Collection>
    [[nodiscard]] static bool IsNullOrEmpty(const Collection* collection) {
        return collection == nullptr || collection->empty();
    }
};

struct ObjectExtensions {
    ObjectExtensions() = delete;

    template <class T>
    [[nodiscard]] static bool IsNull(const T* object) noexcept {
        return object == nullptr;
    }
    template <class T>
    [[nodiscard]] static bool IsNull(const std::shared_ptr<T>& object) noexcept {
        return object == nullptr;
    }
    // A handle reads as null once its object is destroyed.
    template <class T>
    [[nodiscard]] static bool IsNull(const Platform::Handle<T>& object) noexcept {
        return object.Get() == nullptr;
    }
};

struct WeakReferenceExtensions {
    WeakReferenceExtensions() = delete;

    // The target while it is alive, otherwise null.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> GetTarget(const std::weak_ptr<T>& weakReference) noexcept {
        return weakReference.lock();
    }
};

}  // namespace Orvex::Core
