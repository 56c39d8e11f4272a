#pragma once

#include "platform/engine/Component.h"

namespace Platform::Gui {

// A component that draws itself with the immediate-mode GUI. RunGuiPass
// calls OnGUI on every live one that is active and enabled, in creation
// order; the installed GUI layer (ImmediateGui::Current) holds that pass's
// event and touches.
class GuiBehaviour : public Component {
public:
    virtual void OnGUI() = 0;
};

// One GUI pass over the current engine's GUI behaviours. Main thread,
// between frames (a program runs one per GUI event of a frame; tests run one
// when they want a pass).
void RunGuiPass();

}  // namespace Platform::Gui
