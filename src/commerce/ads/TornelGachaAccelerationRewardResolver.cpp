/*
 * Wraps the base resolver's reward request in a timed retry loop. AskForReward stores the request,
 * a retry answer arms the counter, and the end of the count sends the stored request again, until
 * a success or failure clears it.
 */
#include "commerce/ads/TornelGachaAccelerationRewardResolver.h"

#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"

namespace Corvalis::Ads {

namespace ads = Orvex::ZQAdsImplementation;
using Answer = vorlink::user_proto::CollectGachaAccelerationResponse;

TornelGachaAccelerationRewardResolver::TornelGachaAccelerationRewardResolver(
    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
    ads::GachaAccelerationNetworkManager& networkManager, IAdRewardCardPacks& cardPacks)
    : GachaAccelerationRewardResolver(std::move(vorlinkComm), networkManager), cardPacks_(cardPacks) {
    // The callback holds a bare `this`, so it must not fire after destruction; the destructor
    // stops a running counter first.
    retryCounter.RegisterOnCountingFinished([this] { OnCountingFinished(); });
}

TornelGachaAccelerationRewardResolver::~TornelGachaAccelerationRewardResolver() {
    if (retryCounter.IsCounterActive()) retryCounter.StopCounter();
    retryCounter.ResetEvents();
}

void TornelGachaAccelerationRewardResolver::AskForReward(const ads::GachaRewardRequestData& data) {
    lastRewardRequestData = data;
    GachaAccelerationRewardResolver::AskForReward(data);
}

void TornelGachaAccelerationRewardResolver::HandleSuccessRewardResponse(const Answer::Success& success) {
    // Cleared before the base runs, so code called from there already sees an empty request. The
    // failure path clears last.
    ResetLastRewardRequestData();
    GachaAccelerationRewardResolver::HandleSuccessRewardResponse(success);
}

void TornelGachaAccelerationRewardResolver::HandleRetryRewardResponse(const Answer::Retry& retry) {
    // Every retry counts down from the initial value again; no attempts are counted.
    retryCounter.Rearm(ProgressiveAdsRetryTiming());
    GachaAccelerationRewardResolver::HandleRetryRewardResponse(retry);
}

void TornelGachaAccelerationRewardResolver::OnCountingFinished() {
    retryCounter.StopCounter();
    // A copy: AskForReward stores what it is given.
    const ads::GachaRewardRequestData again = lastRewardRequestData;
    // Goes through this class's own override, which stores the request again for a further retry.
    AskForReward(again);
}

void TornelGachaAccelerationRewardResolver::HandleFailureRewardResponse(const Answer::Failure& failure) {
    GachaAccelerationRewardResolver::HandleFailureRewardResponse(failure);
    // Other failure reasons only forget the request.
    if (failure.reason() == Answer::Failure::ALREADY_COLLECTED) cardPacks_.SendGetSlotsRequest();
    ResetLastRewardRequestData();
}

std::string TornelGachaAccelerationRewardResolver::HandleGachaAccelerationReward(
    const std::string& updatedSlot) {
    // An empty string stands for a slot whose pack the service did not name.
    return cardPacks_.UpdateGachaSlot(updatedSlot).value_or(std::string());
}

}  // namespace Corvalis::Ads
