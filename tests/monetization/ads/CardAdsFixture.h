/*
 * Puts the real ad provider and wrapper between a fake SDK and a loopback backend, so tests can
 * drive ad managers from showing a video to asking for its reward. A test scripts the backend,
 * calls Connect, builds its manager and then plays a video with WatchVideo; the fake resolver
 * records the tokens it is asked about. The static helpers build the cycle states a backend would
 * report. The larger fixture adds the network managers and reward resolvers for tests that need
 * all the managers at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "monetization/ads/AdsProvider.h"
#include "monetization/ads/BaseRewardCallbackResolver.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/GachaAccelerationRewardResolver.h"
#include "monetization/ads/IAdConditionValidator.h"
#include "monetization/ads/IRewardResolver.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/tasks/Task.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/FakeAdsSeams.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "support/TestSession.h"
#include "vorlink_user.pb.h"

namespace AdsTest {

namespace user = vorlink::user_proto;

// A game's reward resolver of the rewarded videos with server tokens, as its
// base behaves towards a manager: while a reward is collected it asks
// nothing, until a new cycle state clears the mark.
template <class TInterface>
class FakeRewardResolver final : public Orvex::ZQAdsImplementation::BaseRewardCallbackResolver,
                                 public TInterface {
public:
    // With asks for "t1", then Collected, then "t2", then ProgressionStateUpdated, then "t3", the
    // list holds "t1" and "t3". The middle ask is dropped without a trace.
    void AskForReward(const std::string& token) override {
        if (!collected) asked.push_back(token);
    }
    void ProgressionStateUpdated() override {
        ++progressionUpdates;
        collected = false;
    }
    // Does nothing, so a manager's cancellation leaves no record here.
    void SetCancellationToken() override {}
    // Counts the call but starts no timer, so this double never reports a timeout by itself.
    void StartTimeoutForRewardRequest(const std::string&) override { ++waits; }
    // The backend's answer to the last ask.
    void Collected(std::optional<user::ThirdPartyVideoAdsState> state) {
        // Set before the event is raised, so a handler that asks again from inside the event
        // already finds the mark and is ignored.
        collected = true;
        // Reward name and amount are fixed; the cycle state is the part a test varies, and nullopt
        // stands for an answer without one.
        this->InvokeOnRewarded("reward", 1, state);
    }

    std::vector<std::string> asked;
    int progressionUpdates = 0;
    int waits = 0;
    bool collected = false;
};

// The ad stack over a loopback backend reached over TLS with a session: the
// real provider and wrapper on the fake SDK, the game's hooks recorded. Each
// test scripts the backend before Connect and builds its manager after.
class CardAdsTest : public AdsTest {
protected:
    void SetUp() override {
        // The backend exists before the connection, which takes its endpoint and the socket
        // factory that accepts its certificate.
        backend = std::make_unique<CorvaTest::TestBackend>();
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        converter.Construct(*comm);
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<Corvalis::Services::ServerTimestampConverter>().FromInstance(&converter);
        container.Bind<Orvex::ZQAdsImplementation::ITargetedAdsConsent>().FromInstance(&consent);
        container.Bind<Orvex::ZQAdsImplementation::IAdsAppKeyProvider>().FromInstance(&appKeys);
        container.Bind<Orvex::ZQAdsImplementation::IAdsCallbackHandler>().FromInstance(&callbacks);
        container.Bind<Orvex::ZQAdsImplementation::IVideoAdsErrorResolver>().FromInstance(&errors);
        // Made after the bindings, which it reaches through `resolver`.
        provider = std::make_unique<Orvex::ZQAdsImplementation::AdsProvider>(resolver);
    }

    // Subclasses drop their managers first.
    void TearDown() override {
        // Dropped while the connection and the bound fakes are still alive.
        provider.reset();
        if (comm) comm->Close();
        comm.reset();
        // Compared with an empty list rather than by size, so a failure prints the problems
        // themselves. It is read after the connection has closed.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        AdsTest::TearDown();
    }

    // Zero-length frames (game time stands still) until the condition holds.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }
    void Await(Platform::Task<void> task) {
        // A task that never completes ends the helper here, before its result is read.
        ASSERT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        task.GetResult();
    }
    // Opens the connection and creates a session.
    void Connect() {
        bool opened = false;
        // The channel must be open before the session is created. The result is read only once the
        // task has completed, and a failed ASSERT leaves this helper but not the calling test.
        auto open = comm->OpenChannelAsync();
        ASSERT_TRUE(Pump([&] { return open.IsCompleted(); }));
        opened = open.GetResult();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(CorvaTest::CreateTestSession(GetEngine(), *comm));
    }

    // The shared rewarded placement made ready, then one video shown with
    // `show` and rewarded by the SDK.
    template <class TManager>
    void WatchVideo(TManager& manager, const Zq::Ads::CustomParameters& parameters) {
        // Availability is raised first, because a preload finds nothing to load without it.
        sdk.SetRewardedVideoAvailable(true);
        auto* placement = provider->GetPlacement(TManager::ManagerTypeName);
        ASSERT_NE(placement, nullptr);
        // The manager gets the first try. If it declines to preload, the placement is loaded
        // directly, so ShowAd starts from a loaded video in both cases.
        if (!manager.PreloadAd(nullptr)) ASSERT_TRUE(placement->Preload());
        manager.ShowAd(parameters, nullptr);
        // The SDK events follow the order of a watched video. The reward comes before the close,
        // so the manager knows of it when the video is dismissed.
        sdk.RaiseRewardedVideoShown();
        sdk.RaiseRewardedVideoRewarded("coins", 1);
        sdk.RaiseRewardedVideoClosed();
    }

    // The state before the first video: epoch and duration only, with no start time or index.
    static user::ThirdPartyVideoAdsState Ready(std::uint32_t epoch, std::uint32_t duration = 3600) {
        user::ThirdPartyVideoAdsState state;
        state.mutable_first_video()->set_cycle_epoch(epoch);
        state.mutable_first_video()->set_cycle_duration(duration);
        return state;
    }
    // A cycle that started at the moment of the call. Progressing(4, 2) gives epoch 4 with video 2
    // as the current one.
    static user::ThirdPartyVideoAdsState Progressing(std::uint32_t epoch, std::uint32_t video) {
        user::ThirdPartyVideoAdsState state;
        auto* nth = state.mutable_nth_video();
        nth->set_cycle_epoch(epoch);
        nth->set_cycle_duration(3600);
        // The time is a fractional number of seconds and the cast cuts it to a whole one, so the
        // start is never later than now.
        nth->set_cycle_start_timestamp(
            static_cast<std::uint64_t>(Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds()));
        nth->set_current_video_index(video);
        return state;
    }
    // The index is that of the last video watched, and the cycle counts as started at the moment
    // of the call.
    static user::ThirdPartyVideoAdsState Depleted(std::uint32_t epoch, std::uint32_t lastVideo) {
        user::ThirdPartyVideoAdsState state;
        auto* depleted = state.mutable_awaiting_reset();
        depleted->set_cycle_epoch(epoch);
        depleted->set_cycle_duration(3600);
        depleted->set_cycle_start_timestamp(
            static_cast<std::uint64_t>(Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds()));
        depleted->set_last_video_index(lastVideo);
        return state;
    }

    CorvaTest::FakeTargetedAdsConsent consent;
    CorvaTest::FakeAdsAppKeyProvider appKeys;
    CorvaTest::FakeAdsCallbackHandler callbacks;
    CorvaTest::FakeVideoAdsErrorResolver errors;
    Platform::DiContainer container;
    // Built on the container, so it has to be declared after it.
    CorvaTest::ContainerResolver resolver{container};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Corvalis::Services::ServerTimestampConverter converter;
    std::unique_ptr<Orvex::ZQAdsImplementation::AdsProvider> provider;
};

// The game's card-pack acceleration resolver that applies no slot record.
class NoSlotResolver final : public Orvex::ZQAdsImplementation::GachaAccelerationRewardResolver {
public:
    using GachaAccelerationRewardResolver::GachaAccelerationRewardResolver;

protected:
    std::string HandleGachaAccelerationReward(const std::string&) override { return {}; }
};

// CardAdsTest with every binding the library's locator needs to build its
// four managers; the locator itself is left to the test.
class FullAdsStackTest : public CardAdsTest {
protected:
    void SetUp() override {
        // The base comes first: the network managers below need its connection, and the bindings
        // go into the same container.
        CardAdsTest::SetUp();
        namespace ads = Orvex::ZQAdsImplementation;
        videoNetwork = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        accelerationNetwork = std::make_unique<ads::GachaAccelerationNetworkManager>(comm);
        accelerationRewards = std::make_unique<NoSlotResolver>(comm, *accelerationNetwork);
        container.Bind<ads::VideoAdsNetworkManager>().FromInstance(videoNetwork.get());
        // The fake has two bases, so the cast selects the interface the container is to hand out.
        container.Bind<ads::IVideoAdsRewardResolver>().FromInstance(
            static_cast<ads::IVideoAdsRewardResolver*>(&videoRewards));
        container.Bind<ads::IExtraCardRewardResolver>().FromInstance(
            static_cast<ads::IExtraCardRewardResolver*>(&extraCardRewards));
        // Bound under the base type, which is how a manager asks for it, and not as the test's
        // subclass.
        container.Bind<ads::GachaAccelerationRewardResolver>().FromInstance(
            static_cast<ads::GachaAccelerationRewardResolver*>(accelerationRewards.get()));
        container.Bind<ads::IAdConditionValidator>().FromInstance(&validator);
    }
    // Subclasses drop their locator first.
    void TearDown() override {
        // Released before the base closes the connection it was given; the network manager it
        // refers to is still alive here.
        accelerationRewards.reset();
        CardAdsTest::TearDown();
    }

    std::unique_ptr<Orvex::ZQAdsImplementation::VideoAdsNetworkManager> videoNetwork;
    std::unique_ptr<Orvex::ZQAdsImplementation::GachaAccelerationNetworkManager> accelerationNetwork;
    // Two separate fakes, one for each interface, so asks from the progressive and the extra card
    // manager are recorded apart.
    FakeRewardResolver<Orvex::ZQAdsImplementation::IVideoAdsRewardResolver> videoRewards;
    FakeRewardResolver<Orvex::ZQAdsImplementation::IExtraCardRewardResolver> extraCardRewards;
    // Declared after the network manager it refers to, so it is destroyed before it.
    std::unique_ptr<NoSlotResolver> accelerationRewards;
    CorvaTest::FakeAdConditionValidator validator;
};

}  // namespace AdsTest
