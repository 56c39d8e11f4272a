#pragma once

#include "app/states/startup/PromoAdsSeams.h"
#include "windows/menus/ShopSeams.h"

namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}

namespace Corvalis::Install {

// The ads initialisation's extra-card switch: the game's extra-card rule
// (Ads::ExtraCardConditionValidator::IsFeatureEnabled, the progressive-ads
// and card-pack feature switches both on), read at each call. Holds nothing.
class GameExtraCardFeature final : public States::IExtraCardConditionValidator {
public:
    [[nodiscard]] bool IsFeatureEnabled() const override;
};

// The shop banner's interstitial rule: the validator of the ad stack's
// interstitial manager when the stack has registered one and its validator
// is the game's, looked up at each call (none before the stack is built).
// The stack outlives it.
class GameInterstitialAdsLocator final : public UI::IInterstitialAdsLocator {
public:
    explicit GameInterstitialAdsLocator(Orvex::ZQAdsImplementation::AdsServiceLocator& stack) noexcept
        : stack_(stack) {}
    [[nodiscard]] UI::IInterstitialBannerValidator* GameInterstitialValidatorOrNull() override;

private:
    Orvex::ZQAdsImplementation::AdsServiceLocator& stack_;
};

}  // namespace Corvalis::Install
