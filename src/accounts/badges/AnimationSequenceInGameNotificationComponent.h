#pragma once

#include "platform/animation/AnimationSequence.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Orvex::InGameNotifications {

// A badge that plays an entry animation each time it refreshes, and may
// turn its badge off once the animation has run.
class AnimationSequenceInGameNotificationComponent final : public UI::InGameNotificationComponent {
public:
    // Set in the object template.
    Platform::Handle<Platform::AnimationSequence> entryAnimationSequence;
    bool disableAfterFirstTime = false;

    // Shows the icon exactly when the badge is on, then plays the entry
    // sequence from its start.
    void Refresh() override;
    // With disableAfterFirstTime, turns the badge off (when it is still on).
    void OnSequenceFinish();

protected:
    void Awake() override;

private:
    // Follows the entry sequence's end (once per sequence).
    void FollowSequence();

    Platform::Handle<Platform::AnimationSequence> followed_;
    Platform::Subscription finished_;
};

}  // namespace Orvex::InGameNotifications
