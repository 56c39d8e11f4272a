#include "accounts/badges/AnimationSequenceInGameNotificationComponent.h"

namespace Orvex::InGameNotifications {

void AnimationSequenceInGameNotificationComponent::Awake() {
    UI::InGameNotificationComponent::Awake();
    FollowSequence();
}

void AnimationSequenceInGameNotificationComponent::FollowSequence() {
    Platform::AnimationSequence* sequence = entryAnimationSequence.Get();
    if (sequence == nullptr || sequence == followed_.Get()) return;
    followed_ = entryAnimationSequence;
    finished_ = sequence->OnFinished.Subscribe([this] { OnSequenceFinish(); });
}

void AnimationSequenceInGameNotificationComponent::Refresh() {
    UI::InGameNotificationComponent::Refresh();
    // The template may set the sequence after the component was made.
    FollowSequence();
    if (Platform::AnimationSequence* sequence = entryAnimationSequence.Get()) sequence->Play();
}

void AnimationSequenceInGameNotificationComponent::OnSequenceFinish() {
    if (!disableAfterFirstTime) return;
    UI::InGameNotificationManager* manager = UI::InGameNotificationManager::Instance();
    if (manager == nullptr) return;
    const UI::InGameNotificationInfo* badge = manager->GetNotification(notificationType);
    // Only a lit badge is turned off: turning it off refreshes every badge,
    // which plays the sequence again, and a sequence without steps finishes
    // at once.
    if (badge == nullptr || !badge->Notify()) return;
    manager->SetNotify(notificationType, false);
}

}  // namespace Orvex::InGameNotifications
