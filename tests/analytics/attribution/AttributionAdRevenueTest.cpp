/*
 * Raises paid-impression callbacks on four ad managers and checks what the attribution manager
 * then logs on a fake SDK. An impression travels from an ad manager's listener to the attribution
 * manager, which gets at the ad managers through the service locator, and ends as a LogAdRevenue
 * call whose ad type depends on the manager that raised it. The fake SDK and the setting are put
 * in place before the attribution manager is created, and both are global, so TearDown has to undo
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/CardAdsFixture.h"
#include "analytics/attribution/TornelAppsflyerManager.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "options/DeveloperSettings.h"
#include "platform/attribution/FakeAttributionSdk.h"
#include "platform/engine/GameObject.h"

namespace {

namespace ads = Orvex::ZQAdsImplementation;

// The game's attribution manager over the ad stack's four managers.
class AttributionAdRevenue : public AdsTest::FullAdsStackTest {
protected:
    // The attribution manager goes first, while the locator and the SDK it was given still exist.
    // A null manager means the test has already destroyed it or never made one. The global SDK
    // pointer is cleared because it points at a member of this fixture.
    void TearDown() override {
        if (manager != nullptr) Platform::Object::DestroyImmediate(manager->GetGameObject());
        locator.reset();
        Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
        Corvalis::DevTools::DeveloperSettings::EnableAppsflyer.SetValue(false);
        FullAdsStackTest::TearDown();
    }

    // T alone picks the ad manager, and with it the ad type expected later; the impression's
    // currency keeps its default.
    template <class T>
    void Impression(const std::string& provider, double revenue) {
        Zq::Ads::ImpressionData impression;
        impression.RevenueAmount = revenue;
        impression.AdUnit = std::string(T::ManagerTypeName);
        impression.Placement = "placement";
        locator->GetAdManagerOrNull<T>()->AdListener().OnImpressionRegisteredCallback().Raise(
            nullptr, provider, impression);
    }

    std::unique_ptr<ads::AdsServiceLocator> locator = std::make_unique<ads::AdsServiceLocator>();
    Platform::Attribution::FakeAttributionSdk sdk;
    Corvalis::Analytics::TornelAppsflyerManager* manager = nullptr;
};

TEST_F(AttributionAdRevenue, EveryManagersPaidImpressionIsReportedWithItsAdType) {
    locator->Initialize(resolver);
    Platform::Attribution::AttributionSdk::SetCurrent(&sdk);
    Corvalis::DevTools::DeveloperSettings::EnableAppsflyer.SetValue(true);
    manager = Platform::GameObject::Create("Attribution")
                  ->AddComponent<Corvalis::Analytics::TornelAppsflyerManager>();
    Corvalis::Analytics::TornelAppsflyerServices services;
    services.adsServiceLocator = locator.get();
    manager->Construct(std::move(services));
    Frames(1);
    manager->OnGameInitialStateEntered();
    Frames(2);
    // Calls made during start-up are dropped, so the counts below cover impressions only.
    sdk.ClearCalls();

    Impression<ads::ProgressiveAdsManager>("net-a", 0.5);
    Impression<ads::GachaAccelerationAdsManager>("net-b", 0.25);
    Impression<ads::ExtraCardAdsManager>("net-c", 0.125);
    Impression<ads::InterstitialAdsManager>("net-d", 1);
    const auto revenues = sdk.CallsNamed("LogAdRevenue");
    // This must stop the test on a mismatch, because the loop below indexes revenues by the length
    // of the expected list.
    ASSERT_EQ(revenues.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"net-a", "rewarded"}, {"net-b", "rewarded"}, {"net-c", "rewarded"}, {"net-d", "interstitial"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(revenues[i].arguments[0], expected[i].first);
        EXPECT_EQ(revenues[i].arguments[1], "2");
        // Parameter 2 is the ad type, after the ad unit and the placement.
        EXPECT_EQ(revenues[i].parameters.at(2).second, expected[i].second);
    }
    // Gone with the manager: later impressions reach nothing.
    Platform::Object::DestroyImmediate(manager->GetGameObject());
    // Without this TearDown would destroy the same object a second time.
    manager = nullptr;
    Impression<ads::InterstitialAdsManager>("net-d", 1);
    // The count stays at the four earlier calls, which shows that the destroyed manager no longer
    // listens to the interstitial manager.
    EXPECT_EQ(sdk.CallsNamed("LogAdRevenue").size(), 4u);
}

}  // namespace
