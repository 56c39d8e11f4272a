#pragma once

#include "platform/util/EventSource.h"

namespace Platform::Debug {
class DebugConsole;
}

namespace Corvalis::DevTools {

// The debug menu on the debug console: every property of the debug menu's
// table as a control of the console's options page, refreshed whenever the
// options raise their property-changed event with the control's name.
//
// Made from the installed parameter catalog: construction resolves every
// property (see MakeDebugMenuProperties) and throws before it registers
// anything when one cannot be resolved. The console and the options'
// instance (DebugMenuOptions::Current()) outlive this object; installing
// another catalog or resetting the options needs a new one. Destruction
// removes the controls and the subscription. Main thread only.
class DebugMenuConsole {
public:
    explicit DebugMenuConsole(Platform::Debug::DebugConsole& console);
    DebugMenuConsole(const DebugMenuConsole&) = delete;
    DebugMenuConsole& operator=(const DebugMenuConsole&) = delete;

private:
    Platform::Subscription refresh;
    Platform::Subscription controls;
};

}  // namespace Corvalis::DevTools
