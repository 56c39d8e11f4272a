/*
 * Builds on CustomVideoAdsManager and changes only the name a show is reported under, adding the
 * current video index to it.
 */
#include "monetization/ads/ProgressiveAdsManager.h"

#include <cstdint>
#include <utility>

namespace Orvex::ZQAdsImplementation {

ProgressiveAdsManager::ProgressiveAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                             VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                                             std::unique_ptr<VideoAdsListener> listener)
    : CustomVideoAdsManager(resolver, networkManager, provider, std::move(listener)) {}

ProgressiveAdsManager::~ProgressiveAdsManager() = default;

std::string ProgressiveAdsManager::ShowEventReportingName() {
    const std::shared_ptr<ProgressiveAdsState>& state = StateResolver().CurrentProgressionState();
    // Without a state the index is 0 and the name "placementRewardVideo_0"; at video index 3 it is
    // "placementRewardVideo_3". The base asks for it anew at each show.
    const std::uint32_t videoIndex = state ? state->VideoIndex() : 0;
    return std::string(EventReportingName) + "_" + std::to_string(videoIndex);
}

}  // namespace Orvex::ZQAdsImplementation
