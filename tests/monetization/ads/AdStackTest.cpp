/*
 * Runs the ads managers, their locator, provider and listeners against a fake ads SDK. A test
 * locator registers two managers that share one rewarded placement, so requests, parameters and
 * events made through one can be seen through the other. The fixture binds the fakes, lets the
 * locator build the managers and leaves each test to call `Initialize` on the managers it uses.
 * Tests then switch SDK availability, run frames for the two-second polling, and read the recorded
 * SDK calls, funnel steps and callback counts. The last fixture adds a loopback backend to follow
 * the user id from session responses into the SDK.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "monetization/ads/AdsManager.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/BaseVideoAdsListener.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "support/FakeAdsSeams.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;
namespace user = vorlink::user_proto;
using Zq::Ads::PlacementState;
using Strings = std::vector<std::string>;

// Counts setups and makes the protected reward handler callable from a test, while the behaviour
// stays that of the base listener.
class TestVideoAdsListener final : public ads::BaseVideoAdsListener {
public:
    using BaseVideoAdsListener::BaseVideoAdsListener;
    int setups = 0;
    void Setup(ads::IAdsManager& manager) override {
        ++setups;
        // The base call has to stay: without it the count would rise but the listener would never
        // be set up for its manager.
        BaseVideoAdsListener::Setup(manager);
    }
    using BaseVideoAdsListener::OnRewardReceived;
};

// Two small managers on the shared rewarded placement, as the progressive and
// the extra-card managers use it.
class TestRewardedManager final : public ads::AdsManager<TestRewardedManager> {
public:
    // Names the placement key that `SharedPlacement` and `SharedData` look up as well, so changing
    // it here alone would point the helpers at a different entry.
    static constexpr std::string_view ManagerTypeName = ads::ManagerTypes::ProgressiveAdsManager;
    using AdsManager::AdsManager;
};
class TestExtraCardManager final : public ads::AdsManager<TestExtraCardManager> {
public:
    static constexpr std::string_view ManagerTypeName = ads::ManagerTypes::ExtraCardAdsManager;
    using AdsManager::AdsManager;
};

// Builds the two test managers, each with a listener of its own but with one error resolver
// between them, so `errors` counts failures from both.
class TestLocator final : public ads::AdsServiceLocator {
public:
    int registrations = 0;

protected:
    void RegisterManagers(Corvalis::Install::IDependencyResolver& resolver,
                          ads::IVideoAdsErrorResolver& errors, ads::AdsProvider& provider) override {
        // Counted so that a test can tell whether a second `Initialize` builds the managers again.
        ++registrations;
        Register(std::make_unique<TestRewardedManager>(resolver, provider,
                                                       std::make_unique<TestVideoAdsListener>(&errors)));
        // Registered last on purpose: the listener built last becomes the global one, and a test
        // below relies on that being this manager's.
        Register(std::make_unique<TestExtraCardManager>(resolver, provider,
                                                        std::make_unique<TestVideoAdsListener>(&errors)));
    }
};

class AdStack : public AdsTest {
protected:
    void SetUp() override {
        // A derived fixture may already have set a connection, which is then kept. Otherwise one
        // is created only to satisfy the binding, and these tests never open it.
        if (!comm) comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:9", nullptr, 20000);
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<ads::ITargetedAdsConsent>().FromInstance(&consent);
        container.Bind<ads::IAdsAppKeyProvider>().FromInstance(&appKeys);
        container.Bind<ads::IVideoAdsErrorResolver>().FromInstance(&errors);
        container.Bind<ads::IAdsCallbackHandler>().FromInstance(&callbacks);
        // Comes after the bindings, because the managers and the provider are built from what the
        // resolver can find at this point.
        locator->Initialize(resolver);
        rewarded = locator->GetAdManagerOrNull<TestRewardedManager>();
        extraCard = locator->GetAdManagerOrNull<TestExtraCardManager>();
        // A fatal failure here keeps the test body from running, so tests may use both pointers
        // unchecked.
        ASSERT_NE(rewarded, nullptr);
        ASSERT_NE(extraCard, nullptr);
    }

    void TearDown() override {
        // The locator and its managers go first, while the connection they were built with still
        // exists. Only then is the connection closed and released.
        locator.reset();
        if (comm) comm->Close();
        comm.reset();
        AdsTest::TearDown();
    }

    // The result is dereferenced unchecked, so the provider must already know the placement. Tests
    // call this after initialising a manager.
    [[nodiscard]] Zq::Ads::Placement& SharedPlacement() {
        return *locator->adProvider()->GetPlacement(ads::ManagerTypes::ProgressiveAdsManager);
    }
    [[nodiscard]] const ads::PlacementData& SharedData() {
        return *locator->adProvider()->GetAdPlacementProvider()->Data(
            ads::ManagerTypes::ProgressiveAdsManager);
    }

    // One 20 ms frame at a time until `seconds` of game time have passed.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    CorvaTest::FakeTargetedAdsConsent consent;
    CorvaTest::FakeAdsAppKeyProvider appKeys;
    CorvaTest::FakeVideoAdsErrorResolver errors;
    CorvaTest::FakeAdsCallbackHandler callbacks;
    Platform::DiContainer container;
    // Initialised from `container`, which therefore has to be declared above it.
    CorvaTest::ContainerResolver resolver{container};
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<TestLocator> locator = std::make_unique<TestLocator>();
    // Both pointers are borrowed from the locator, which owns the managers, and dangle once
    // `TearDown` resets it.
    TestRewardedManager* rewarded = nullptr;
    TestExtraCardManager* extraCard = nullptr;
};

TEST_F(AdStack, AManagerUsedBeforeInitializeDoesNothing) {
    int shown = 0;
    int ready = 0;
    const ads::AdReadyCallback onReady = ads::MakeAdReadyCallback([&] { ++ready; });
    EXPECT_FALSE(rewarded->PreloadAd(onReady));
    rewarded->ShowAd(Zq::Ads::CustomParameters{{"token_data", "t"}}, [&](bool) { ++shown; });
    rewarded->UnregisterFromAdsPreload(onReady);
    sdk.SetRewardedVideoAvailable(true);
    // Five seconds would be enough for two polling attempts, so a poll started by the early
    // request would show up in the checks below.
    RunSeconds(5);
    // The show callback is not even called with false: before initialisation a show gives no
    // answer at all.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(callbacks.started, 0);
    EXPECT_FALSE(locator->adProvider()->Initialized());
    EXPECT_EQ(sdk.Calls(), Strings{});
}

TEST_F(AdStack, InitializeSetsTheProviderUpOnceAndEachListenerOnce) {
    // Set before the first `Initialize`, since consent is passed to the SDK ahead of its own
    // initialisation, as the expected call order shows.
    consent.consent = true;
    rewarded->Initialize();
    // Repeats on the same manager and then on a second one: the SDK setup must happen once for
    // both, and each listener is set up once for its own manager.
    rewarded->Initialize();
    extraCard->Initialize();
    EXPECT_EQ(sdk.Calls(), (Strings{"SetConsent(true)", "Init(test-app-key; RewardedVideo, Interstitial)"}));
    EXPECT_EQ(static_cast<TestVideoAdsListener&>(rewarded->AdListener()).setups, 1);
    EXPECT_EQ(static_cast<TestVideoAdsListener&>(extraCard->AdListener()).setups, 1);
    EXPECT_TRUE(rewarded->AdListener().Initialized());
    // The configurator listener learns of the SDK's initialisation.
    EXPECT_FALSE(locator->adProvider()->AdsConfiguratorListener().IronSourceInitialised());
    sdk.CompleteInitialization();
    EXPECT_TRUE(locator->adProvider()->AdsConfiguratorListener().IronSourceInitialised());
}

TEST_F(AdStack, ASecondLocatorInitializeBuildsNothing) {
    ads::AdsProvider* provider = locator->adProvider();
    locator->Initialize(resolver);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              Strings{ads::AdsServiceLocator::SecondInitializeWarning});
    // Pointers are compared, not just counts, so managers and provider handed out earlier are
    // known to stay valid.
    EXPECT_EQ(locator->adProvider(), provider);
    EXPECT_EQ(locator->registrations, 1);
    EXPECT_EQ(locator->GetAdManagerOrNull<TestRewardedManager>(), rewarded);
}

// A complete manager type that the test locator never registers, so the lookup below fails for
// want of an entry and nothing else.
class UnregisteredManager final : public ads::AdsManager<UnregisteredManager> {
public:
    static constexpr std::string_view ManagerTypeName = ads::ManagerTypes::InterstitialAdsManager;
    using AdsManager::AdsManager;
};

TEST_F(AdStack, GetAdManagerOrNullAnswersNullForATypeWithoutManager) {
    EXPECT_EQ(locator->GetAdManagerOrNull<UnregisteredManager>(), nullptr);
}

TEST_F(AdStack, PreloadOnAReadyPlacementAnswersTrueAndNeverCallsBack) {
    rewarded->Initialize();
    sdk.SetRewardedVideoAvailable(true);
    // Loads the placement directly, without the manager's two-second wait, so it is ready before
    // `PreloadAd` is asked.
    ASSERT_TRUE(SharedPlacement().Preload());
    int ready = 0;
    EXPECT_TRUE(rewarded->PreloadAd(ads::MakeAdReadyCallback([&] { ++ready; })));
    // Six seconds span three polling intervals. A true answer is final, so the callback is not
    // stored and no routine is started.
    RunSeconds(6);
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(SharedData().OnAdIsReadyCallback.empty());
    EXPECT_EQ(SharedData().PreloadRoutine, nullptr);
}

TEST_F(AdStack, TheFirstAttemptComesTwoSecondsAfterTheRequestThenEveryTwoSeconds) {
    rewarded->Initialize();
    // A null callback is accepted and polling starts all the same. The SDK has no video available,
    // so each attempt fails.
    EXPECT_FALSE(rewarded->PreloadAd(nullptr));
    EXPECT_EQ(sdk.AvailabilityChecks(), 0);
    // Time runs to 1.9, 2.1 and 4.1 s, on either side of the attempts at 2 and 4 s, so the counts
    // do not depend on the exact frame an attempt falls in.
    RunSeconds(1.9);
    EXPECT_EQ(sdk.AvailabilityChecks(), 0);
    RunSeconds(0.2);
    EXPECT_EQ(sdk.AvailabilityChecks(), 1);
    RunSeconds(2);
    EXPECT_EQ(sdk.AvailabilityChecks(), 2);
    // Each failed attempt is its own funnel attempt.
    EXPECT_EQ(Steps(), (Strings{"start_load", "end_load_failure", "start_load", "end_load_failure"}));
    EXPECT_EQ(errors.failedToLoad, 2);
}

TEST_F(AdStack, TwoCallersOnTheSharedPlacementShareOnePollAndAreCalledOnce) {
    rewarded->Initialize();
    extraCard->Initialize();
    std::vector<std::string> called;
    EXPECT_FALSE(rewarded->PreloadAd(ads::MakeAdReadyCallback([&] { called.push_back("progressive"); })));
    // The second request arrives halfway through the first wait. With a poll of its own it would
    // check at 3 s too, and the total below would be 3 instead of 2.
    RunSeconds(1);
    EXPECT_FALSE(extraCard->PreloadAd(ads::MakeAdReadyCallback([&] { called.push_back("extra card"); })));
    RunSeconds(1.1);
    EXPECT_EQ(sdk.AvailabilityChecks(), 1);
    // Set after the failed attempt at 2 s, so the one at 4 s succeeds and calls both callers in
    // the order they asked.
    sdk.SetRewardedVideoAvailable(true);
    RunSeconds(2);
    EXPECT_EQ(sdk.AvailabilityChecks(), 2);
    EXPECT_EQ(called, (Strings{"progressive", "extra card"}));
    EXPECT_TRUE(SharedData().OnAdIsReadyCallback.empty());
    EXPECT_EQ(SharedData().PreloadRoutine, nullptr);
    // Two more intervals pass without a check or a call: success ends the poll and empties the
    // list.
    RunSeconds(4);
    EXPECT_EQ(called.size(), 2u);
    EXPECT_EQ(sdk.AvailabilityChecks(), 2);
}

TEST_F(AdStack, AWithdrawnCallbackDoesNotRunAndThePollStillSucceeds) {
    rewarded->Initialize();
    int ready = 0;
    // Kept in a variable because the same callback object has to be handed back to withdraw it.
    const ads::AdReadyCallback onReady = ads::MakeAdReadyCallback([&] { ++ready; });
    EXPECT_FALSE(rewarded->PreloadAd(onReady));
    rewarded->UnregisterFromAdsPreload(onReady);
    sdk.SetRewardedVideoAvailable(true);
    // Withdrawing the only callback does not cancel the poll: the attempt at 2 s still runs and
    // leaves the placement ready.
    RunSeconds(2.1);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(SharedPlacement().GetState(), PlacementState::Ready);
    EXPECT_EQ(SharedData().PreloadRoutine, nullptr);
}

TEST_F(AdStack, ACallbackThatPreloadsAgainIsKeptForTheNextPoll) {
    rewarded->Initialize();
    int again = 0;
    EXPECT_FALSE(rewarded->PreloadAd(ads::MakeAdReadyCallback([&] {
        // The placement is ready now, so this answers at once.
        if (rewarded->PreloadAd(ads::MakeAdReadyCallback([&] { ++again; }))) ++again;
    })));
    sdk.SetRewardedVideoAvailable(true);
    RunSeconds(2.1);
    // The nested request answers true, which counts once, and its callback is not kept. A count of
    // 2 would mean it had been both answered and called back.
    EXPECT_EQ(again, 1);
}

TEST_F(AdStack, ShowWithoutParametersKeepsThePreviousOnesAndAlwaysReportsTheStart) {
    rewarded->Initialize();
    extraCard->Initialize();
    sdk.SetRewardedVideoAvailable(true);
    std::vector<bool> answers;
    auto record = [&](bool accepted) { answers.push_back(accepted); };
    // The manager's own request would make its first attempt only after two seconds, so the direct
    // preload makes the placement ready at once.
    ASSERT_TRUE(rewarded->PreloadAd(nullptr) || SharedPlacement().Preload());
    rewarded->ShowAd(Zq::Ads::CustomParameters{{"token_data", "first"}}, record);
    // Shown and closed end the first show and use up the video, which is why another preload is
    // needed before the next one.
    sdk.RaiseRewardedVideoShown();
    sdk.RaiseRewardedVideoClosed();
    ASSERT_TRUE(SharedPlacement().Preload());
    // Drops the calls of the first show, so the list below holds the second show alone.
    sdk.ClearCalls();
    // The parameters live on the shared placement, so a show through the other manager without any
    // sends "first" again, after clearing what the SDK held.
    extraCard->ShowAd(std::nullopt, record);
    EXPECT_EQ(sdk.Calls(), (Strings{"ClearRewardedVideoServerParameters()",
                                    "SetRewardedVideoServerParameters(token_data=first)",
                                    "ShowRewardedVideo(placementRewardVideo)"}));
    // A show under way is accepted again; one refused while not ready is false.
    rewarded->ShowAd(std::nullopt, record);
    sdk.RaiseRewardedVideoShown();
    sdk.RaiseRewardedVideoClosed();
    // Nothing was preloaded after the last close, so this show is refused with false. The start is
    // still reported, which makes four starts for three accepted shows.
    extraCard->ShowAd(std::nullopt, record);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(callbacks.started, 4);
}

TEST_F(AdStack, ListenerEventsFollowTheSharedPlacement) {
    rewarded->Initialize();
    int dismissed = 0;
    std::vector<bool> shown;
    Platform::Subscription onShown =
        rewarded->AdListener().OnAdShownCallback().Subscribe([&](bool s) { shown.push_back(s); });
    Platform::Subscription onDismissed =
        rewarded->AdListener().OnAdDismissedCallback().Subscribe([&] { ++dismissed; });
    // Right after Initialize the last listener made is the global one.
    EXPECT_EQ(&Zq::Ads::RewardedVideos::Listener(),
              static_cast<Zq::Ads::IRewardedVideosListener*>(
                  static_cast<TestVideoAdsListener*>(&extraCard->AdListener())));
    // The subscriptions above are on the progressive manager's listener, so that one is made the
    // global listener before the SDK events are raised.
    Zq::Ads::RewardedVideos::SetListener(static_cast<TestVideoAdsListener*>(&rewarded->AdListener()));
    sdk.SetRewardedVideoAvailable(true);
    ASSERT_TRUE(SharedPlacement().Preload());
    rewarded->ShowAd(std::nullopt, nullptr);
    // A failed show reports false and one error but no dismissal. The single dismissal counted
    // below comes from the second show.
    sdk.Events().rewardedVideoShowFailed.Raise("expired");
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_EQ(errors.failedToShow, 1);
    // After the failure the placement has to be loaded again before it can be shown.
    ASSERT_TRUE(SharedPlacement().Preload());
    rewarded->ShowAd(std::nullopt, nullptr);
    sdk.RaiseRewardedVideoShown();
    sdk.RaiseRewardedVideoRewarded("coins", 3);
    sdk.RaiseRewardedVideoClosed();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(dismissed, 1);
    // The reward attribution goes under the placement that rewarded.
    funnel.clear();
    // Calls the handler directly on an emptied funnel, so the one recorded step can only be the
    // attribution.
    static_cast<TestVideoAdsListener&>(rewarded->AdListener()).OnRewardReceived("coins", 3);
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0].Step(), "reward_attribution");
}

// The user id follows every session the backend creates, over the loopback
// backend.
class AdStackSessions : public AdStack {
protected:
    void SetUp() override {
        // Every session request over the connection is answered with "player-A", so a later
        // "player-B" can come only from the pushed response.
        backend.On<user::CreateSessionRequest>(
            [](const user::CreateSessionRequest&, CorvaTest::BackendExchange& exchange) {
                user::CreateSessionResponse response = CorvaTest::TestBackend::DefaultSessionResponse();
                response.set_user_id("player-A");
                exchange.Reply(response);
            });
        // Assigned before the base `SetUp`, which creates a connection only if there is none. In
        // the other order the bindings would hold the offline one.
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend.Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend.TrustingSocketFactory(), nullptr});
        AdStack::SetUp();
    }

    // Replies cross a real socket, so no fixed number of frames is sure to be enough. Frames run
    // until the condition holds, and callers assert the result.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // Outlives the connection's use: `TearDown` closes the connection before this member is
    // destroyed.
    CorvaTest::TestBackend backend;
};

TEST_F(AdStackSessions, TheUserIdFollowsEachCreateSessionResponse) {
    Platform::Task<bool> opened = comm->OpenChannelAsync();
    ASSERT_TRUE(Pump([&] { return opened.IsCompleted(); }));
    ASSERT_TRUE(opened.GetResult());
    bool done = false;
    // Both outcomes end the wait, so a refused session fails at the user id check straight away
    // instead of waiting in vain.
    comm->CreateSession(
        user::CreateSessionRequest{}, [&](const user::CreateSessionResponse&) { done = true; },
        [&](const user::ConnectionError&) { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_EQ(Zq::Ads::Configurator::GetUserId(), "player-A");

    user::CreateSessionResponse renewed = CorvaTest::TestBackend::DefaultSessionResponse();
    renewed.set_user_id("player-B");
    // Sent without a request from the client. The user id must follow it just as it follows a
    // reply.
    backend.LatestConnection()->Push(renewed);
    ASSERT_TRUE(Pump([&] { return Zq::Ads::Configurator::GetUserId() == "player-B"; }));
    // No manager is initialised yet, so the list holds user id calls alone, one for each response.
    EXPECT_EQ(sdk.Calls(), (Strings{"SetDynamicUserId(player-A)", "SetDynamicUserId(player-B)"}));

    // Funnel ids carry the user id from now on.
    rewarded->Initialize();
    (void)SharedPlacement().Preload();
    // The preload only has to begin an attempt, as that already writes a funnel step. Its result
    // does not matter and is discarded.
    ASSERT_FALSE(funnel.empty());
    EXPECT_TRUE(funnel[0].RequestId().starts_with("player-B@"));
    EXPECT_EQ(backend.Problems(), Strings{});
}

}  // namespace
}  // namespace AdsTest
