#include "app/install/GameAds.h"

#include "monetization/ads/game/ExtraCardConditionValidator.h"

namespace Corvalis::Install {

bool GameExtraCardFeature::IsFeatureEnabled() const { return Ads::ExtraCardConditionValidator::IsFeatureEnabled(); }

}  // namespace Corvalis::Install
