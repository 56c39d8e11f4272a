#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "commerce/ads/GameAdsSeams.h"
#include "monetization/ads/IRewardResolver.h"
#include "monetization/ads/ProgressiveAdsRewardResolver.h"

namespace Corvalis::Ads {

// Shows the rewards of the progressive rewarded videos. A card-pack reward
// plays the pack opening and then publishes "currency_updater"; a reward
// with character cards shows the rewards window; any other reward is done at
// once. Each ends by publishing VideoAds::VideoAdsRewardsProcessed, which
// the offer screens wait for.
//
// The success path looks the reward up under this resolver's action id, the
// empty text (the id the backend's answers carry); the already-collected
// path looks the remembered video's reward up under "cyclic_video_ads" when
// the wallet's state arrives.
//
// A reward answer that arrives while the connection is not authenticated is
// not shown, but the processed event is still published, so that an offer
// screen holding its state moves on.
//
// The connection, network manager, calculator, wallet backend and the
// game's seams outlive the resolver. Main thread only.
class VideoProgressiveAdsRewardResolver final
    : public Orvex::ZQAdsImplementation::ProgressiveAdsRewardResolver,
      public Orvex::ZQAdsImplementation::IVideoAdsRewardResolver {
public:
    static constexpr const char* CyclicVideoAdsActionId = "cyclic_video_ads";
    static constexpr const char* CharacterProductType = "character";

    VideoProgressiveAdsRewardResolver(Orvex::Net::VorlinkComm& vorlinkComm,
                                      Orvex::ZQAdsImplementation::VideoAdsNetworkManager& networkManager,
                                      Orvex::ZQAdsImplementation::IAdsRewardCalculator& rewardCalculator,
                                      Orvex::Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend,
                                      IGameAdManagers& adManagers, IAdRewardCardPacks& cardPacks,
                                      IAdRewardsWindow& rewardsWindow);

    [[nodiscard]] std::int32_t AlreadyCollectedVideoIndex() const noexcept {
        return alreadyCollectedVideoIndex;
    }

    // True when any change's product type is "character".
    [[nodiscard]] static bool HasCharacterCards(const Orvex::Qbx::ProductPropertyValueChanges* changes);

protected:
    [[nodiscard]] std::string GetActionId() const override { return {}; }
    [[nodiscard]] Orvex::ZQAdsImplementation::VideoAdsActionType GetRequestActionType() const override;
    [[nodiscard]] Orvex::ZQAdsImplementation::VideoAdsActionType GetResponseActionType() const override;
    [[nodiscard]] Orvex::Core::TimerCounterData GetTimerCountData() const override;
    void HandleFailureRewardResponse(
        const vorlink::user_proto::CollectVideoAdsRewardResponse::Failure& failure) override;
    void ProcessWalletChangesForAlreadyCollectedFailure(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) override;
    void HandleQbxRewards(const std::optional<Orvex::Qbx::QbxUpdate>& update,
                          const Orvex::ZQAdsImplementation::AdsRewardData& rewardData) override;

private:
    void HandleRewards(const Orvex::ZQAdsImplementation::AdsRewardData& rewardData,
                       const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
                       bool hasCharacterCards, const std::optional<Orvex::Qbx::ContextData>& contextData);
    static void HandleRewardProcessFinish();

    IGameAdManagers& adManagers_;
    IAdRewardCardPacks& cardPacks_;
    IAdRewardsWindow& rewardsWindow_;
    std::int32_t alreadyCollectedVideoIndex = 0;
};

// The progressive resolvers' retry timing: maxAttempts and initialValue of
// the RewardTokenClaimSettings row "progressiveAdsExponentialRequest", read
// at each call; a zero count-down (logged) without the row.
[[nodiscard]] Orvex::Core::TimerCounterData ProgressiveAdsRetryTiming();

}  // namespace Corvalis::Ads
