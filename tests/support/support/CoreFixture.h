#pragma once

#include "core/runtime/CoreRuntime.h"
#include "support/EngineFixture.h"

namespace CorvaTest {

// An engine booted with the framework's runtime: the main thread recorded
// and the main-thread dispatcher installed.
class CoreTest : public EngineTest {
protected:
    CoreTest() : EngineTest([] { Orvex::Core::CoreRuntime::RegisterLoadHooks(); }) {}
};

}  // namespace CorvaTest
