#pragma once

#include "core/events/EventRecords.h"
#include "platform/engine/Component.h"

namespace Corvalis::DevTools {

// Hides the scene node it sits on when it starts; Toggle shows or hides the
// node by the event's Enable flag. Nothing in the game publishes the event
// or subscribes Toggle to it, so such nodes stay hidden once started unless
// a developer wires them. Main thread.
class EnableInDebugBuildOnly final : public Platform::Component {
public:
    void Toggle(const Orvex::Corvalis::Events::ToggleDebugVisuals& toggle);

protected:
    void Start() override;
};

}  // namespace Corvalis::DevTools
