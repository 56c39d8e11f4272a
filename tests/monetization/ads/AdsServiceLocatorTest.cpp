#include <gtest/gtest.h>

#include <memory>

#include "ads/CardAdsFixture.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "monetization/ads/VideoAdsNetworkManager.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;

class NoSlotResolver final : public ads::GachaAccelerationRewardResolver {
public:
    using GachaAccelerationRewardResolver::GachaAccelerationRewardResolver;

protected:
    std::string HandleGachaAccelerationReward(const std::string&) override { return {}; }
};

// The library's locator with every binding the four managers resolve.
class Locator : public CardAdsTest {
protected:
    void SetUp() override {
        CardAdsTest::SetUp();
        videoNetwork = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        accelerationNetwork = std::make_unique<ads::GachaAccelerationNetworkManager>(comm);
        accelerationRewards = std::make_unique<NoSlotResolver>(comm, *accelerationNetwork);
        container.Bind<ads::VideoAdsNetworkManager>().FromInstance(videoNetwork.get());
        container.Bind<ads::IVideoAdsRewardResolver>().FromInstance(
            static_cast<ads::IVideoAdsRewardResolver*>(&videoRewards));
        container.Bind<ads::IExtraCardRewardResolver>().FromInstance(
            static_cast<ads::IExtraCardRewardResolver*>(&extraCardRewards));
        container.Bind<ads::GachaAccelerationRewardResolver>().FromInstance(
            static_cast<ads::GachaAccelerationRewardResolver*>(accelerationRewards.get()));
        container.Bind<ads::IAdConditionValidator>().FromInstance(&validator);
    }
    void TearDown() override {
        locator.reset();
        accelerationRewards.reset();
        CardAdsTest::TearDown();
    }

    template <class T>
    [[nodiscard]] Zq::Ads::IRewardedVideosListener* RewardedListenerOf() {
        return dynamic_cast<Zq::Ads::IRewardedVideosListener*>(
            &locator->GetAdManagerOrNull<T>()->AdListener());
    }

    std::unique_ptr<ads::VideoAdsNetworkManager> videoNetwork;
    std::unique_ptr<ads::GachaAccelerationNetworkManager> accelerationNetwork;
    FakeRewardResolver<ads::IVideoAdsRewardResolver> videoRewards;
    FakeRewardResolver<ads::IExtraCardRewardResolver> extraCardRewards;
    std::unique_ptr<NoSlotResolver> accelerationRewards;
    CorvaTest::FakeAdConditionValidator validator;
    std::unique_ptr<ads::AdsServiceLocator> locator = std::make_unique<ads::AdsServiceLocator>();
};

TEST_F(Locator, InitializeRegistersTheFourManagersWithTheExtraCardListenerLast) {
    locator->Initialize(resolver);
    ASSERT_NE(locator->GetAdManagerOrNull<ads::ProgressiveAdsManager>(), nullptr);
    ASSERT_NE(locator->GetAdManagerOrNull<ads::GachaAccelerationAdsManager>(), nullptr);
    ASSERT_NE(locator->GetAdManagerOrNull<ads::InterstitialAdsManager>(), nullptr);
    ASSERT_NE(locator->GetAdManagerOrNull<ads::ExtraCardAdsManager>(), nullptr);
    EXPECT_EQ(&Zq::Ads::RewardedVideos::Listener(), RewardedListenerOf<ads::ExtraCardAdsManager>());
    EXPECT_EQ(&Zq::Ads::Interstitials::Listener(),
              dynamic_cast<Zq::Ads::IInterstitialsListener*>(
                  &locator->GetAdManagerOrNull<ads::InterstitialAdsManager>()->AdListener()));
    // A manager that preloads takes the rewarded callbacks over.
    auto* acceleration = locator->GetAdManagerOrNull<ads::GachaAccelerationAdsManager>();
    acceleration->Initialize();
    static_cast<void>(acceleration->PreloadAd(nullptr));
    EXPECT_EQ(&Zq::Ads::RewardedVideos::Listener(), RewardedListenerOf<ads::GachaAccelerationAdsManager>());
}

}  // namespace
}  // namespace AdsTest
