/*
 * Wires a progressive reward resolver to a loopback backend and records each hook, reward event
 * and wallet request that follows. Answers reach the resolver from the scripted servers or
 * directly from the test through Dispatch. SetUp builds the objects in dependency order and binds
 * them in the container, and TearDown takes them down from the dependents to the backend. The
 * connection is not opened by SetUp: a test calls Connect for that, and MakeManager when it needs
 * the provider and manager as well. Tests wait by pumping frames, either with no time passing or
 * for a given number of seconds.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ViewsFixture.h"
#include "monetization/ads/AdsProvider.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "monetization/ads/ProgressiveAdsRewardResolver.h"
#include "monetization/ads/VideoAdsListener.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "platform/di/DiContainer.h"
#include "platform/util/WallClock.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/FakeAdsSeams.h"
#include "support/FramePump.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestBackendAds.h"
#include "support/TestBackendWallet.h"
#include "support/TestSession.h"

namespace AdsRewardsTest {

namespace ads = Orvex::ZQAdsImplementation;
namespace user = vorlink::user_proto;
using Answer = user::CollectVideoAdsRewardResponse;
using Strings = std::vector<std::string>;

// The recording wallet backend, also counting whole-wallet requests.
class CountingRemoteWallet final : public CorvaTest::RecordingRemoteWallet {
public:
    // Only counts: nothing is sent, and no wallet answer follows from this call.
    void RequestWalletState() override { ++walletStateRequests; }
    int walletStateRequests = 0;
};

// The game's reward calculator: a coin reward for every index unless a test
// names another; every call recorded.
class TestCalculator final : public ads::IAdsRewardCalculator {
public:
    // Returns one reward for each requested index, in request order and with duplicates kept. With
    // only index 2 in `byIndex`, a request for {1, 2} gives the default coin reward and then the
    // entry for 2. An empty request gives an empty list but is still recorded.
    std::vector<ads::AdsRewardData> GetAdRewards(const std::string& actionId,
                                                 const std::vector<std::int32_t>& videoIndices) override {
        calls.emplace_back(actionId, videoIndices);
        std::vector<ads::AdsRewardData> rewards;
        for (std::int32_t index : videoIndices) {
            // Looked up with find, not operator[], so asking for an unknown index does not add an
            // entry to the test's table.
            auto it = byIndex.find(index);
            rewards.push_back(it != byIndex.end()
                                  ? it->second
                                  : ads::AdsRewardData{ads::Rewardtype::Product, "coin", "", "amount", "25"});
        }
        return rewards;
    }
    // Overrides by video index; entries added here affect the calls made afterwards.
    std::map<std::int32_t, ads::AdsRewardData> byIndex;
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> calls;
};

// The game's progressive reward resolver as a test plays it: the action and
// the retry timing settable, every hook recorded.
class TestVideoRewardResolver final : public ads::ProgressiveAdsRewardResolver,
                                      public ads::IVideoAdsRewardResolver {
public:
    using ProgressiveAdsRewardResolver::ProgressiveAdsRewardResolver;

    struct Presented {
        // Stored as handed over, so a test can tell a reward presented without a wallet update
        // (nullopt) from one that came with it.
        std::optional<Orvex::Qbx::QbxUpdate> update;
        ads::AdsRewardData data;
    };

    // This field and the two below are read anew at every getter call, so a test can change them
    // on a live resolver and the next read sees the new value.
    std::string actionId = ads::ProgressiveAdsManager::ActionId;
    ads::VideoAdsActionType actionType = ads::VideoAdsActionType::CyclicVideoAds;
    Orvex::Core::TimerCounterData timerData{5, 3.0f};
    std::vector<Presented> presented;
    int retries = 0;
    std::vector<Answer::Failure::Reason> failures;
    // Holding the shared pointers keeps each change set alive after the hook has returned, so
    // tests can inspect it later.
    std::vector<std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>> walletChanges;
    int progressionUpdates = 0;

protected:
    std::string GetActionId() const override { return actionId; }
    // Request and response type come from the same field, so with this double they always agree.
    ads::VideoAdsActionType GetRequestActionType() const override { return actionType; }
    ads::VideoAdsActionType GetResponseActionType() const override { return actionType; }
    Orvex::Core::TimerCounterData GetTimerCountData() const override { return timerData; }
    void HandleRetryRewardResponse(const Answer::Retry&) override { ++retries; }
    void HandleFailureRewardResponse(const Answer::Failure& failure) override {
        // Copies out the reason alone; the message belongs to the caller and is not kept.
        failures.push_back(failure.reason());
    }
    void ProcessWalletChangesForAlreadyCollectedFailure(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) override {
        walletChanges.push_back(changes);
    }
    void HandleQbxRewards(const std::optional<Orvex::Qbx::QbxUpdate>& update,
                          const ads::AdsRewardData& rewardData) override {
        presented.push_back({update, rewardData});
    }
    void InterProgressionStateUpdated() override { ++progressionUpdates; }
};

// One OnRewarded call.
struct Rewarded {
    std::string reward;
    std::int32_t amount = 0;
    // Empty when the event carried no cycle state. The subscription in SetUp copies the state, so
    // it stays valid after the event.
    std::optional<user::ThirdPartyVideoAdsState> state;
};

// The bundled tables and the wallet facade (ViewsTest), the scriptable ad
// SDK, a calendar clock pinned to a whole second of now, and a loopback
// backend over TLS playing the wallet and the rewarded-video cycles, with a
// connection to it and the server clock on it. The reward resolver under
// test is made on the connection with the wallet backend of WalletBackend()
// (by default a recording one answering with `walletAnswer`'s changes);
// MakeManager adds the ad provider and the progressive manager on the test's
// container. Time moves through the engine's frames only.
class AdsRewards : public ViewsTest::ViewsTest {
protected:
    AdsRewards() {
        Platform::Ads::AdMediation::SetCurrent(&sdk);
        Platform::WallClock::SetCurrent(&clock);
        // The lambda reads `walletAnswer` at the time of each answer, so a test may fill or change
        // it after SetUp, and two collections can get different changes.
        recordingWallet.answer = [this]() -> std::optional<Orvex::Qbx::QbxUpdate> {
            return Update(walletAnswer);
        };
    }

    void SetUp() override {
        // Comes first because the connection below takes its endpoint and socket factory from the
        // backend.
        backend = std::make_unique<CorvaTest::TestBackend>();
        walletServer.Serve(*backend);
        adsServer.Serve(*backend);
        // Only creates the connection object; the channel is opened later by Connect, which leaves
        // a test room to script the servers first.
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        converter.Construct(*comm);
        networkManager = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        // WalletBackend() is virtual and is called here rather than in the constructor, where a
        // derived fixture's override would not be reached yet. The resolver gets references, so
        // the wallet backend it returns must outlive it.
        resolver =
            std::make_unique<TestVideoRewardResolver>(*comm, *networkManager, calculator, WalletBackend());
        // Subscribed before any traffic can flow, so `rewarded` misses no event of the test.
        rewardedSubscription = resolver->OnRewarded().Subscribe(
            [this](const std::string& reward, std::int32_t amount,
                   const std::optional<user::ThirdPartyVideoAdsState>& state) {
                rewarded.push_back({reward, amount, state});
            });
        // The connection is bound through its shared pointer, the objects below by plain address.
        // Those stay owned by the fixture and must live as long as something resolved from the
        // container uses them.
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<ads::ITargetedAdsConsent>().FromInstance(&consent);
        container.Bind<ads::IAdsAppKeyProvider>().FromInstance(&appKeys);
        container.Bind<ads::IVideoAdsErrorResolver>().FromInstance(&errors);
        container.Bind<ads::IAdsCallbackHandler>().FromInstance(&callbacks);
        container.Bind<Corvalis::Services::ServerTimestampConverter>().FromInstance(&converter);
        // The resolver class has two bases, so the cast picks the interface part explicitly and
        // the bound pointer has exactly the bound type.
        container.Bind<ads::IVideoAdsRewardResolver>().FromInstance(
            static_cast<ads::IVideoAdsRewardResolver*>(resolver.get()));
    }

    void TearDown() override {
        // The manager was built on the provider and the network manager, so it goes before both.
        manager.reset();
        provider.reset();
        // Ended while the resolver whose event it listens to still exists.
        rewardedSubscription.Reset();
        // The resolver was built on the network manager and the connection, so it is dropped
        // before them.
        resolver.reset();
        networkManager.reset();
        // The check covers a SetUp that stopped before the connection was made. Closing is
        // explicit because resetting this shared pointer ends the object only if there is no other
        // owner.
        if (comm) comm->Close();
        comm.reset();
        // Read after the connection is closed and before the backend is destroyed. Any problem the
        // backend noted fails the test, whatever the test itself checked, and EXPECT lets the rest
        // of the cleanup run.
        if (backend) EXPECT_EQ(backend->Problems(), Strings());
        backend.reset();
        ViewsTest::TearDown();
    }

    // Override point for a derived fixture that wants another wallet backend; SetUp asks for it
    // once, when it makes the resolver.
    [[nodiscard]] virtual Orvex::Qbx::IQbxServiceRemoteBackend& WalletBackend() { return recordingWallet; }

    // Zero-length frames (the engine's clocks stand still) until `condition`.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }
    template <class T>
    T Await(Platform::Task<T> task) {
        // EXPECT rather than ASSERT, because ASSERT's bare return compiles only in a function that
        // returns void.
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        return task.GetResult();
    }
    // Overload for tasks without a value: it waits for completion and does not read the result.
    void Await(Platform::Task<void> task) {
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
    }
    // 20 ms frames until `seconds` of game and real time have passed.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    // Opens the connection and creates a session (user "loopback-user-1"),
    // then pins the server clock to the calendar clock (no offset).
    void Connect() {
        // The channel has to be open before a session can be created on it. A failed ASSERT leaves
        // Connect only, so the calling test goes on unless it checks for the failure.
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        CreateSession();
    }
    void CreateSession() {
        // Kept apart from Connect so that a test can create a further session on a channel that is
        // already open.
        ASSERT_TRUE(CorvaTest::CreateTestSession(GetEngine(), *comm));
        // A second, handmade session response follows the real one and replaces its epoch with the
        // fixture clock's time. Cycle timestamps built from Now() then mean the same moment to the
        // converter as to the test.
        user::CreateSessionResponse pinned;
        pinned.set_unix_epoch(Now());
        converter.OnCreateSessionResponse(pinned);
    }

    // The calendar clock's Unix seconds (whole).
    [[nodiscard]] double Now() const {
        // The cast drops the fraction: a clock at 100.9 seconds reads as 100.
        return static_cast<double>(
            std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch()).count());
    }

    void MakeManager() {
        // Made before the manager, which takes it by reference, and after SetUp, whose bindings it
        // resolves through `di`.
        provider = std::make_unique<ads::AdsProvider>(di);
        manager = std::make_unique<ads::ProgressiveAdsManager>(
            di, *networkManager, *provider, std::make_unique<ads::VideoAdsListener>(&errors));
        manager->Initialize();
    }

    // Delivers `message` to the connection's listeners as if received.
    template <class T>
    void Dispatch(const T& message) {
        // Make takes its argument by move, so the copy leaves the caller's message intact for a
        // second dispatch or a later comparison.
        T copy = message;
        comm->DispatchMessage(Orvex::Net::Object::Make(std::move(copy)), 0);
    }

    // Collection answers of the resolver's action.
    [[nodiscard]] static Answer Success(std::uint32_t videoIndex,
                                        std::optional<user::ThirdPartyVideoAdsState> state,
                                        const std::string& actionId = ads::ProgressiveAdsManager::ActionId) {
        Answer answer;
        answer.set_custom_action_id(actionId);
        answer.mutable_success()->set_video_index(videoIndex);
        // The same bytes for every success, so they do not tell which video was rewarded; the
        // index does.
        answer.mutable_success()->set_qbx_opaque_data("reward-wallet-bytes");
        // mutable_state() creates the submessage merely by being called, so it stays inside the
        // condition. Without a state the field remains unset and the receiver can see that it is
        // absent.
        if (state) *answer.mutable_success()->mutable_state() = *state;
        return answer;
    }
    [[nodiscard]] static Answer Failure(Answer::Failure::Reason reason) {
        Answer answer;
        // Failures always carry the progressive manager's action; only Success can be given
        // another one.
        answer.set_custom_action_id(ads::ProgressiveAdsManager::ActionId);
        answer.mutable_failure()->set_reason(reason);
        return answer;
    }
    // Cycle states.
    [[nodiscard]] static user::ThirdPartyVideoAdsState Ready(std::uint32_t epoch, std::uint32_t duration) {
        // The state before the first video of a cycle. It has no start timestamp and no video
        // index, unlike the two states below.
        user::ThirdPartyVideoAdsState state;
        state.mutable_first_video()->set_cycle_epoch(epoch);
        state.mutable_first_video()->set_cycle_duration(duration);
        return state;
    }
    // The start is given as a double so that Now() plus or minus an offset can be passed directly.
    // The cast cuts the fraction, so 1000.9 becomes 1000, and the value must not be negative.
    [[nodiscard]] static user::ThirdPartyVideoAdsState Progressing(std::uint32_t epoch,
                                                                   std::uint64_t duration, double start,
                                                                   std::uint32_t index) {
        user::ThirdPartyVideoAdsState state;
        auto* progressing = state.mutable_nth_video();
        progressing->set_cycle_epoch(epoch);
        progressing->set_cycle_duration(duration);
        progressing->set_cycle_start_timestamp(static_cast<std::uint64_t>(start));
        progressing->set_current_video_index(index);
        return state;
    }
    // Built like Progressing, but in the awaiting-reset variant, where the index names the last
    // video of the cycle and not the current one.
    [[nodiscard]] static user::ThirdPartyVideoAdsState Depleted(std::uint32_t epoch, std::uint64_t duration,
                                                                double start, std::uint32_t lastIndex) {
        user::ThirdPartyVideoAdsState state;
        auto* depleted = state.mutable_awaiting_reset();
        depleted->set_cycle_epoch(epoch);
        depleted->set_cycle_duration(duration);
        depleted->set_cycle_start_timestamp(static_cast<std::uint64_t>(start));
        depleted->set_last_video_index(lastIndex);
        return state;
    }

    // Lists one token for each request the server recorded, repeats included, so a reward asked
    // for twice shows up as two equal entries.
    [[nodiscard]] std::vector<std::string> CollectedTokens() const {
        std::vector<std::string> tokens;
        for (const auto& request : adsServer.CollectRequests()) tokens.push_back(request.token());
        return tokens;
    }

    Platform::Ads::FakeAdMediationSdk sdk;
    // Starts at the current time cut to a whole second: 12:00:05.7 becomes 12:00:05. Now() and the
    // cycle timestamps hold whole seconds, so at the start no fraction can separate them from the
    // clock.
    Platform::ManualWallClock clock{
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now())};
    // Declared before the ads server, which is given its address.
    CorvaTest::TestBackendWallet walletServer{(::TablesTest::BundledContent() / "Configurations").string()};
    CorvaTest::TestBackendAds adsServer{CorvaTest::TestBackendAds::Options{}, &walletServer};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Corvalis::Services::ServerTimestampConverter converter;
    std::unique_ptr<ads::VideoAdsNetworkManager> networkManager;
    // The calculator and the recording wallet are declared before `resolver`, which refers to
    // them, so they are also destroyed after it.
    TestCalculator calculator;
    CountingRemoteWallet recordingWallet;
    std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValueChange>> walletAnswer;
    std::unique_ptr<TestVideoRewardResolver> resolver;
    std::vector<Rewarded> rewarded;
    Platform::Subscription rewardedSubscription;

    CorvaTest::FakeTargetedAdsConsent consent;
    CorvaTest::FakeAdsAppKeyProvider appKeys;
    CorvaTest::FakeVideoAdsErrorResolver errors;
    CorvaTest::FakeAdsCallbackHandler callbacks;
    Platform::DiContainer container;
    // Refers to the container and therefore follows it.
    CorvaTest::ContainerResolver di{container};
    std::unique_ptr<ads::AdsProvider> provider;
    // Last member, so it is destroyed first even when TearDown has not reset it.
    std::unique_ptr<ads::ProgressiveAdsManager> manager;
};

}  // namespace AdsRewardsTest
