#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "monetization/ads/AdsServiceLocator.h"
#include "rewards/screens/CardPackScreenSeams.h"

namespace Orvex::ZQAdsImplementation {
class ExtraCardAdsManager;
class GachaAccelerationAdsManager;
}  // namespace Orvex::ZQAdsImplementation

namespace Corvalis::States {

// The card-pack screens' view of the ads library: its card-pack acceleration
// and extra-card managers behind the screens' narrow interfaces. A manager
// the stack has not registered (or a stack not initialised) answers null.
// The stack outlives the locator; the seams live as long as the locator.
// Main thread only.
class CardPackAdsLocator final : public UI::ICardPackAdsLocator {
public:
    explicit CardPackAdsLocator(Orvex::ZQAdsImplementation::AdsServiceLocator& stack);
    ~CardPackAdsLocator() override;
    CardPackAdsLocator(const CardPackAdsLocator&) = delete;
    CardPackAdsLocator& operator=(const CardPackAdsLocator&) = delete;

    [[nodiscard]] UI::IGachaAccelerationAdsManager* GetGachaAccelerationAdsManagerOrNull() override;
    [[nodiscard]] UI::IExtraCardAdsManager* GetExtraCardAdsManagerOrNull() override;

private:
    class AccelerationSeam;
    class ExtraCardSeam;

    Orvex::ZQAdsImplementation::AdsServiceLocator& stack_;
    std::unique_ptr<AccelerationSeam> acceleration_;
    std::unique_ptr<ExtraCardSeam> extraCard_;
};

}  // namespace Corvalis::States
