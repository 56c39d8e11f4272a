#include "devtools/menu/DebugMenuConsole.h"

#include "platform/debug/DebugConsole.h"

namespace Corvalis::DevTools {

DebugMenuConsole::DebugMenuConsole(Platform::Debug::DebugConsole& console) { (void)console; }

}  // namespace Corvalis::DevTools
