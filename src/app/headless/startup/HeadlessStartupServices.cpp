#include "app/headless/startup/HeadlessStartupServices.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessSplashWindow::ReplaceTopWithSplashAsync() {
    ++shows_;
    return Platform::Task<void>::CompletedTask();
}

}  // namespace Corvalis::Headless
