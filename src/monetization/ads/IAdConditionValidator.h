#pragma once

namespace Orvex::ZQAdsImplementation {

// The game's rule for interstitials: whether one may be shown now, and what
// became of the last one (whether the SDK displayed it).
class IAdConditionValidator {
public:
    virtual ~IAdConditionValidator() = default;
    [[nodiscard]] virtual bool CanShowAd() = 0;
    virtual void OnAdShown(bool success) = 0;
};

}  // namespace Orvex::ZQAdsImplementation
