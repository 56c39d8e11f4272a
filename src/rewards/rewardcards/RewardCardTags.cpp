/*
 * Chooses which tags a reward card shows and passes the animator's calls on to the callbacks set
 * by the card's view. The tag rules read only the record, while the callbacks decide when they are
 * applied.
 */
#include "rewards/rewardcards/RewardCardTags.h"

#include "core/audio/AudioEvent.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"

namespace Orvex::Corvalis::RewardCard {

namespace {

void SetActive(const Platform::Handle<Platform::GameObject>& tag, bool active) {
    if (Platform::GameObject* node = tag.Get()) node->SetActive(active);
}

}  // namespace

// Sets all three tags each time, on or off, so none is left over from an earlier record.
void RewardCardTags::ShowTagsForRewardCard(const RewardCardData& rewardData) {
    SetActive(duplicateTag, ShouldShowDuplicateTag(rewardData));
    SetActive(isNewTag, ShouldShowIsNewTag(rewardData));
    SetActive(isReadyTag, ShouldShowIsReadyTag(rewardData));
}

bool RewardCardTags::ShouldShowDuplicateTag(const RewardCardData& rewardData) { return rewardData.IsDuplicate; }

// Duplicate wins over ready, and ready over new: a record that is both new and ready shows only
// the ready tag.
bool RewardCardTags::ShouldShowIsNewTag(const RewardCardData& rewardData) {
    return rewardData.IsNew && !rewardData.IsDuplicate && !rewardData.IsReady;
}

bool RewardCardTags::ShouldShowIsReadyTag(const RewardCardData& rewardData) {
    return rewardData.IsReady && !rewardData.IsDuplicate;
}

void RewardCardTags::SetDuplicateTagActive(bool active) { SetActive(duplicateTag, active); }

// Runs the show-tags callback, which updates all three tags and not just the duplicate one.
void RewardCardAnimator::OnShowDuplicate() {
    if (showTagsCallback) showTagsCallback();
}

void RewardCardAnimator::PlayCardSound() {
    if (soundCallback) soundCallback();
}

void RewardCardAnimator::PlayDefaultCardSound() {
    if (Orvex::Audio::AudioEvent* loot = ::Corvalis::Match::AudioEvents::PackLootEvent()) {
        static_cast<void>(loot->Trigger(1, 0));
    }
}

// Nothing happens until PlayDuplicate has set the callback.
void RewardCardAnimator::RefreshDuplicateCard() {
    if (duplicateRefreshCallback) duplicateRefreshCallback();
}

}  // namespace Orvex::Corvalis::RewardCard
