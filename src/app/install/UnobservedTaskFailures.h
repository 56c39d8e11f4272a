#pragma once

namespace Corvalis::Install {

// Installs the application's handler of task failures that nobody observed:
// it logs the failure at exception level and raises it again in the main
// thread's next frame (that frame's RunFrame throws it), so the run ends
// loudly instead of going on with a silently dropped error. A failure found
// on another thread is handed to the main thread first. The handler is
// removed when the running engine is torn down. Main thread, engine running.
void InstallUnobservedTaskFailureHandler();

}  // namespace Corvalis::Install
