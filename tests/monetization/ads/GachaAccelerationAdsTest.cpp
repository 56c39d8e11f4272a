#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/CardAdsFixture.h"
#include "monetization/ads/GachaAccelerationAdsListener.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "support/BackendBarrier.h"
#include "support/Mailbox.h"
#include "support/TestBackendAcceleration.h"
#include "zr_gacha_protocol_v3/src/zr_gacha.pb.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;
using Strings = std::vector<std::string>;
using Collect = user::CollectGachaAccelerationResponse;

// The game's acceleration resolver: the slot bytes name the card pack; each
// step is recorded.
class RecordingAccelerationResolver final : public ads::GachaAccelerationRewardResolver {
public:
    using GachaAccelerationRewardResolver::GachaAccelerationRewardResolver;
    Strings* steps = nullptr;
    std::vector<std::string> slots;

protected:
    std::string HandleGachaAccelerationReward(const std::string& updatedSlot) override {
        slots.push_back(updatedSlot);
        steps->push_back("slot:" + updatedSlot);
        return "pack-of-" + updatedSlot;
    }
    void HandleSuccessRewardResponse(const Collect::Success& success) override {
        GachaAccelerationRewardResolver::HandleSuccessRewardResponse(success);
        steps->push_back("success");
    }
};

class GachaAcceleration : public CardAdsTest {
protected:
    void SetUp() override {
        CardAdsTest::SetUp();
        acceleration.Serve(*backend);
        CorvaTest::ServeBarriers(*backend);
    }

    // For "nothing else was asked" checks: a barrier round trip (see
    // BackendBarrier.h), after which every request the client sent before
    // has been recorded by the backend. The requests under test go out in
    // the call that decides them (a state answer's handler asks for the
    // token, the rewarded callback for the collect), so before the barrier.
    void Settle() {
        ASSERT_TRUE(CorvaTest::AwaitBarrier(GetEngine(), *comm)) << "the barrier request was not answered";
    }

    // Builds the stack on the scripted backend and initialises the manager.
    void Start() {
        Connect();
        networkManager = std::make_unique<ads::GachaAccelerationNetworkManager>(comm);
        rewardResolver = std::make_unique<RecordingAccelerationResolver>(comm, *networkManager);
        rewardResolver->steps = &steps;
        // Subscribed before the manager, so each step is recorded as it starts.
        received = rewardResolver->OnStateReceived().Subscribe(
            [this](const ads::GachaAccelerationRewardResolver::State& state) {
                steps.push_back(state ? "state-received" : "state-received:none");
            });
        rewards = rewardResolver->OnRewarded().Subscribe(
            [this](const std::string& reward, std::int32_t amount,
                   const std::optional<user::ThirdPartyVideoAdsState>&) {
                steps.push_back("rewarded:" + reward + ":" + std::to_string(amount));
            });
        container.Bind<ads::GachaAccelerationRewardResolver>().FromInstance(
            static_cast<ads::GachaAccelerationRewardResolver*>(rewardResolver.get()));
        manager = std::make_unique<ads::GachaAccelerationAdsManager>(
            resolver, *provider, std::make_unique<ads::GachaAccelerationAdsListener>(&errors));
        stateUpdates = manager->StateResolver().OnAdsStateUpdated().Subscribe(
            [this](bool success, const std::shared_ptr<ads::ProgressiveAdsState>& state) {
                steps.push_back(std::string("state-updated:") + (success ? "true" : "false") +
                                (state && state->IsCycleDepleted() ? ":depleted" : ""));
            });
        manager->TokenResolver().OnTokenUpdate = [this] { ++tokenUpdates; };
        manager->Initialize();
    }

    // Asks for the state and waits for the token it leads to.
    void LoadStateAndToken() {
        const int before = tokenUpdates;
        Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
        ASSERT_TRUE(Pump([&] { return tokenUpdates > before; }));
    }

    void TearDown() override {
        stateUpdates = {};
        received = {};
        rewards = {};
        manager.reset();
        rewardResolver.reset();
        networkManager.reset();
        CardAdsTest::TearDown();
    }

    bool Pump(const std::function<bool()>& condition, double wallSeconds = 20) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition, wallSeconds);
    }

    static user::GetGachaAccelerationStateResponse Slots(
        const std::vector<std::pair<std::uint32_t, user::ThirdPartyVideoAdsState>>& slots) {
        user::GetGachaAccelerationStateResponse answer;
        auto* success = answer.mutable_success();
        for (const auto& [index, state] : slots) {
            auto* entry = success->add_slots_state();
            entry->set_slot_index(index);
            *entry->mutable_acceleration_state() = state;
        }
        return answer;
    }

    CorvaTest::TestBackendAcceleration acceleration;
    std::unique_ptr<ads::GachaAccelerationNetworkManager> networkManager;
    std::unique_ptr<RecordingAccelerationResolver> rewardResolver;
    std::unique_ptr<ads::GachaAccelerationAdsManager> manager;
    Strings steps;
    int tokenUpdates = 0;
    Platform::Subscription stateUpdates;
    Platform::Subscription received;
    Platform::Subscription rewards;
};

