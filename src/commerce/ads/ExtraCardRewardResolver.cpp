/*
 * Turns the wallet changes of an extra-card video into a single event. The changes come by two
 * paths, the reward update and the answer for an already collected reward, and both meet in
 * HandleRewards; only the first can bring context data.
 */
#include "commerce/ads/ExtraCardRewardResolver.h"

#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "net/backend/VorlinkComm.h"

namespace Corvalis::Ads {

namespace ads = Orvex::ZQAdsImplementation;

ads::VideoAdsActionType ExtraCardRewardResolver::GetRequestActionType() const {
    return ads::VideoAdsActionType::CustomAction;
}

ads::VideoAdsActionType ExtraCardRewardResolver::GetResponseActionType() const {
    return ads::VideoAdsActionType::CustomAction;
}

Orvex::Core::TimerCounterData ExtraCardRewardResolver::GetTimerCountData() const {
    return ProgressiveAdsRetryTiming();
}

void ExtraCardRewardResolver::HandleQbxRewards(const std::optional<Orvex::Qbx::QbxUpdate>& update,
                                               const ads::AdsRewardData&) {
    // The reward record is not used: what is published comes from the wallet changes. A missing
    // update becomes null changes, which HandleRewards drops.
    HandleRewards(update ? update->Changes : nullptr, update ? update->ContextData : std::nullopt);
}

void ExtraCardRewardResolver::ProcessWalletChangesForAlreadyCollectedFailure(
    const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) {
    HandleRewards(changes, std::nullopt);
}

void ExtraCardRewardResolver::HandleRewards(
    const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
    const std::optional<Orvex::Qbx::ContextData>& contextData) {
    if (!VorlinkComm().IsAuthenticated() || changes == nullptr) return;
    const auto values = changes->GetValues(nullptr, nullptr);
    for (const auto& change : values) {
        // A product without a type does not compare equal to "token", so it counts as a reward.
        if (!change || !change->Product() || change->Product()->Type().value_or("") == TokenProductType)
            continue;
        Orvex::Corvalis::Events::VideoAds::OnExtraCardRewarded event;
        event.ContextData = contextData.value_or(Orvex::Qbx::ContextData{});
        // The loop looks for one qualifying change, but the event takes the whole list. For a
        // token followed by two cards, the first card publishes all three changes, and the return
        // keeps the second from publishing them again.
        for (const auto& each : values) event.QbxChanges.push_back(each);
        Orvex::Core::GlobalEventDispatcher::Publish(event);
        return;
    }
}

}  // namespace Corvalis::Ads
