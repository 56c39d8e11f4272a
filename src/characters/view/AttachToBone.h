#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Characters {

class CharacterView;

// An effects player whose floating-text effect follows a node. The feedback
// toolkit's player implements it; main thread.
class IFloatingTextFollower {
public:
    virtual ~IFloatingTextFollower() = default;
    // The node the floating text follows from now on (borrowed; the player
    // drops it when the node is gone).
    virtual void SetFloatingTextTarget(Platform::GameObject* target) = 0;
};

// Lets an effect follow a named bone of whatever model a character view
// shows. Main thread.
class AttachToBone : public Platform::Component {
public:
    // Set in the scene. Without a view, the nearest CharacterView among the
    // node's ancestors is taken when the component is created.
    Platform::Handle<CharacterView> characterView;
    std::string targetParentName;
    Platform::Handle<IFloatingTextFollower> player;

protected:
    void Awake() override;
    void OnDestroy() override { registration.Reset(); }

private:
    // Breadth-first over the model's descendants; the first node named
    // targetParentName becomes the player's target; none found: no change.
    void OnModelInstantiated(Platform::GameObject& model);

    Platform::Subscription registration;
};

}  // namespace Corvalis::Characters
