/*
 * Holds no state and reads the placement's format afresh in each callback, so nothing here has to
 * be set up first. Load, show, dismiss, click and reward are reported to EventReport whatever the
 * format, so a placement that is neither rewarded nor interstitial is still counted. Impressions
 * skip the report and go straight to the listener.
 */
#include "monetization/ads/PlacementListenerAux.h"

#include "monetization/ads/AdListeners.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/Placement.h"

namespace Zq::Ads {

namespace {

// The placement is dereferenced unchecked, and each callback below comes through here, so none of
// them may be given a null placement.
bool IsRewarded(const Placement* placement) { return placement->GetAdFormat() == AdFormat::RewardedVideos; }
bool IsInterstitial(const Placement* placement) {
    return placement->GetAdFormat() == AdFormat::Interstitials;
}

}  // namespace

void PlacementListenerAux::OnPlacementLoaded(Placement* placement, const std::string& networkName,
                                             bool success, const std::string& message) {
    // A failed load is reported with the message but without the network name. The listener gets
    // only the success flag, so the message goes no further than the report.
    if (success) {
        EventReport::LoadSuccess(placement, networkName);
    } else {
        EventReport::LoadFailure(placement, message);
    }
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoLoaded(placement, networkName, success);
    } else if (IsInterstitial(placement)) {
        Interstitials::Listener().OnInterstitialLoaded(placement, networkName, success);
    }
}

void PlacementListenerAux::OnPlacementShown(Placement* placement, const std::string& networkName,
                                            bool success, const std::string& message) {
    // Unlike a failed load, a failed show is reported with its network name as well as the
    // message.
    if (success) {
        EventReport::Show(placement, networkName);
    } else {
        EventReport::ShowFailure(placement, networkName, message);
    }
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoShown(placement, networkName, success);
    } else if (IsInterstitial(placement)) {
        Interstitials::Listener().OnInterstitialShown(placement, networkName, success);
    }
}

void PlacementListenerAux::OnPlacementDismissed(Placement* placement, const std::string& networkName) {
    // Reported before the listener runs, so whatever the listener starts from its callback is
    // reported after this dismissal.
    EventReport::Dismiss(placement, networkName);
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoDismissed(placement, networkName);
    } else if (IsInterstitial(placement)) {
        Interstitials::Listener().OnInterstitialDismissed(placement, networkName);
    }
}

void PlacementListenerAux::OnPlacementClicked(Placement* placement, const std::string& networkName) {
    EventReport::Click(placement, networkName);
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoClicked(placement, networkName);
    } else if (IsInterstitial(placement)) {
        Interstitials::Listener().OnInterstitialClicked(placement, networkName);
    }
}

void PlacementListenerAux::OnPlacementRewarded(Placement* placement, const std::string& networkName,
                                               const std::string& currency, std::int32_t amount) {
    // The report does not depend on the format, but only the rewarded-video listener has a reward
    // call: a reward of 5 on an interstitial is reported and reaches no listener.
    EventReport::Reward(placement, networkName, currency, amount);
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoRewarded(placement, networkName, currency, amount);
    }
}

void PlacementListenerAux::OnPlacementImpressionRegistered(Placement* placement,
                                                           const std::string& networkName,
                                                           const ImpressionData& impressionData) {
    if (IsRewarded(placement)) {
        RewardedVideos::Listener().OnRewardedVideoImpressionRegistered(placement, networkName,
                                                                       impressionData);
    } else if (IsInterstitial(placement)) {
        Interstitials::Listener().OnInterstitialImpressionRegistered(placement, networkName, impressionData);
    }
}

}  // namespace Zq::Ads
