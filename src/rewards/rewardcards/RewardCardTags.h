#pragma once

#include <functional>

#include "match/results/RewardsSeams.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Animator;
class GameObject;
}  // namespace Platform

// The parts of a reward-card view: its tags and its animator hooks. Main
// thread; the editor sets the object references, which are held weakly.
namespace Orvex::Corvalis::RewardCard {

// The duplicate, new and ready tags of a card. At most one shows: duplicate
// wins over ready, ready over new.
class RewardCardTags : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> duplicateTag;
    Platform::Handle<Platform::GameObject> isNewTag;
    Platform::Handle<Platform::GameObject> isReadyTag;

    // Activates each tag exactly when its test below holds.
    void ShowTagsForRewardCard(const RewardCardData& rewardData);
    // IsDuplicate.
    [[nodiscard]] static bool ShouldShowDuplicateTag(const RewardCardData& rewardData);
    // IsNew and neither IsDuplicate nor IsReady.
    [[nodiscard]] static bool ShouldShowIsNewTag(const RewardCardData& rewardData);
    // IsReady and not IsDuplicate.
    [[nodiscard]] static bool ShouldShowIsReadyTag(const RewardCardData& rewardData);
    void SetDuplicateTagActive(bool active);
};

// The card's animator and the moments its clips call. OnShowDuplicate,
// PlayCardSound, PlayDefaultCardSound and RefreshDuplicateCard are called by
// the card's animation clips at set times, not by code.
class RewardCardAnimator : public Platform::Component {
public:
    using Callback = std::function<void()>;

    // The card's animator (editor data).
    Platform::Handle<Platform::Animator> animator;
    // The card's bound sound (editor data).
    Callback soundCallback;

    [[nodiscard]] Platform::Animator* Animator() const noexcept { return animator.Get(); }

    // The reveal's moment for the tags: invokes the show-tags callback when set.
    void OnShowDuplicate();
    // Invokes soundCallback when set.
    void PlayCardSound();
    // Triggers AudioEvents::PackLootEvent (volume 1, from the start).
    void PlayDefaultCardSound();
    // The moment the duplicate turns into its refund: invokes the
    // duplicate-refresh callback when set.
    void RefreshDuplicateCard();

    void SetShowTagsCallback(Callback callback) { showTagsCallback = std::move(callback); }
    void SetDuplicateRefreshCallback(Callback callback) { duplicateRefreshCallback = std::move(callback); }

private:
    Callback showTagsCallback;
    Callback duplicateRefreshCallback;
};

}  // namespace Orvex::Corvalis::RewardCard
