#pragma once

namespace Corvalis::DevTools {
class DebugMenuConsoleHolder;
}

namespace Corvalis::Install {

// The developer tools of the game: the tuning parameters' catalog installed
// in the debug menu, then the debug menu on the process's debug console
// (DevTools::DebugMenuConsoleHolder) on a node "DebugMenu" that lives for the
// run; the holder already loaded when there is one. A property the catalog
// cannot resolve throws Platform::InvalidOperationException (no node is
// left behind). Main thread.
DevTools::DebugMenuConsoleHolder& InstallGameDevTools();

}  // namespace Corvalis::Install
