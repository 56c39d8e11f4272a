/*
 * Renders a cycle state as a heading line and a line of values.
 */
#include "monetization/ads/ProgressiveAdsState.h"

#include "core/util/Json.h"

namespace Orvex::ZQAdsImplementation {

std::string ProgressiveAdsState::ToString() const {
    // The remaining time is that of the moment of the call, since the cycle timer lowers it in
    // place.
    return "Progressive Ads State:\nCycleDuration:" + Core::Json::RoundTripText(cycleDuration_) +
           ", CycleIndex:" + std::to_string(cycleIndex_) + ", VideoIndex:" + std::to_string(videoIndex_) +
           ", RemainingCycleDuration:" + Core::Json::RoundTripText(remainingCycleDuration_) +
           ", IsCycleDepleted: " + (isCycleDepleted_ ? "True" : "False");
}

}  // namespace Orvex::ZQAdsImplementation
