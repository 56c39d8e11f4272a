#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Characters {

class CharacterView;

// Grafts extra nodes onto a character model: every template, in order,
// instantiated under the model's first node named targetParentName. Set up
// in the scene. Main thread.
class CharacterModelNodeInjector : public Platform::Component {
public:
    Platform::Handle<CharacterView> characterView;
    std::string targetParentName;
    // Asset-addressing keys of node templates, instantiated within the call.
    std::vector<std::string> templatesToInject;
    bool overrideLayers = false;
    int newLayerIdIfOverride = 0;
    bool removeClonePostfix = false;
    // Raised after a graft; not raised when no node carries the name.
    Platform::EventSource<> OnInjectionCompleted;

    // The graft node is the first named targetParentName in depth-first
    // pre-order over the model, the root and inactive nodes included. After
    // grafting, the model's animator is rebound and updated by 0 s.
    void Inject(Platform::GameObject& model);
};

// The first node named `name` in depth-first pre-order over `root` and its
// descendants, inactive ones included; null when none.
[[nodiscard]] Platform::GameObject* FindNodeDepthFirst(Platform::GameObject& root, const std::string& name);

}  // namespace Corvalis::Characters
