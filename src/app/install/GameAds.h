#pragma once

#include "app/install/GameInstaller.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "windows/menus/ShopSeams.h"

namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}

namespace Corvalis::Install {

// Binds row `number` of the game's bindings (GameBindingRows) when it is one
// of the ad stack's, with `lifetime`: the mediation app keys (from the
// environment's settings), the failed-show popup, the two network managers,
// the reward calculator with the offer screens' icons, the interstitial
// rules, the three reward resolvers, the stack's locator with the seams the
// start-up, the match flow, the shop, the card-pack and the offer screens see
// it through, the extra-card rules and the hooks around an ad on screen
// (rows 22 to 32 and 34). False, binding nothing, for any other row.
bool BindGameAdsRow(Platform::DiContainer& container, int number, BindingLifetime lifetime);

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