TEST_F(GachaAcceleration, TwoSlotEntriesUseTheFirstForStateSlotAndToken) {
    acceleration.SetState(Slots({{3, Progressing(2, 1)}, {4, Ready(9)}}));
    Start();
    LoadStateAndToken();
    EXPECT_EQ(manager->StateResolver().CurrentSlotIndex(), 3u);
    const auto& state = manager->StateResolver().CurrentProgressionState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->CycleIndex(), 2u);
    EXPECT_EQ(state->VideoIndex(), 1u);
    ASSERT_EQ(acceleration.StateRequests().size(), 1u);
    EXPECT_EQ(acceleration.StateRequests()[0].group(), "victory");
    const auto tokens = acceleration.TokenRequests();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].group(), "victory");
    EXPECT_EQ(tokens[0].slot_index(), 3u);
    EXPECT_EQ(tokens[0].cycle_epoch(), 2u);
    EXPECT_EQ(tokens[0].video_index(), 1u);
    EXPECT_EQ(manager->TokenResolver().CustomParametersWithToken(),
              (Zq::Ads::CustomParameters{{"token_data", "accel-3-2-1"}}));
}

TEST_F(GachaAcceleration, DepletedFailedOrEmptyStatesAskNoToken) {
    acceleration.SetState(Slots({{1, Depleted(4, 3)}}));
    Start();
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    user::GetGachaAccelerationStateResponse failure;
    failure.mutable_failure();
    acceleration.SetState(failure);
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    acceleration.SetState(Slots({}));
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    Settle();
    // The failure and the empty list keep the depleted state.
    EXPECT_EQ(steps, (Strings{"state-updated:true:depleted", "state-updated:false:depleted",
                              "state-updated:true:depleted"}));
    EXPECT_TRUE(acceleration.TokenRequests().empty());
    EXPECT_FALSE(manager->TokenResolver().AdsToken().has_value());
}

TEST_F(GachaAcceleration, TheRewardIsAskedAtOnceAndASuccessRunsInOrder) {
    acceleration.SetState(Slots({{2, Ready(5)}}));
    acceleration.SetUpdatedSlot("slot-2-faster");
    Start();
    LoadStateAndToken();
    steps.clear();
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    // Game time stands still: no wait is involved.
    ASSERT_TRUE(Pump([&] { return !steps.empty() && steps.back().starts_with("rewarded:"); }));
    const auto collects = acceleration.CollectRequests();
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0].group(), "victory");
    EXPECT_EQ(collects[0].slot_index(), 2u);
    EXPECT_EQ(collects[0].token(), "accel-2-5-0");
    // The answer's state goes first (and leads to the next token), the slot, the mark, the event last.
    EXPECT_EQ(steps, (Strings{"state-received", "state-updated:true", "slot:slot-2-faster", "success",
                              "rewarded:pack-of-slot-2-faster:1"}));
    EXPECT_EQ(callbacks.finished, 1);
    EXPECT_EQ(provider->GetPlacement(ads::ManagerTypes::GachaAccelerationAdsManager)->GetEventReportingName(),
              "placementGachaAcceleration");
    ASSERT_TRUE(Pump([&] { return tokenUpdates == 2; }));
    EXPECT_EQ(acceleration.TokenRequests()[1].video_index(), 1u);
    EXPECT_EQ(manager->TokenResolver().AdsToken(), "accel-2-1-1");
    // Collected: a further rewarded callback sends nothing until the next usable state.
    EXPECT_TRUE(rewardResolver->RewardIsAlreadyCollected());
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    Settle();
    EXPECT_EQ(acceleration.CollectRequests().size(), 1u);
    LoadStateAndToken();
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    EXPECT_TRUE(Pump([&] { return acceleration.CollectRequests().size() == 2; }));
}

TEST_F(GachaAcceleration, ASuccessWithoutStateAsksForTheStateAgain) {
    Collect noState;
    noState.mutable_success()->set_updated_slot("s");
    acceleration.QueueCollectAnswer(noState);
    Start();
    LoadStateAndToken();
    ASSERT_EQ(acceleration.StateRequests().size(), 1u);
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    ASSERT_TRUE(Pump([&] { return acceleration.StateRequests().size() == 2; }));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "rewarded:pack-of-s:1"), steps.end());
}

