#include "app/install/GameAds.h"

#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/game/ExtraCardConditionValidator.h"

namespace Corvalis::Install {

bool GameExtraCardFeature::IsFeatureEnabled() const {
    return Ads::ExtraCardConditionValidator::IsFeatureEnabled();
}

UI::IInterstitialBannerValidator* GameInterstitialAdsLocator::GameInterstitialValidatorOrNull() {
    auto* manager = stack_.GetAdManagerOrNull<Orvex::ZQAdsImplementation::InterstitialAdsManager>();
    return manager != nullptr
               ? dynamic_cast<UI::IInterstitialBannerValidator*>(&manager->ConditionValidator())
               : nullptr;
}

}  // namespace Corvalis::Install
