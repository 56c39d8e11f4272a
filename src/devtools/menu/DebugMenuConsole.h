#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Platform::Debug {
class DebugConsole;
}

namespace Corvalis::DevTools {

// The debug menu on the debug console: every property of the debug menu's
// table (DebugMenuProperties) as a control of the console's options page,
// refreshed whenever the options raise their property-changed event with the
// control's name; "CurrentSet" also whenever the current-slot parameter
// changes, which every selection of a set does (whoever selects it: the
// console, the configuration load, the option-set button).
//
// Construction resolves every property against the installed parameter
// catalog (MakeDebugMenuProperties) and throws before it registers anything
// when one cannot be resolved; it then makes the options' instance
// (DebugMenuOptions::Current(): its first use, which switches the console's
// other pages off) if it does not exist yet. The console and that instance
// outlive this object; installing another catalog or resetting the options
// needs a new one. Destruction removes the controls and the subscription.
// Main thread only.
class DebugMenuConsole {
public:
    explicit DebugMenuConsole(Platform::Debug::DebugConsole& console);
    DebugMenuConsole(const DebugMenuConsole&) = delete;
    DebugMenuConsole& operator=(const DebugMenuConsole&) = delete;

private:
    Platform::Subscription refresh;
    Platform::Subscription controls;
};

// Holds the debug menu on the process's console (DebugConsole::Current())
// for as long as its node lives: made when the component wakes, removed
// when it is destroyed.
class DebugMenuConsoleHolder final : public Platform::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<DebugMenuConsole> menu;
};

}  // namespace Corvalis::DevTools
