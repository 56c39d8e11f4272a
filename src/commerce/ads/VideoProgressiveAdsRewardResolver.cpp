/*
 * Turns the outcome of a progressive video ad into something the player sees, then announces that
 * the reward is processed. Normal rewards and already collected ones meet in HandleRewards, which
 * chooses between a card-pack opening, a rewards window and no display at all. Each of these
 * routes leads to HandleRewardProcessFinish, either called directly or handed on as a callback,
 * because waiting screens depend on its event. The retry timing read here also serves the
 * card-pack acceleration resolver.
 */
#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"

#include <exception>

#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "net/backend/VorlinkComm.h"
#include "platform/log/Log.h"
#include "tables/GameTables.h"

namespace Corvalis::Ads {

namespace ads = Orvex::ZQAdsImplementation;
namespace Tables = Configuration;
using Failure = vorlink::user_proto::CollectVideoAdsRewardResponse::Failure;

Orvex::Core::TimerCounterData ProgressiveAdsRetryTiming() {
    std::shared_ptr<Tables::RewardTokenClaimSetting> row;
    // A missing table and a missing row end the same way, with `row` null and zero timing
    // returned.
    if (auto table = Orvex::Configuration::ConfigurationService::Get<Tables::RewardTokenClaimSettings>()) {
        row = table->Find(Tables::RewardTokenClaimSettings::ProgressiveAdsExponentialRequestKey);
    }
    if (row == nullptr) {
        Platform::Log::Warning(std::string("[Ads] No RewardTokenClaimSettings row \"") +
                               Tables::RewardTokenClaimSettings::ProgressiveAdsExponentialRequestKey +
                               "\": rewards are asked again at once.");
        return {0, 0};
    }
    return {row->MaxAttempts(), row->InitialValue()};
}

VideoProgressiveAdsRewardResolver::VideoProgressiveAdsRewardResolver(
    Orvex::Net::VorlinkComm& vorlinkComm, ads::VideoAdsNetworkManager& networkManager,
    ads::IAdsRewardCalculator& rewardCalculator,
    Orvex::Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend, IGameAdManagers& adManagers,
    IAdRewardCardPacks& cardPacks, IAdRewardsWindow& rewardsWindow)
    : ProgressiveAdsRewardResolver(vorlinkComm, networkManager, rewardCalculator, qbxServiceRemoteBackend),
      adManagers_(adManagers),
      cardPacks_(cardPacks),
      rewardsWindow_(rewardsWindow) {}

ads::VideoAdsActionType VideoProgressiveAdsRewardResolver::GetRequestActionType() const {
    return ads::VideoAdsActionType::CyclicVideoAds;
}

ads::VideoAdsActionType VideoProgressiveAdsRewardResolver::GetResponseActionType() const {
    return ads::VideoAdsActionType::CyclicVideoAds;
}

Orvex::Core::TimerCounterData VideoProgressiveAdsRewardResolver::GetTimerCountData() const {
    return ProgressiveAdsRetryTiming();
}

bool VideoProgressiveAdsRewardResolver::HasCharacterCards(
    const Orvex::Qbx::ProductPropertyValueChanges* changes) {
    if (changes == nullptr) return false;
    for (const auto& change : changes->GetValues(nullptr, nullptr)) {
        // A change without a product is skipped, and a product without a type compares as empty
        // text.
        if (change && change->Product() && change->Product()->Type().value_or("") == CharacterProductType) {
            return true;
        }
    }
    return false;
}

void VideoProgressiveAdsRewardResolver::HandleFailureRewardResponse(const Failure& failure) {
    // Other reasons leave the stored index as it was.
    if (failure.reason() != Failure::ALREADY_COLLECTED) return;
    const auto state = adManagers_.ProgressiveState();
    // Keeps the index for ProcessWalletChangesForAlreadyCollectedFailure, which has no other
    // source for it, so this handler has to run first. Without a progressive state the index is 0.
    alreadyCollectedVideoIndex = state != nullptr ? static_cast<std::int32_t>(state->VideoIndex()) : 0;
}

void VideoProgressiveAdsRewardResolver::ProcessWalletChangesForAlreadyCollectedFailure(
    const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) {
    // This failure path works out the reward again from the stored index. One index is asked for,
    // so only the first result is used.
    const std::vector<ads::AdsRewardData> rewards =
        RewardCalculator().GetAdRewards(CyclicVideoAdsActionId, {alreadyCollectedVideoIndex});
    // With no reward found, a default one goes on, and the wallet changes can still lead to the
    // rewards window.
    const ads::AdsRewardData rewardData = rewards.empty() ? ads::AdsRewardData{} : rewards.front();
    HandleRewards(rewardData, changes, HasCharacterCards(changes.get()), std::nullopt);
}

void VideoProgressiveAdsRewardResolver::HandleQbxRewards(const std::optional<Orvex::Qbx::QbxUpdate>& update,
                                                         const ads::AdsRewardData& rewardData) {
    if (!VorlinkComm().IsAuthenticated()) {
        // Nothing is shown, but the screens waiting for the reward move on.
        HandleRewardProcessFinish();
        return;
    }
    // Without an update the changes are null; HasCharacterCards accepts that and answers false.
    const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> changes =
        update ? update->Changes : nullptr;
    HandleRewards(rewardData, changes, HasCharacterCards(changes.get()),
                  update ? update->ContextData : std::nullopt);
}

void VideoProgressiveAdsRewardResolver::HandleRewards(
    const ads::AdsRewardData& rewardData,
    const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes, bool hasCharacterCards,
    const std::optional<Orvex::Qbx::ContextData>& contextData) {
    // Tested before the character cards, so a card pack gets its opening animation whatever
    // `hasCharacterCards` says. The finish callback goes along with the animation and is not
    // called here.
    if (rewardData.Type == ads::Rewardtype::Gacha) {
        (void)cardPacks_
            .ShowGachaOpenAnimation(changes, contextData, rewardData.GachaPackType,
                                    &HandleRewardProcessFinish)
            .ContinueWith([](const Platform::Task<void>& shown) {
                // GetResult rethrows what the animation task threw. Catching it here lets the
                // currency update below go out after a failed opening as well.
                try {
                    shown.GetResult();
                } catch (const std::exception& error) {
                    Platform::Log::Error(
                        std::string("[Ads] The card-pack opening of a video reward failed: ") + error.what());
                }
                Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(CurrencyUpdaterEvent,
                                                                         Orvex::Core::ObjectArray{});
            });
        return;
    }
    // With no character cards there is no window to wait for, so the finish is announced at once.
    if (!hasCharacterCards) {
        HandleRewardProcessFinish();
        return;
    }
    // The window receives the finish callback, so the event is not published from here.
    rewardsWindow_.ShowRewards(changes, &HandleRewardProcessFinish);
}

// Needs no object, which is why its plain address can be handed to the animation and the window: a
// late call does not depend on the resolver still existing.
void VideoProgressiveAdsRewardResolver::HandleRewardProcessFinish() {
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::VideoAds::VideoAdsRewardsProcessed{});
}

}  // namespace Corvalis::Ads
