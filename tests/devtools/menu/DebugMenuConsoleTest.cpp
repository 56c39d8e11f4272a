#include <gtest/gtest.h>

#include "devtools/menu/DebugMenuConsole.h"
#include "platform/debug/DebugConsole.h"
#include "support/EngineFixture.h"
