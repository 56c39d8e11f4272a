/*
 * Runs the start-up's locator over the full stack: lookups of the managers, cycle state requests,
 * gated preloads and the showing of an interstitial. The stack tests call Initialize, then Setup,
 * wait for the SDK to complete, and then initialise the managers they use. Time moves only by
 * frames the test runs, and with the scripted SDK the test raises each event itself. The last two
 * tests use the headless programs' network instead, which completes by itself a frame after Init.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/CardAdsFixture.h"
#include "app/headless/HeadlessServices.h"
#include "app/states/startup/GameAdsServiceLocator.h"
#include "support/TestBackendAds.h"

namespace AdsTest {
namespace {

using Corvalis::States::AdManagerType;

// The start-up's locator over the library's stack with its four managers,
// driven as the ads initialisation drives it, on the loopback backend.
class GameAdsStack : public FullAdsStackTest {
protected:
    void SetUp() override {
        FullAdsStackTest::SetUp();
        // Comes after the base SetUp because it dereferences the fixture's backend.
        ads.Serve(*backend);
    }
    void TearDown() override {
        // The locator is released before the base tear-down takes apart what the stack runs on.
        locator.reset();
        FullAdsStackTest::TearDown();
    }

    // A frame is 0.02 s. Adding 0.5 rounds to the nearest frame, so a quotient slightly under a
    // whole number loses none: 2.1 s gives 105 frames and 5 s gives 250.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    CorvaTest::TestBackendAds ads;
    std::unique_ptr<Corvalis::States::GameAdsServiceLocator> locator =
        std::make_unique<Corvalis::States::GameAdsServiceLocator>();
};

TEST_F(GameAdsStack, EveryManagerIsBehindItsSeamOnceBuiltAndTheCycleManagersAskTheirState) {
    // Until Initialize has run, these lookups answer null instead of building a manager on demand.
    EXPECT_EQ(locator->GetAdManagerOrNull(AdManagerType::ProgressiveAds), nullptr);
    EXPECT_EQ(locator->GetInterstitialAdsManagerOrNull(), nullptr);
    Connect();
    locator->Initialize(container);
    locator->AdProvider().Setup();
    EXPECT_FALSE(locator->AdProvider().IsInitialized());
    sdk.CompleteInitialization();
    ASSERT_TRUE(locator->AdProvider().IsInitialized());

    for (AdManagerType type : {AdManagerType::ProgressiveAds, AdManagerType::ExtraCard}) {
        SCOPED_TRACE(Corvalis::States::AdManagerTypeName(type));
        Corvalis::States::IAdsManager* manager = locator->GetAdManagerOrNull(type);
        ASSERT_NE(manager, nullptr);
        manager->Initialize();
        ASSERT_NE(manager->StateResolver(), nullptr);
        Await(manager->StateResolver()->SendGetCyclicVideoAdsStateRequest());
    }
    // One request for each of the two managers in the loop. A request sent by a manager's own
    // Initialize would raise the count and fail here.
    ASSERT_EQ(ads.StateRequests().size(), 2u);
    // The acceleration and interstitial managers have no cycle state here.
    for (AdManagerType type : {AdManagerType::GachaAcceleration, AdManagerType::Interstitial}) {
        Corvalis::States::IAdsManager* manager = locator->GetAdManagerOrNull(type);
        ASSERT_NE(manager, nullptr) << Corvalis::States::AdManagerTypeName(type);
        EXPECT_EQ(manager->StateResolver(), nullptr);
    }
    // A second build changes nothing behind the seams.
    Corvalis::States::IAdsManager* progressive = locator->GetAdManagerOrNull(AdManagerType::ProgressiveAds);
    locator->Initialize(container);
    // The same pointer must come back, so a manager fetched earlier is still the current one after
    // a repeated Initialize.
    EXPECT_EQ(locator->GetAdManagerOrNull(AdManagerType::ProgressiveAds), progressive);
}

TEST_F(GameAdsStack, ThePreloadsWaitForTheirManagersGateAndTheInterstitialShowsThroughTheValidator) {
    locator->Initialize(container);
    locator->AdProvider().Setup();
    sdk.CompleteInitialization();
    // The fixture's validator is not the game's: the match flow sees none.
    ASSERT_NE(locator->GetInterstitialAdsManagerOrNull(), nullptr);
    EXPECT_EQ(locator->GetInterstitialAdsManagerOrNull()->ConditionValidator(), nullptr);
    // Drops what Setup recorded, so the counts below concern the preloads alone.
    sdk.ClearCalls();
    locator->PreloadInterstitial();
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 0);
    // 2.1 s is just over the 2 s poll, so a count of zero afterwards means the closed gate held
    // the load back, not that the wait was too short.
    RunSeconds(2.1);
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 0);
    // Once open, the manager's own first preload and the preload request
    // share one poll, 2 s of game time later.
    locator->GetAdManagerOrNull(AdManagerType::Interstitial)->Initialize();
    locator->PreloadInterstitial();
    RunSeconds(2.1);
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 1);
    sdk.RaiseInterstitialReady();
    // Empty means the callback has not run, which a plain bool could not tell from a reported
    // failure. The result is due when the ad closes, not when it appears.
    std::optional<bool> shown;
    locator->GetInterstitialAdsManagerOrNull()->ShowAd([&](bool success) { shown = success; });
    EXPECT_EQ(sdk.CountOf("ShowInterstitial"), 1);
    sdk.RaiseInterstitialShown();
    EXPECT_FALSE(shown.has_value());
    sdk.RaiseInterstitialClosed();
    EXPECT_EQ(shown, std::optional<bool>(true));
}

// The programs' ad network under the same stack: what the ads
// initialisation waits for comes in the next frame, and no ad is ever offered.
TEST_F(GameAdsStack, OnTheProgramsAdNetworkTheStackInitialisesInTheNextFrameAndOffersNoAd) {
    Corvalis::Headless::HeadlessAdMediationSdk network;
    Platform::Ads::AdMediation::SetCurrent(&network);
    Connect();
    locator->Initialize(container);
    locator->AdProvider().Setup();
    EXPECT_EQ(network.Initializations(), 1);
    // Setup has already called Init, but completion is not reported within the same call; it takes
    // a frame, which Pump then runs.
    EXPECT_FALSE(locator->AdProvider().IsInitialized());
    EXPECT_TRUE(Pump([&] { return locator->AdProvider().IsInitialized(); }));
    for (AdManagerType type : {AdManagerType::ProgressiveAds, AdManagerType::GachaAcceleration,
                               AdManagerType::Interstitial, AdManagerType::ExtraCard}) {
        locator->GetAdManagerOrNull(type)->Initialize();
    }
    Await(locator->GetAdManagerOrNull(AdManagerType::ProgressiveAds)
              ->StateResolver()
              ->SendGetCyclicVideoAdsStateRequest());
    locator->PreloadInterstitial();
    locator->PreloadProgressiveRewardedVideo();
    // 250 frames, enough for two of the 2 s polls, so both preload requests have had time to act.
    RunSeconds(5);
    std::optional<bool> shown;
    locator->GetInterstitialAdsManagerOrNull()->ShowAd([&](bool success) { shown = success; });
    RunSeconds(1);
    // Passes both when the callback reported false and when it never ran; only a reported success
    // fails.
    EXPECT_NE(shown, std::optional<bool>(true));
    EXPECT_EQ(network.Initializations(), 1);
    // The network is a local that dies before TearDown releases the locator, so the fixture's SDK
    // is made current again first.
    Platform::Ads::AdMediation::SetCurrent(&sdk);
}

TEST_F(GameAdsStack, TheProgramsAdNetworkReportsNothingOnceGone) {
    bool completed = false;
    {
        // Init leaves its completion to the next frame. The block destroys the network before any
        // frame runs, so a completion still queued would come due in the frames after it.
        Corvalis::Headless::HeadlessAdMediationSdk network;
        auto subscription = network.Events().initializationCompleted.Subscribe([&] { completed = true; });
        network.Init("key", {});
    }
    Frames(2);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace AdsTest
