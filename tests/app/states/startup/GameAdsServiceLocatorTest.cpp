/*
 * Checks the start-up's ad locator over a stack that builds no managers, with fakes bound in a
 * container and an SDK that records its calls. A test passes the container to Initialize, acts
 * through the provider seam or the preloads, and compares the recorded calls. Setup reaches the
 * SDK only once Initialize has run, and the provider reports itself initialised only after the SDK
 * completes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/states/startup/GameAdsServiceLocator.h"
#include "monetization/ads/IDependencyResolver.h"
#include "net/backend/VorlinkComm.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "platform/di/DiContainer.h"
#include "support/CoreFixture.h"
#include "support/FakeAdsSeams.h"

namespace {

namespace ads = Orvex::ZQAdsImplementation;
using Corvalis::States::AdManagerType;
using Strings = std::vector<std::string>;

// A stack without its four managers, whose bindings this fixture leaves out
// (GameAdsStackTest builds them on the loopback backend).
class StackWithoutManagers final : public ads::AdsServiceLocator {
protected:
    void RegisterManagers(Corvalis::Install::IDependencyResolver&, ads::IVideoAdsErrorResolver&,
                          ads::AdsProvider&) override {}
};

// The start-up's view of the real ad stack over the scriptable SDK.
class GameAdsServiceLocatorTest : public CorvaTest::CoreTest {
protected:
    GameAdsServiceLocatorTest() {
        // The locator member already exists when this body runs; it meets these bindings only when
        // a test hands the container to Initialize.
        Platform::Ads::AdMediation::SetCurrent(&sdk);
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<ads::ITargetedAdsConsent>().FromInstance(&consent);
        container.Bind<ads::IAdsAppKeyProvider>().FromInstance(&appKeys);
        container.Bind<ads::IVideoAdsErrorResolver>().FromInstance(&errors);
    }
    void TearDown() override {
        // The locator goes first, while the container, the fakes and the SDK it was given are
        // still alive.
        locator.reset();
        comm->Close();
        CoreTest::TearDown();
    }

    Platform::Ads::FakeAdMediationSdk sdk;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm =
        Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:9", nullptr, 20000);
    CorvaTest::FakeTargetedAdsConsent consent;
    CorvaTest::FakeAdsAppKeyProvider appKeys;
    CorvaTest::FakeVideoAdsErrorResolver errors;
    Platform::DiContainer container;
    std::unique_ptr<Corvalis::States::GameAdsServiceLocator> locator =
        std::make_unique<Corvalis::States::GameAdsServiceLocator>(std::make_unique<StackWithoutManagers>());
};

TEST_F(GameAdsServiceLocatorTest, TheProviderSeamStartsTheSdkAndReportsItsInitialisation) {
    // A Setup before Initialize makes no SDK call and does not use up the start: the one after
    // Initialize still does all of it.
    locator->AdProvider().Setup();
    EXPECT_FALSE(locator->AdProvider().IsInitialized());
    EXPECT_EQ(sdk.Calls(), Strings{});

    locator->Initialize(container);
    locator->AdProvider().Setup();
    // The whole list is compared, so consent must come before Init, and a repeated Init would fail
    // the test.
    EXPECT_EQ(sdk.Calls(), (Strings{"SetConsent(false)", "Init(test-app-key; RewardedVideo, Interstitial)"}));
    EXPECT_FALSE(locator->AdProvider().IsInitialized());
    sdk.CompleteInitialization();
    EXPECT_TRUE(locator->AdProvider().IsInitialized());
}

TEST_F(GameAdsServiceLocatorTest, AStackWithoutManagersLeavesEverySeamNullAndPreloadsNothing) {
    locator->Initialize(container);
    for (AdManagerType type : {AdManagerType::ProgressiveAds, AdManagerType::GachaAcceleration,
                               AdManagerType::Interstitial, AdManagerType::ExtraCard}) {
        EXPECT_EQ(locator->GetAdManagerOrNull(type), nullptr) << Corvalis::States::AdManagerTypeName(type);
    }
    EXPECT_EQ(locator->GetInterstitialAdsManagerOrNull(), nullptr);
    locator->PreloadInterstitial();
    locator->PreloadProgressiveRewardedVideo();
    // A preload may be polled rather than issued at once, so frames run before the check. Setup is
    // not called here, so not even the consent and Init calls are recorded.
    Frames(200);
    EXPECT_EQ(sdk.Calls(), Strings{});
}

}  // namespace