TEST_F(GachaAcceleration, FailureAndRetryAnswersSetTheCollectedMark) {
    Start();
    LoadStateAndToken();
    steps.clear();
    Collect answer;
    answer.mutable_failure()->set_reason(Collect::Failure::ALREADY_COLLECTED);
    rewardResolver->OnCollectGachaAccelerationResponse(answer);
    EXPECT_EQ(steps, Strings{"rewarded:AlreadyCollected:1"});
    EXPECT_TRUE(rewardResolver->RewardIsAlreadyCollected());
    answer.mutable_retry();
    rewardResolver->OnCollectGachaAccelerationResponse(answer);
    EXPECT_FALSE(rewardResolver->RewardIsAlreadyCollected());
    answer.mutable_failure()->set_reason(Collect::Failure::INVALID_TOKEN);
    rewardResolver->OnCollectGachaAccelerationResponse(answer);
    EXPECT_FALSE(rewardResolver->RewardIsAlreadyCollected());
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(GachaAcceleration, AnUnauthenticatedConnectionOrAnEmptyTokenSendsNothing) {
    Start();
    rewardResolver->AskForReward({"", 1});
    Settle();
    EXPECT_TRUE(acceleration.CollectRequests().empty()) << "an empty token was sent";
    comm->Close();
    rewardResolver->AskForReward({"token", 1});
    // The backend reads everything the client wrote before its close, so
    // once it has seen the close it has recorded whatever came before.
    ASSERT_TRUE(Pump([&] { return backend->LatestConnection()->ClosedByClient(); }))
        << "the backend never saw the close";
    EXPECT_TRUE(acceleration.CollectRequests().empty());
}

// A collect answer the read thread queued for the main thread before the
// resolver went finds nothing when it runs.
TEST_F(GachaAcceleration, AnAnswerQueuedBeforeTheResolverWentIsDropped) {
    Start();
    // Registered after the resolver's listener, so once it ran on the read
    // thread the resolver's call is queued.
    CorvaTest::Mailbox<int> seen;
    auto after = comm->CreateMessageListener<Collect>([&](const Collect&) { seen.Push(1); })
                     .OnBackgroundThread()
                     .Register();
    Collect answer;
    answer.mutable_success()->set_updated_slot("late");
    backend->LatestConnection()->Push(answer);
    ASSERT_TRUE(seen.Pop().has_value());
    manager.reset();
    rewardResolver.reset();
    // The resolver's call was queued before `seen` was pushed: the next
    // frame's drain runs it.
    Frames(1, 0.0);
    after->Unregister();
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "slot:late"), steps.end());
}

// End to end over TLS: the state, the token and the collect as the backend
// received them, and the slot record the collect answered with.
TEST_F(GachaAcceleration, AnAccelerationCollectReturnsItsUpdatedSlot) {
    zr_gacha::proto::chest_slot slot;
    slot.set_index(1);
    slot.mutable_state()->mutable_unlocking()->set_chest_id("victory_pack_3");
    slot.mutable_state()->mutable_unlocking()->set_unlock_timestamp(1'900'000'000);
    acceleration.SetUpdatedSlot(slot.SerializeAsString());
    Start();
    LoadStateAndToken();
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    ASSERT_TRUE(Pump([&] { return rewardResolver->slots.size() == 1 && tokenUpdates == 2; }));

    const auto states = acceleration.StateRequests();
    const auto tokens = acceleration.TokenRequests();
    const auto collects = acceleration.CollectRequests();
    ASSERT_EQ(states.size(), 1u);
    ASSERT_EQ(tokens.size(), 2u);
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(tokens[0].slot_index(), 1u);
    EXPECT_EQ(collects[0].token(), "accel-1-1-0");
    EXPECT_EQ(collects[0].slot_index(), 1u);
    zr_gacha::proto::chest_slot applied;
    ASSERT_TRUE(applied.ParseFromString(rewardResolver->slots[0]));
    EXPECT_EQ(applied.index(), 1u);
    EXPECT_EQ(applied.state().unlocking().chest_id(), "victory_pack_3");
    EXPECT_EQ(applied.state().unlocking().unlock_timestamp(), 1'900'000'000u);
    // The collect's state is the current one and its next video has its token.
    EXPECT_EQ(manager->StateResolver().CurrentProgressionState()->VideoIndex(), 1u);
    EXPECT_EQ(manager->TokenResolver().AdsToken(), "accel-1-1-1");
}

}  // namespace
}  // namespace AdsTest
