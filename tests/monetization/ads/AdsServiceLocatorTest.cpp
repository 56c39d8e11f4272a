/*
 * Checks that initializing the service locator creates its four ad managers and which of their
 * listeners receives the wrapper's callbacks. The wrapper holds one listener for each ad format,
 * so the managers for rewarded videos compete for one slot and the latest to register wins. The
 * test reads the slot after Initialize and again after another manager has preloaded.
 */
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

// The library's locator with every binding the four managers resolve.
class Locator : public FullAdsStackTest {
protected:
    // The locator goes first, because the base then destroys the provider and the connection that
    // its managers work with.
    void TearDown() override {
        locator.reset();
        FullAdsStackTest::TearDown();
    }

    template <class T>
    [[nodiscard]] Zq::Ads::IRewardedVideosListener* RewardedListenerOf() {
        // Both sides of the comparison must be pointers to the same interface, so the listener is
        // cast across to it; one that does not implement it gives null. The manager must exist,
        // since the lookup result is dereferenced.
        return dynamic_cast<Zq::Ads::IRewardedVideosListener*>(
            &locator->GetAdManagerOrNull<T>()->AdListener());
    }

    // Only constructed here. Initialize waits for the test body, when SetUp has made the bindings.
    std::unique_ptr<ads::AdsServiceLocator> locator = std::make_unique<ads::AdsServiceLocator>();
};

TEST_F(Locator, InitializeRegistersTheFourManagersWithTheExtraCardListenerLast) {
    locator->Initialize(resolver);
    // ASSERT, because the checks below dereference these managers.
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
    // The result is dropped on purpose: what counts is the takeover of the listener, and no video
    // was made available.
    static_cast<void>(acceleration->PreloadAd(nullptr));
    EXPECT_EQ(&Zq::Ads::RewardedVideos::Listener(), RewardedListenerOf<ads::GachaAccelerationAdsManager>());
}

}  // namespace
}  // namespace AdsTest
