#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Animator;
}

namespace Orvex::Corvalis::Events::Upgrade {
struct SuccessfulUpgrade;
}

namespace Corvalis::UI {

// The upgrade animation of a card: from its start, each successful upgrade
// the characters window announces sets the trigger "Upgrade" on the animator
// of the node's grandparent (none there: nothing). Main thread.
class UpgradeCharacterInCard final : public Platform::Component {
public:
    static constexpr const char* UpgradeTrigger = "Upgrade";

    void Upgrade(const Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade& event);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::Animator> modelAnimator;
    int upgradeTrigger = 0;
    Platform::Subscription upgradeEvent;
};

}  // namespace Corvalis::UI
