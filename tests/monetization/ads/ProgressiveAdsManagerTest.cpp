#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdsRewardsFixture.h"
#include "monetization/ads/Placement.h"

namespace AdsRewardsTest {
namespace {

using Cycle = CorvaTest::TestBackendAds::Cycle;
using StateAnswer = CorvaTest::TestBackendAds::StateAnswer;
using TokenAnswer = CorvaTest::TestBackendAds::TokenAnswer;
constexpr auto Cyclic = user::GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS;

// The progressive manager and its cycle machinery against the loopback
// backend: the manager's own action, its count-down, its token.
class RewardedVideoCycles : public AdsRewards {
protected:
    void SetUp() override {
        AdsRewards::SetUp();
        MakeManager();
        updates = manager->StateResolver().OnAdsStateUpdated().Subscribe(
            [this](bool success, std::shared_ptr<ads::ProgressiveAdsState> state) {
                events.push_back({success, state});
            });
    }

    // Asks for the state and waits for the answer and any token it leads to.
    void RequestState() {
        const std::size_t tokens = adsServer.TokenRequests().size();
        Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
        const auto& state = manager->StateResolver().CurrentProgressionState();
        if (state && !state->IsCycleDepleted() && !events.empty() && events.back().success) {
            ASSERT_TRUE(Pump([&] { return adsServer.TokenRequests().size() > tokens; }));
            ASSERT_TRUE(Pump([&] { return manager->TokenResolver().AdsToken().has_value(); }));
        }
    }
    [[nodiscard]] ads::ProgressiveAdsState& State() {
        return *manager->StateResolver().CurrentProgressionState();
    }
    [[nodiscard]] bool Counting() { return manager->StateResolver().CycleTimer().IsCounting(); }
    // The state requests the backend has received, once everything sent
    // before has been answered: a token request of another action goes out
    // behind them on the same connection and its answer comes back last.
    [[nodiscard]] std::size_t StateRequestsSoFar() {
        (void)Await(networkManager->SendGetCyclicVideoAdsTokenRequest(
            1, 0, ads::VideoAdsActionType::CustomAction, "barrier"));
        return adsServer.StateRequests().size();
    }
    // Tells the converter the session found the backend's clock at
    // `serverUnixSeconds` now.
    void PinServerClock(double serverUnixSeconds) {
        user::CreateSessionResponse session;
        session.set_unix_epoch(serverUnixSeconds);
        converter.OnCreateSessionResponse(session);
    }

    struct Event {
        bool success;
        std::shared_ptr<ads::ProgressiveAdsState> state;
    };
    std::vector<Event> events;
    Platform::Subscription updates;
};

TEST(ProgressiveAdsState, TextForm) {
    const ads::ProgressiveAdsState state(4, 2, 3600, 2999.5, true);
    EXPECT_EQ(state.ToString(),
              "Progressive Ads State:\nCycleDuration:3600, CycleIndex:4, VideoIndex:2, "
              "RemainingCycleDuration:2999.5, "
              "IsCycleDepleted: True");
    EXPECT_TRUE(state.HasCycleStarted());
    EXPECT_FALSE(ads::ProgressiveAdsState(4, 0, 3600, 3600, false).HasCycleStarted());
}

TEST_F(RewardedVideoCycles, TheThreeStateCases) {
    struct Case {
        const char* name;
        std::uint32_t collected;
        std::uint32_t videoIndex;
        double remaining;
        bool depleted;
        bool counting;
        bool asksForAToken;
    };
    const Case cases[] = {
        {"started 600 s ago", 2, 2, 3000, false, true, true},
        {"not started", 0, 0, 3600, false, false, true},
        {"depleted", 3, 3, 3000, true, true, false},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adsServer.SetCycle(
            Cyclic, "cyclic_video_ads",
            Cycle{4, c.collected, c.collected ? static_cast<std::uint64_t>(Now() - 600) : 0, "", {}});
        const std::size_t tokens = adsServer.TokenRequests().size();
        const int progressionUpdates = resolver->progressionUpdates;
        RequestState();
        ASSERT_FALSE(events.empty());
        EXPECT_TRUE(events.back().success);
        EXPECT_EQ(events.back().state, manager->StateResolver().CurrentProgressionState());
        EXPECT_EQ(State().CycleIndex(), 4u);
        EXPECT_EQ(State().VideoIndex(), c.videoIndex);
        EXPECT_EQ(State().CycleDuration(), 3600);
        EXPECT_EQ(State().RemainingCycleDuration(), c.remaining);
        EXPECT_EQ(State().IsCycleDepleted(), c.depleted);
        EXPECT_EQ(Counting(), c.counting);
        ASSERT_EQ(adsServer.TokenRequests().size(), tokens + (c.asksForAToken ? 1 : 0));
        EXPECT_EQ(resolver->progressionUpdates, progressionUpdates + (c.asksForAToken ? 1 : 0));
        if (c.asksForAToken) {
            const auto token = adsServer.TokenRequests().back();
            EXPECT_EQ(token.cycle_epoch(), 4u);
            EXPECT_EQ(token.video_index(), c.videoIndex);
            EXPECT_EQ(token.custom_action_id(), "cyclic_video_ads");
            EXPECT_EQ(token.action_type(), user::GetVideoAdsTokenRequest::CYCLIC_VIDEO_ADS);
        }
    }
    const auto requests = adsServer.StateRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].custom_action_id(), "cyclic_video_ads");
    EXPECT_EQ(requests[0].action_type(), Cyclic);
}

