#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvalis::Match {

// The HUD panel whose coin, gem and experience counters are where flying
// rewards land ("coin", "gem", "xp"). The nodes are the scene's, held
// weakly. Main thread.
class HUDPanel final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> TargetCoins;
    Platform::Handle<Platform::GameObject> TargetGems;
    Platform::Handle<Platform::GameObject> TargetXp;
};

}  // namespace Corvalis::Match
