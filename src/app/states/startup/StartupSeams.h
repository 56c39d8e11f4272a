#pragma once

#include "platform/tasks/Task.h"

// The start-up states' seams towards the windows built later. Each call
// comes from the main thread, inside a frame.
namespace Corvalis::States {

// The splash screen: the registry entry Window.CorvaSplashWindow, opened as
// the window type CorvaSplashArtWindow in place of the top window of its
// layer; completes once it is open.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopWithSplashAsync() = 0;
};

}  // namespace Corvalis::States
