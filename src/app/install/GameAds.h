#pragma once

#include "app/states/startup/PromoAdsSeams.h"

namespace Corvalis::Install {

// The ads initialisation's extra-card switch: the game's extra-card rule
// (Ads::ExtraCardConditionValidator::IsFeatureEnabled, the progressive-ads
// and card-pack feature switches both on), read at each call. Holds nothing.
class GameExtraCardFeature final : public States::IExtraCardConditionValidator {
public:
    [[nodiscard]] bool IsFeatureEnabled() const override;
};

}  // namespace Corvalis::Install
