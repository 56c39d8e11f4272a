#pragma once

#include "platform/engine/Component.h"

namespace Corvalis::Services {

// The erase-all-local-data action of its button: the persistent data folder,
// the cached downloaded content and the player preferences go, then the
// application quits. The button that calls OnClick comes with the game's
// windows.
class ClearDataOnClick : public Platform::Component {
public:
    virtual void OnClick();
};

}  // namespace Corvalis::Services
