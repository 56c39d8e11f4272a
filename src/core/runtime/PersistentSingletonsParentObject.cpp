/*
 * Caches a handle to the shared root node and builds a new node once the handle yields null, so
 * fetch it per use instead of storing the pointer.
 */
#include "core/runtime/PersistentSingletonsParentObject.h"

namespace Orvex::Core {

namespace {
Platform::Handle<Platform::GameObject> rootNode;
}  // namespace

Platform::GameObject* PersistentSingletonsParentObject::RootNode() {
    if (Platform::GameObject* live = rootNode.Get()) return live;
    Platform::GameObject* node = Platform::GameObject::Create("PersistentSingletons");
    Platform::Object::DontDestroyOnLoad(node);
    rootNode = Platform::Handle<Platform::GameObject>(node);
    return node;
}

}  // namespace Orvex::Core
