/*
 * Walks the engine's node tree: upward through parents to build a path, downward through children
 * to destroy them or set a layer. Each of these helpers rejects a null node before doing anything
 * else.
 */
#include "core/util/EngineExtensions.h"

#include <vector>

#include "platform/util/Exceptions.h"

namespace Orvex::Core {

std::string TransformExtensions::GetPath(const Platform::GameObject* node,
                                         const Platform::GameObject* upToParent, std::string_view separator) {
    if (node == nullptr) throw Platform::NullReferenceException();
    if (separator.empty()) separator = "/";
    std::vector<const Platform::GameObject*> chain;
    // The loop condition is tested before the null check. With a null upToParent, running past the
    // root therefore ends the loop normally; otherwise it means that upToParent was never met.
    for (const Platform::GameObject* current = node; current != upToParent; current = current->Parent()) {
        if (current == nullptr) {
            throw Platform::ArgumentException("The node " + node->Name() + " is not below " +
                                              upToParent->Name() + ".");
        }
        chain.push_back(current);
    }
    std::string path;
    // The chain was collected from the node upward, so it is read backwards: C, B, A becomes
    // A/B/C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += separator;
        path += (*it)->Name();
    }
    return path;
}

void TransformExtensions::ClearChildren(Platform::GameObject* node) {
    if (node == nullptr) throw Platform::NullReferenceException();
    for (Platform::GameObject* child : node->Children()) Platform::Object::Destroy(child);
}

void SceneNodeExtensions::SetLayerRecursive(Platform::GameObject* node, int layer) {
    if (node == nullptr) throw Platform::NullReferenceException();
    node->SetLayer(layer);
    for (Platform::GameObject* child : node->Children()) SetLayerRecursive(child, layer);
}

}  // namespace Orvex::Core
