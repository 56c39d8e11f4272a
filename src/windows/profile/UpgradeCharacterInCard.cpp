/*
 * Passes successful-upgrade events on to an animator as a trigger. Start finds the animator and
 * subscribes, each event calls Upgrade, and OnDestroy ends the subscription.
 */
#include "windows/profile/UpgradeCharacterInCard.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

using Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade;

void UpgradeCharacterInCard::Start() {
    upgradeTrigger = Platform::Animator::StringToHash(UpgradeTrigger);
    Platform::GameObject* parent = GetGameObject()->Parent();
    Platform::GameObject* grandparent = parent != nullptr ? parent->Parent() : nullptr;
    // With fewer than two ancestors modelAnimator stays empty, and Upgrade then does nothing.
    if (grandparent != nullptr)
        modelAnimator = Platform::Handle<Platform::Animator>(grandparent->GetComponent<Platform::Animator>());
    Platform::Handle<UpgradeCharacterInCard> self(this);
    upgradeEvent = Orvex::Core::GlobalEventDispatcher::Subscribe<SuccessfulUpgrade>(
        [self](const SuccessfulUpgrade& event) {
            // The callback holds a weak handle instead of a bare this, so an event that finds the
            // component gone is ignored.
            if (UpgradeCharacterInCard* card = self.Get()) card->Upgrade(event);
        });
}

void UpgradeCharacterInCard::Upgrade(const SuccessfulUpgrade&) {
    if (Platform::Animator* animator = modelAnimator.Get()) animator->SetTrigger(upgradeTrigger);
}

void UpgradeCharacterInCard::OnDestroy() { upgradeEvent.Reset(); }

}  // namespace Corvalis::UI
