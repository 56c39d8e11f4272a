#pragma once

#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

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

// What the player sees when the backend connection is lost or a session
// cannot be created, and the way back (the login screen, or a reconnect that
// runs the start-up chain again). The connecting state calls it after a
// failed session: with `isOnLoginScreen` false when a login token is stored,
// true once it has shown the login window.
class IDisconnectResolver {
public:
    virtual ~IDisconnectResolver() = default;
    // Fire-and-forget: a failing step is logged and ends the resolution.
    virtual void ResolveDisconnectAsync(vorlink::user_proto::ConnectionError_Reason errorReason,
                                        bool isOnLoginScreen) = 0;
};

}  // namespace Corvalis::States
