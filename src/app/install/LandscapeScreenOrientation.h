#pragma once

#include "platform/engine/Component.h"

namespace Corvalis::Install {

// Keeps the game in landscape: when created, lets the screen follow the
// device between the two landscape orientations and never turn to portrait.
class LandscapeScreenOrientation final : public Platform::Component {
public:
    // Portrait and upside-down portrait off, both landscapes on, then
    // automatic rotation, in that order.
    static void ResetLandscapeOrientation();

protected:
    void Awake() override { ResetLandscapeOrientation(); }
};

}  // namespace Corvalis::Install
