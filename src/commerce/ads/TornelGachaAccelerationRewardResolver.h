#pragma once

#include <memory>
#include <string>

#include "commerce/ads/GameAdsSeams.h"
#include "monetization/ads/AdsRewardRequestExponentialTimeCounter.h"
#include "monetization/ads/GachaAccelerationRewardResolver.h"
#include "monetization/ads/GachaRewardRequestData.h"

namespace Corvalis::Ads {

// The reward of a card-pack slot's speed-up video. Remembers the last
// request; a retry answer re-arms a count-down at `initialValue` seconds of
// the RewardTokenClaimSettings row "progressiveAdsExponentialRequest" and
// asks again with the remembered request when it ends (without end, at the
// same interval); a success or a failure forgets the request, and an
// AlreadyCollected failure asks the backend for the slots again. The
// updated slot of a success goes to the card-pack service, which names its
// pack. The connection, network manager and card packs outlive the
// resolver. Main thread only.
class TornelGachaAccelerationRewardResolver final
    : public Orvex::ZQAdsImplementation::GachaAccelerationRewardResolver {
public:
    TornelGachaAccelerationRewardResolver(
        std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
        Orvex::ZQAdsImplementation::GachaAccelerationNetworkManager& networkManager,
        IAdRewardCardPacks& cardPacks);
    ~TornelGachaAccelerationRewardResolver() override;

    void AskForReward(const Orvex::ZQAdsImplementation::GachaRewardRequestData& data) override;

    [[nodiscard]] const Orvex::ZQAdsImplementation::GachaRewardRequestData& LastRewardRequestData()
        const noexcept {
        return lastRewardRequestData;
    }
    [[nodiscard]] bool IsRetrying() const noexcept { return retryCounter.IsCounterActive(); }

protected:
    void HandleSuccessRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Success& success) override;
    void HandleRetryRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Retry& retry) override;
    void HandleFailureRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Failure& failure) override;
    [[nodiscard]] std::string HandleGachaAccelerationReward(const std::string& updatedSlot) override;

private:
    void OnCountingFinished();
    void ResetLastRewardRequestData() { lastRewardRequestData = {}; }

    IAdRewardCardPacks& cardPacks_;
    Orvex::ZQAdsImplementation::GachaRewardRequestData lastRewardRequestData;
    Orvex::ZQAdsImplementation::AdsRewardRequestExponentialTimeCounter retryCounter;
};

}  // namespace Corvalis::Ads
