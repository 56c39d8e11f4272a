#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "monetization/ads/AdsManager.h"
#include "monetization/ads/IAdConditionValidator.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

// Full-screen interstitials on "placementInterstitial", gated by the game's
// condition validator (IAdConditionValidator, resolved at construction; it
// outlives the manager). One show at a time holds the caller's callback:
//  - the validator refuses: the callback gets false at once, nothing else;
//  - the wrapper refuses: the callback gets false;
//  - the wrapper accepts: OnInterstitialShown goes out on the global bus and
//    the callback waits for the close, which answers true, then the callback
//    handler's OnAdFinished;
//  - the SDK then fails to display it: the validator hears OnAdShown(false)
//    and the callback gets false (no close will come);
//  - a second show while one is pending answers the first caller false;
//  - before Initialize nothing is shown and the callback gets false at once
//    (the match flow waits for the answer before it leaves the match).
// Main thread only.
class InterstitialAdsManager final : public AdsManager<InterstitialAdsManager> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::InterstitialAdsManager;

    InterstitialAdsManager(::Corvalis::Install::IDependencyResolver& resolver, IAdProvider& provider,
                           std::unique_ptr<IAdsListener> listener);

    [[nodiscard]] IAdConditionValidator& ConditionValidator() noexcept { return conditionValidator_; }
    // AdsManager::ShowAd, answering false at once before Initialize.
    void ShowAd(std::optional<Zq::Ads::CustomParameters> parameters = std::nullopt,
                AdShowCallback onShown = nullptr);
    // As ShowAd, without asking the validator; before Initialize it shows
    // nothing and answers false at once.
    void ForceShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown);
    // Whether a caller waits for the current interstitial's end.
    [[nodiscard]] bool HasPendingShowCallback() const noexcept { return static_cast<bool>(showAdCallback_); }

protected:
    void InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown) override;

private:
    void OnShowAd(bool success);
    void OnAdDisplayed(bool success);
    void OnAdDismissed();
    // Forgets the pending callback, then answers it.
    void AnswerPending(bool result);

    IAdConditionValidator& conditionValidator_;
    AdShowCallback showAdCallback_;
    Platform::Subscription validatorShown_;
    Platform::Subscription displayed_;
    Platform::Subscription dismissed_;
};

}  // namespace Orvex::ZQAdsImplementation
