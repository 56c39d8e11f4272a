#pragma once

namespace Orvex::Core {

// Registers the framework's load-time hooks with the engine (idempotent):
// recording the main thread, then creating and installing the main-thread
// dispatcher. Call once before Engine::Boot(); programs and test fixtures do.
class CoreRuntime {
public:
    static void RegisterLoadHooks();
};

}  // namespace Orvex::Core