TEST_F(RewardedVideoCycles, TheCountDownRunsOnGameTimeAndAskAgainWhenItEnds) {
    Connect();
    adsServer.QueueStateAnswers({StateAnswer::Withhold, StateAnswer::Withhold});
    manager->StateResolver().UpdateVideoAdsState(Depleted(4, 3600, Now() - 3599, 3));
    ASSERT_TRUE(State().IsCycleDepleted());
    EXPECT_EQ(State().RemainingCycleDuration(), 1);
    EXPECT_TRUE(Counting());
    RunSeconds(0.9);
    EXPECT_NEAR(State().RemainingCycleDuration(), 0.1, 1e-4);
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_TRUE(adsServer.StateRequests().empty());
    RunSeconds(0.12);
    ASSERT_TRUE(Pump([&] { return adsServer.StateRequests().size() == 1; }));
    EXPECT_FALSE(Counting());
    EXPECT_TRUE(adsServer.TokenRequests().empty()) << "a depleted state asks for no token";
    // A progressing state whose time is already up asks again after a wait.
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 3700, 1));
    EXPECT_FALSE(Counting());
    EXPECT_TRUE(manager->StateResolver().CycleTimer().IsDelaying());
    RunSeconds(1.1);
    ASSERT_TRUE(Pump([&] { return adsServer.StateRequests().size() == 2; }));
}

// The backend's cycle started 100 s ago by its own clock, but the session
// said the backend's clock is 4,000 s behind ours: every state answered is
// 300 s over when it arrives. Each re-request waits a doubling back-off on
// game time, and a state that is not over puts the back-off back to 1 s.
TEST_F(RewardedVideoCycles, AStateAlreadyOverOnArrivalIsAskedForAgainAfterADoublingBackOff) {
    Connect();
    PinServerClock(Now() - 4000);
    adsServer.SetCycle(Cyclic, "cyclic_video_ads",
                       Cycle{4, 1, static_cast<std::uint64_t>(adsServer.ServerNow() - 100), "", {}});
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_LT(State().RemainingCycleDuration(), -250);

    // Each answer is handled while the barrier pumps zero-length frames, so
    // its back-off starts at the game time of the frame that asked.
    std::size_t asked = 1;
    const auto waitsBackOff = [&](double backOff, const std::function<void()>& beforeItEnds) {
        SCOPED_TRACE(backOff);
        ASSERT_EQ(StateRequestsSoFar(), asked) << "asked again at once";
        EXPECT_FALSE(Counting());
        RunSeconds(backOff - 0.1);
        ASSERT_EQ(StateRequestsSoFar(), asked) << "asked again before the back-off";
        if (beforeItEnds) beforeItEnds();
        for (int frame = 0; frame < 10 && StateRequestsSoFar() == asked; ++frame) Frames(1);
        ASSERT_EQ(StateRequestsSoFar(), asked + 1) << "not asked again 0.1 s after the back-off";
        ++asked;
    };
    for (const double backOff : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
        waitsBackOff(backOff, nullptr);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(asked, 9u) << "nine requests in 183 s";
    EXPECT_EQ(events.size(), asked);

    // The session's clock agrees again by the next answer: it counts down.
    waitsBackOff(60, [&] { PinServerClock(Now()); });
    if (HasFatalFailure()) return;
    EXPECT_GT(State().RemainingCycleDuration(), 3000);
    EXPECT_TRUE(Counting());
    // The next state over on arrival starts from the first back-off again.
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 3700, 2));
    waitsBackOff(1.0, nullptr);
    // So does one after a Ready state, however far the back-off had grown.
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 3700, 2));
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 3700, 2));
    manager->StateResolver().UpdateVideoAdsState(Ready(5, 3600));
    manager->StateResolver().UpdateVideoAdsState(Progressing(5, 3600, Now() - 3700, 1));
    waitsBackOff(1.0, nullptr);
}

TEST_F(RewardedVideoCycles, AStateAnswerReplacesARunningCountDown) {
    Connect();
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 3599, 1));
    const std::shared_ptr<ads::ProgressiveAdsState> first =
        manager->StateResolver().CurrentProgressionState();
    RunSeconds(0.5);
    manager->StateResolver().UpdateVideoAdsState(Progressing(4, 3600, Now() - 100, 2));
    const double left = first->RemainingCycleDuration();
    EXPECT_NEAR(left, 0.5, 1e-4);
    RunSeconds(2);
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_EQ(first->RemainingCycleDuration(), left) << "the old object is no longer counted";
    EXPECT_TRUE(adsServer.StateRequests().empty()) << "the old count-down never fires";
    EXPECT_NEAR(State().RemainingCycleDuration(), 3498, 1e-3);
    EXPECT_TRUE(Counting());
    // A ready state stops the count-down.
    manager->StateResolver().UpdateVideoAdsState(Ready(5, 3600));
    EXPECT_FALSE(Counting());
}

