#pragma once

#include "platform/engine/GameObject.h"

namespace Orvex::Core {

// The node every persistent singleton lives under.
class PersistentSingletonsParentObject {
public:
    // Named "PersistentSingletons", kept across scene loads; created on first
    // use and again after it was destroyed. Main thread only.
    static Platform::GameObject* RootNode();
};

}  // namespace Orvex::Core
