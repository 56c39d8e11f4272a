/*
 * Runs interstitial shows and makes sure the waiting caller gets one answer. A request passes the
 * initialization check and the validator, then ForceShowAd stores the callback and asks the
 * wrapper. A refusal, a display failure, a close or a newer request each end in AnswerPending,
 * which empties the stored callback.
 */
#include "monetization/ads/InterstitialAdsManager.h"

#include <utility>

#include "core/events/GlobalEventDispatcher.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/OnInterstitialShown.h"

namespace Orvex::ZQAdsImplementation {

InterstitialAdsManager::InterstitialAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                               IAdProvider& provider, std::unique_ptr<IAdsListener> listener)
    : AdsManager(resolver, provider, std::move(listener)),
      conditionValidator_(resolver.Resolve<IAdConditionValidator>()) {
    // The validator hears of the display first, then the pending caller.
    validatorShown_ = AdListener().OnAdShownCallback().Subscribe(
        [this](bool success) { conditionValidator_.OnAdShown(success); });
    // These handlers capture this, so the subscriptions are kept as members and last no longer
    // than the manager.
    displayed_ = AdListener().OnAdShownCallback().Subscribe([this](bool success) { OnAdDisplayed(success); });
    dismissed_ = AdListener().OnAdDismissedCallback().Subscribe([this] { OnAdDismissed(); });
}

void InterstitialAdsManager::ShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                    AdShowCallback onShown) {
    if (!IsInitialized()) {
        if (onShown) onShown(false);
        return;
    }
    AdsManager::ShowAd(std::move(parameters), std::move(onShown));
}

void InterstitialAdsManager::InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                            AdShowCallback onShown) {
    // Only this path asks the validator; a refusal here leaves an already pending caller
    // untouched.
    if (conditionValidator_.CanShowAd()) {
        ForceShowAd(std::move(parameters), std::move(onShown));
    } else if (onShown) {
        onShown(false);
    }
}

void InterstitialAdsManager::ForceShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                         AdShowCallback onShown) {
    if (!IsInitialized()) {
        if (onShown) onShown(false);
        return;
    }
    // A replaced caller would otherwise wait for ever.
    AnswerPending(false);
    // Stored before the request goes out, so a failure reported during the call can already find
    // it.
    showAdCallback_ = std::move(onShown);
    // Counted before the wrapper answers, so refused requests are included.
    Zq::Ads::EventReport::AdOpportunity(GetPlacement());
    AdsManager::InternalShowAd(std::move(parameters), [this](bool success) { OnShowAd(success); });
}

void InterstitialAdsManager::OnShowAd(bool success) {
    if (success) {
        Core::GlobalEventDispatcher::Publish(AdsEvents::OnInterstitialShown{});
    } else {
        AnswerPending(false);
    }
}

void InterstitialAdsManager::OnAdDisplayed(bool success) {
    if (!success) AnswerPending(false);
}

void InterstitialAdsManager::OnAdDismissed() {
    // The caller hears first; OnAdFinished follows even when no callback was pending.
    AnswerPending(true);
    if (AdsCallbackHandler != nullptr) AdsCallbackHandler->OnAdFinished();
}

void InterstitialAdsManager::AnswerPending(bool result) {
    // Emptied before the call, so a callback that starts another show can store a new one without
    // it being lost or answered here.
    AdShowCallback pending = std::exchange(showAdCallback_, nullptr);
    if (pending) pending(result);
}

}  // namespace Orvex::ZQAdsImplementation