TEST_F(RewardedVideoCycles, FailedStatesAndTokensKeepWhatWasThere) {
    Connect();
    EXPECT_EQ(manager->TokenResolver().CustomParametersWithToken(),
              (Zq::Ads::CustomParameters{{"token_data", ""}}));
    RequestState();
    const std::string token = manager->TokenResolver().AdsToken().value();
    const auto state = manager->StateResolver().CurrentProgressionState();
    EXPECT_EQ(manager->TokenResolver().CustomParametersWithToken(),
              (Zq::Ads::CustomParameters{{"token_data", token}}));

    adsServer.QueueStateAnswers({StateAnswer::NoVideoAds});
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    EXPECT_FALSE(events.back().success);
    EXPECT_EQ(events.back().state, state);
    adsServer.QueueTokenAnswers({TokenAnswer::OutOfSync});
    Await(manager->TokenResolver().GetCyclicVideoAdsToken(state));
    EXPECT_EQ(manager->TokenResolver().AdsToken(), token);
    EXPECT_EQ(adsServer.TokenRequests().size(), 2u) << "the failed state asked for none";

    // No answer at all: neither event nor change.
    adsServer.QueueStateAnswers({StateAnswer::Withhold});
    Platform::Task<void> pending = manager->StateResolver().SendGetCyclicVideoAdsStateRequest();
    ASSERT_TRUE(Pump([&] { return adsServer.StateRequests().size() == 3; }));
    const std::size_t raised = events.size();
    comm->Close();
    ASSERT_TRUE(Pump([&] { return pending.IsCompleted(); }));
    EXPECT_EQ(events.size(), raised);
    EXPECT_EQ(manager->StateResolver().CurrentProgressionState(), state);
}

TEST_F(RewardedVideoCycles, ShowingReportsTheVideoIndexAndTheRewardPutsTheNameBack) {
    Connect();
    adsServer.SetCycle(Cyclic, "cyclic_video_ads",
                       Cycle{4, 2, static_cast<std::uint64_t>(Now() - 600), "", {}});
    RequestState();
    sdk.SetRewardedVideoAvailable(true);
    Zq::Ads::Placement& placement = *provider->GetPlacement(ads::ManagerTypes::ProgressiveAdsManager);
    ASSERT_TRUE(placement.Preload());
    std::vector<bool> shown;
    manager->ShowAd(manager->TokenResolver().CustomParametersWithToken(),
                    [&](bool accepted) { shown.push_back(accepted); });
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(placement.GetEventReportingName(), "placementRewardVideo_2");
    EXPECT_EQ(&Zq::Ads::RewardedVideos::Listener(),
              static_cast<Zq::Ads::IRewardedVideosListener*>(
                  &static_cast<ads::VideoAdsListener&>(manager->AdListener())));
    EXPECT_EQ(callbacks.started, 1);

    Dispatch(Success(2, Progressing(4, 3600, Now() - 600, 3)));
    ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));
    EXPECT_EQ(placement.GetEventReportingName(), "placementRewardVideo");
    EXPECT_EQ(callbacks.finished, 1);
    // The answer's state is the new state and asks for the next token.
    EXPECT_EQ(State().VideoIndex(), 3u);
    ASSERT_TRUE(Pump([&] { return adsServer.TokenRequests().size() == 2; }));
    EXPECT_EQ(adsServer.TokenRequests().back().video_index(), 3u);
    EXPECT_FALSE(resolver->IsRewardAlreadyCollected()) << "the new state cleared the mark";

    // A reward without a state asks for one.
    resolver->ProgressionStateUpdated();
    Dispatch(Success(3, std::nullopt));
    ASSERT_TRUE(Pump([&] { return adsServer.StateRequests().size() == 2; }));
}

// After the manager's set-up and a video loaded under its listener, the
// SDK's rewarded callback starts the 2-second wait with the current token.
TEST_F(RewardedVideoCycles, TheListenerWaitsForTheRewardWithTheCurrentToken) {
    Connect();
    RequestState();
    const std::string token = manager->TokenResolver().AdsToken().value();
    adsServer.QueueCollectAnswers({CorvaTest::TestBackendAds::CollectAnswer::Withhold});
    sdk.SetRewardedVideoAvailable(true);
    EXPECT_FALSE(manager->PreloadAd());
    RunSeconds(2.1);
    manager->ShowAd(manager->TokenResolver().CustomParametersWithToken());
    sdk.RaiseRewardedVideoShown();
    sdk.RaiseRewardedVideoRewarded("coins", 1);
    sdk.RaiseRewardedVideoClosed();
    EXPECT_TRUE(resolver->IsWaiting());
    RunSeconds(1.9);
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_TRUE(adsServer.CollectRequests().empty());
    RunSeconds(0.2);
    ASSERT_TRUE(Pump([&] { return adsServer.CollectRequests().size() == 1; }));
    EXPECT_EQ(CollectedTokens(), Strings{token});
}

}  // namespace
}  // namespace AdsRewardsTest
