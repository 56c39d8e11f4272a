#pragma once

#include <memory>
#include <optional>
#include <string>

#include "monetization/ads/IRewardResolver.h"
#include "monetization/ads/ProgressiveAdsRewardResolver.h"

namespace Corvalis::Ads {

// Passes the extra card after a pack opening on: while the connection is
// authenticated, changes that hold a product other than "token" publish
// VideoAds::OnExtraCardRewarded once with all the changes and the context
// data (the card-pack screens show the card from it); changes that are all
// tokens publish nothing. The connection, network manager, calculator and
// wallet backend outlive the resolver. Main thread only.
class ExtraCardRewardResolver final : public Orvex::ZQAdsImplementation::ProgressiveAdsRewardResolver,
                                      public Orvex::ZQAdsImplementation::IExtraCardRewardResolver {
public:
    static constexpr const char* ActionId = "extra_card_video_ads";
    static constexpr const char* TokenProductType = "token";

    using ProgressiveAdsRewardResolver::ProgressiveAdsRewardResolver;

protected:
    [[nodiscard]] std::string GetActionId() const override { return ActionId; }
    [[nodiscard]] Orvex::ZQAdsImplementation::VideoAdsActionType GetRequestActionType() const override;
    [[nodiscard]] Orvex::ZQAdsImplementation::VideoAdsActionType GetResponseActionType() const override;
    [[nodiscard]] Orvex::Core::TimerCounterData GetTimerCountData() const override;
    void ProcessWalletChangesForAlreadyCollectedFailure(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) override;
    void HandleQbxRewards(const std::optional<Orvex::Qbx::QbxUpdate>& update,
                          const Orvex::ZQAdsImplementation::AdsRewardData& rewardData) override;

private:
    void HandleRewards(const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
                       const std::optional<Orvex::Qbx::ContextData>& contextData);
};

}  // namespace Corvalis::Ads
