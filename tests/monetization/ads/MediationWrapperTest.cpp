/*
 * Drives rewarded and interstitial placements and the SDK set-up against a recording SDK, with the
 * tests raising the SDK's callbacks in the order under test. A step is judged by the placement's
 * state, by the calls its listener received and by the funnel events or SDK calls it left behind.
 * These records grow through a test, so a test clears them before the part it compares as an exact
 * list. The two formats differ in loading: a rewarded Preload is answered within the call, while
 * an interstitial one stays in Loading until the SDK reports back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "monetization/ads/Configurator.h"
#include "monetization/ads/IronSourcePlacements.h"

namespace AdsTest {
namespace {

using Zq::Ads::Configurator;
using Zq::Ads::GDPRDataProtection;
using InterstitialPlacements = Zq::Ads::Interstitials;
using Zq::Ads::PlacementState;
using Zq::Ads::RewardedVideos;
using Strings = std::vector<std::string>;

class MediationWrapper : public AdsTest {
protected:
    // Listening starts before the test body, so callbacks from the first Preload are already
    // recorded.
    MediationWrapper() { ListenToBothFormats(); }

    // A rewarded placement shown and reported open by the SDK.
    void ShowRewarded(Zq::Ads::Placement& placement) {
        // Availability has to be set first, because the rewarded Preload answers from it at once.
        // Show leaves the placement in RequestingShow, and the raised callback moves it to
        // Showing. A failed ASSERT here returns from this helper but not from the calling test.
        sdk.SetRewardedVideoAvailable(true);
        ASSERT_TRUE(placement.Preload());
        ASSERT_TRUE(placement.Show());
        sdk.RaiseRewardedVideoShown();
        ASSERT_EQ(placement.GetState(), PlacementState::Showing);
    }
};

// A failed load must not block the next one, so the second attempt repeats the first exactly: None
// before, None after, and its own pair of funnel events.
TEST_F(MediationWrapper, RewardedPreloadWithoutVideoReportsAFailedLoadAndKeepsTheState) {
    auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(placement->Preload());
        EXPECT_EQ(placement->GetState(), PlacementState::None);
    }
    EXPECT_EQ(Steps(), (Strings{"start_load", "end_load_failure", "start_load", "end_load_failure"}));
    EXPECT_EQ(funnel[1].Text("failure_reason"), "");
    // A failed rewarded load reports its network as Unknown, while the successful load in the next
    // test reports UNKNOWN. The comparison is case-sensitive.
    EXPECT_EQ(listener.calls, (Strings{"RewardedLoaded(Unknown, false)", "RewardedLoaded(Unknown, false)"}));
    EXPECT_EQ(sdk.AvailabilityChecks(), 2);
}

TEST_F(MediationWrapper, RewardedPreloadWithVideoIsReadyInTheSameCall) {
    auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    sdk.SetRewardedVideoAvailable(true);
    EXPECT_TRUE(placement->Preload());
    EXPECT_EQ(placement->GetState(), PlacementState::Ready);
    EXPECT_EQ(Steps(), (Strings{"start_load", "end_load_success"}));
    EXPECT_EQ(listener.calls, Strings{"RewardedLoaded(UNKNOWN, true)"});
    // Ready already: no second load, no event.
    EXPECT_TRUE(placement->Preload());
    // The two events are start_load and end_load_success from the first call.
    EXPECT_EQ(funnel.size(), 2u);
}

TEST_F(MediationWrapper, ShowPassesServerParametersOnceAndAShowUnderWayAnswersTrue) {
    auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    sdk.SetRewardedVideoAvailable(true);
    ASSERT_TRUE(placement->Preload());
    placement->SetCustomParams({{"token_data", "abc"}});
    // Drops what Preload recorded, so the list below starts with the first Show.
    sdk.ClearCalls();
    EXPECT_TRUE(placement->Show());
    EXPECT_EQ(placement->GetState(), PlacementState::RequestingShow);
    // The second Show finds RequestingShow and answers true without reaching the SDK, which is why
    // the list below holds one ShowRewardedVideo.
    EXPECT_TRUE(placement->Show());
    EXPECT_EQ(placement->GetState(), PlacementState::RequestingShow);
    // The order matters: old server parameters are cleared before the new ones are set, and both
    // happen before the video is shown.
    EXPECT_EQ(sdk.Calls(), (Strings{"ClearRewardedVideoServerParameters()",
                                    "SetRewardedVideoServerParameters(token_data=abc)",
                                    "ShowRewardedVideo(placementRewardVideo)"}));
}

TEST_F(MediationWrapper, ShowOfAPlacementNotReadyIsRefused) {
    auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    EXPECT_FALSE(placement->Show());
    EXPECT_EQ(placement->GetState(), PlacementState::None);
    // CountOf gets the call's name without its argument, so a show of any placement would be
    // counted.
    EXPECT_EQ(sdk.CountOf("ShowRewardedVideo"), 0);
}

TEST_F(MediationWrapper, ARewardBeforeOrAfterTheCloseReachesTheListenerOnce) {
    for (bool rewardAfterClose : {false, true}) {
        SCOPED_TRACE(rewardAfterClose ? "reward after the close" : "reward before the close");
        auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
        ShowRewarded(*placement);
        // Removes the loaded and shown calls made by the helper, leaving the reward and the close
        // to compare.
        listener.calls.clear();
        if (!rewardAfterClose) sdk.RaiseRewardedVideoRewarded("coins", 20);
        sdk.RaiseRewardedVideoClosed();
        if (rewardAfterClose) {
            sdk.RaiseRewardedVideoRewarded("coins", 20);
            // The late reward used up the closed show: a repeat finds nothing.
            sdk.RaiseRewardedVideoRewarded("coins", 20);
        }
        // The expected order follows the SDK's order: reward then dismissal in the first pass,
        // dismissal then reward in the second. The second pass raises the reward twice and still
        // expects it once.
        Strings expected;
        if (!rewardAfterClose) expected.push_back("RewardedRewarded(UNKNOWN, coins, 20)");
        expected.push_back("RewardedDismissed(UNKNOWN)");
        if (rewardAfterClose) expected.push_back("RewardedRewarded(UNKNOWN, coins, 20)");
        EXPECT_EQ(listener.calls, expected);
        EXPECT_EQ(placement->GetState(), PlacementState::None);
    }
}

TEST_F(MediationWrapper, AnInterstitialLoadedAfterAShowFailureCanBeShown) {
    auto placement = InterstitialPlacements::CreateIronSourcePlacement("placementInterstitial");
    // True means here that a load has begun. The placement can be shown once the SDK reports it
    // ready.
    EXPECT_TRUE(placement->Preload());
    EXPECT_EQ(placement->GetState(), PlacementState::Loading);
    sdk.RaiseInterstitialReady();
    ASSERT_TRUE(placement->Show());
    // The failure arrives after Show was accepted and before any shown callback. It takes the
    // placement back to None, so a new Preload is needed before the next Show.
    sdk.Events().interstitialShowFailed.Raise("no fill");
    EXPECT_EQ(placement->GetState(), PlacementState::None);
    EXPECT_EQ(funnel.back().Step(), "unavailable");
    EXPECT_EQ(funnel.back().Text("failure_reason"), "no fill");

    EXPECT_TRUE(placement->Preload());
    sdk.RaiseInterstitialReady();
    EXPECT_TRUE(placement->Show());
    sdk.RaiseInterstitialShown();
    EXPECT_EQ(placement->GetState(), PlacementState::Showing);
    sdk.RaiseInterstitialClosed();
    EXPECT_EQ(placement->GetState(), PlacementState::None);
    EXPECT_EQ(sdk.CountOf("ShowInterstitial(placementInterstitial)"), 2);
    // The failed show is reported as InterstitialShown with false and gets no dismissal; the
    // second show gets true and then its dismissal.
    EXPECT_EQ(listener.calls,
              (Strings{"InterstitialLoaded(UNKNOWN, true)", "InterstitialShown(UNKNOWN, false)",
                       "InterstitialLoaded(UNKNOWN, true)", "InterstitialShown(UNKNOWN, true)",
                       "InterstitialDismissed(UNKNOWN)"}));
}

TEST_F(MediationWrapper, AnInterstitialLoadFailureCarriesTheSdkError) {
    auto placement = InterstitialPlacements::CreateIronSourcePlacement("placementInterstitial");
    // Preload succeeds although the load fails later; the failure reaches the listener and the
    // funnel through the SDK's callback.
    ASSERT_TRUE(placement->Preload());
    sdk.Events().interstitialLoadFailed.Raise("timeout");
    EXPECT_EQ(placement->GetState(), PlacementState::None);
    EXPECT_EQ(listener.calls, Strings{"InterstitialLoaded(UNKNOWN, false)"});
    EXPECT_EQ(funnel.back().Text("failure_reason"), "timeout");
    // A late answer to a load no longer under way is dropped.
    sdk.RaiseInterstitialReady();
    EXPECT_EQ(placement->GetState(), PlacementState::None);
}

TEST_F(MediationWrapper, ADismissWhileRequestingShowIsAFailedShowAndTheNextPreloadLoadsAgain) {
    auto placement = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    sdk.SetRewardedVideoAvailable(true);
    ASSERT_TRUE(placement->Preload());
    ASSERT_TRUE(placement->Show());
    listener.calls.clear();
    // The close comes without a shown callback before it. It counts as a failed show, yet the
    // state stays RequestingShow, unlike an interstitial's show failure, which returns to None.
    sdk.RaiseRewardedVideoClosed();
    EXPECT_EQ(placement->GetState(), PlacementState::RequestingShow);
    EXPECT_EQ(listener.calls, Strings{"RewardedShown(UNKNOWN, false)"});
    EXPECT_EQ(funnel.back().Step(), "unavailable");
    EXPECT_EQ(funnel.back().Text("failure_reason"), Zq::Ads::Placement::DismissWhileRequestingShowMessage);

    // Without a video the failed load puts the state back as it was.
    sdk.SetRewardedVideoAvailable(false);
    EXPECT_FALSE(placement->Preload());
    EXPECT_EQ(placement->GetState(), PlacementState::RequestingShow);
    sdk.SetRewardedVideoAvailable(true);
    // RequestingShow does not stop a new load: with a video available the placement becomes Ready
    // and can be shown a second time.
    EXPECT_TRUE(placement->Preload());
    EXPECT_EQ(placement->GetState(), PlacementState::Ready);
    EXPECT_TRUE(placement->Show());
    EXPECT_EQ(sdk.CountOf("ShowRewardedVideo"), 2);
}

TEST_F(MediationWrapper, ImpressionsReachOnlyTheShowingPlacementsFormat) {
    auto rewarded = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    auto interstitial = InterstitialPlacements::CreateIronSourcePlacement("placementInterstitial");
    Platform::Ads::AdImpression impression{"network-a", 0.25, "rewarded", "placementRewardVideo", "exact"};
    sdk.Events().impressionDataReady.Raise(impression);
    ShowRewarded(*rewarded);
    listener.calls.clear();
    // An empty impression is dropped, so the two raises below the clear give one listener call.
    // The interstitial placement exists but is not showing, so its format hears nothing.
    sdk.Events().impressionDataReady.Raise(std::nullopt);
    sdk.Events().impressionDataReady.Raise(impression);
    EXPECT_EQ(listener.calls, Strings{"RewardedImpression(network-a, USD)"});
}

TEST_F(MediationWrapper, SetupPassesConsentAtMostFiveSegmentValuesAndStartsTheSdkOnce) {
    Zq::Ads::SegmentParameters values;
    // Builds key1=value1 to key6=value6, one pair more than the segment takes; key6 must be
    // missing below.
    for (int i = 1; i <= 6; ++i) values.emplace_back("key" + std::to_string(i), "value" + std::to_string(i));
    EXPECT_TRUE(Configurator::SetupIronSource("app-key", std::make_shared<GDPRDataProtection>(true), "payers",
                                              values));
    ASSERT_EQ(sdk.Segments().size(), 1u);
    Zq::Ads::SegmentParameters firstFive(values.begin(), values.begin() + 5);
    EXPECT_EQ(sdk.Segments()[0].customValues, firstFive);
    // Consent and segment must reach the SDK before Init.
    EXPECT_EQ(sdk.Calls(), (Strings{"SetConsent(true)",
                                    "SetSegment(payers; key1=value1; key2=value2; key3=value3; key4=value4; "
                                    "key5=value5)",
                                    "Init(app-key; RewardedVideo, Interstitial)"}));

    struct CountingListener final : Zq::Ads::IConfiguratorListener {
        void OnIronSourceInitialized() override { ++count; }
        int count = 0;
    } configuratorListener;
    Configurator::SetListener(&configuratorListener);
    // A start repeated before the SDK answered: it is told once.
    EXPECT_TRUE(Configurator::SetupIronSource("app-key", std::make_shared<GDPRDataProtection>(true), "", {}));
    // Both set-ups called Init because the SDK had not yet answered, but one completion gives one
    // notification.
    sdk.CompleteInitialization();
    EXPECT_EQ(configuratorListener.count, 1);
    EXPECT_EQ(sdk.CountOf("Init("), 2);

    // Started: a new consent is kept but the SDK is not started again.
    sdk.ClearCalls();
    EXPECT_TRUE(
        Configurator::SetupIronSource("app-key", std::make_shared<GDPRDataProtection>(false), "", {}));
    // The list is empty, so even the changed consent is not passed on once the SDK has started.
    EXPECT_EQ(sdk.Calls(), Strings{});
    // The configurator holds the address of a local object, so it must be let go before the test
    // returns.
    Configurator::SetListener(nullptr);
}

TEST_F(MediationWrapper, FocusAndPauseReachTheSdkThroughOneSubscription) {
    (void)Configurator::SetupIronSource("k", std::make_shared<GDPRDataProtection>(false), "", {});
    (void)Configurator::SetupIronSource("k", std::make_shared<GDPRDataProtection>(false), "", {});
    sdk.ClearCalls();
    // Losing focus is passed on as a pause and regaining it as a resume. Three engine changes give
    // three calls; a second subscription from the repeated set-up would give six.
    GetEngine().SetApplicationFocus(false);
    GetEngine().SetApplicationFocus(true);
    GetEngine().SetApplicationPause(true);
    EXPECT_EQ(sdk.Calls(),
              (Strings{"OnApplicationPause(true)", "OnApplicationPause(false)", "OnApplicationPause(true)"}));
}

TEST_F(MediationWrapper, TheUserIdReachesTheSdkOnlyWhenItChanges) {
    // The first call is forwarded because u1 differs from the id held so far, the second is
    // dropped as a repeat, and u2 is forwarded.
    Configurator::SetUserId("u1");
    Configurator::SetUserId("u1");
    Configurator::SetUserId("u2");
    EXPECT_EQ(sdk.Calls(), (Strings{"SetDynamicUserId(u1)", "SetDynamicUserId(u2)"}));
    EXPECT_EQ(Configurator::GetUserId(), "u2");
}

TEST_F(MediationWrapper, ADestroyedPlacementLeavesANewerOneListening) {
    auto older = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    auto newer = RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    // The older placement goes away after the newer one has begun listening. Were the newer one's
    // subscription removed with it, the callbacks raised below would not move its state to Showing
    // and back to None.
    older.reset();
    ShowRewarded(*newer);
    sdk.RaiseRewardedVideoClosed();
    EXPECT_EQ(newer->GetState(), PlacementState::None);
}

}  // namespace
}  // namespace AdsTest
