/*
 * Follows a video reward from the SDK's rewarded callback to the resolver's report. The callback
 * starts a 2-second wait holding a token; a matching backend answer ends the wait, otherwise the
 * resolver sends a collection request with that token. A retry answer leads to the same request
 * again after 3 seconds, and other answers settle it as a reward or a failure. Game time advances
 * through RunSeconds and timed Frames, while Pump delivers messages on zero-length frames, so
 * timing and network traffic are controlled separately.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "AdsRewardsFixture.h"
#include "core/events/EventDispatcher.h"

namespace AdsRewardsTest {
namespace {

using Reason = Answer::Failure::Reason;
using Collect = CorvaTest::TestBackendAds::CollectAnswer;

class RewardCollection : public AdsRewards {
protected:
    // A token the backend issued for the action's current video.
    std::string IssuedToken() {
        auto answer = Await(networkManager->SendGetCyclicVideoAdsTokenRequest(
            1, 0, ads::VideoAdsActionType::CyclicVideoAds, ads::ProgressiveAdsManager::ActionId));
        // An ASSERT cannot be used in a function that returns a value, so a failed request is
        // noted here and gives an empty string, which callers check for.
        EXPECT_NE(answer, nullptr);
        return answer && answer->has_success() ? answer->success().token() : std::string();
    }
    // Zero-length frames until the backend has `count` collection requests.
    bool CollectsReach(std::size_t count) {
        // Reaching the count is enough here; tests that forbid extra requests compare the exact
        // size afterwards.
        return Pump([&] { return adsServer.CollectRequests().size() >= count; });
    }
};

TEST_F(RewardCollection, AMatchingAnswerWithinTheWaitCancelsItAndNothingIsSent) {
    Connect();
    resolver->SetCancellationToken();
    resolver->StartTimeoutForRewardRequest("token-1");
    // Half of the 2-second wait, so the answer arrives while it is still pending.
    RunSeconds(1);
    Dispatch(Success(0, Ready(2, 3600)));
    ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));
    EXPECT_FALSE(resolver->IsWaiting());
    // Takes game time to 4 s, well past the end of the wait, to show that it was cancelled and not
    // just late.
    RunSeconds(3);
    EXPECT_TRUE(adsServer.CollectRequests().empty());
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_TRUE(resolver->IsRewardAlreadyCollected());
}

TEST_F(RewardCollection, OneRequestAfterTheWaitWithTheFirstCallbacksTokenAndTheActionsFields) {
    Connect();
    // With the answer withheld, neither a reward nor a retry can disturb the count of requests.
    adsServer.QueueCollectAnswers({Collect::Withhold});
    resolver->SetCancellationToken();
    resolver->StartTimeoutForRewardRequest("token-1");
    RunSeconds(1);
    // A second rewarded callback while the wait is pending starts no second wait.
    resolver->StartTimeoutForRewardRequest("token-2");
    // Game time is now 1.9 s, just short of the wait's end. The 0.2 s further down takes it to 2.1
    // s.
    RunSeconds(0.9);
    EXPECT_TRUE(resolver->IsWaiting());
    // Gives a request sent too early the chance to arrive before the check for none.
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_TRUE(adsServer.CollectRequests().empty());
    RunSeconds(0.2);
    ASSERT_TRUE(CollectsReach(1));
    // A second wait begun at 1 s would have ended at 3 s; running on to 5.1 s would expose its
    // request with token-2.
    RunSeconds(3);
    ASSERT_TRUE(Pump([] { return true; }));
    const auto requests = adsServer.CollectRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].token(), "token-1");
    EXPECT_EQ(requests[0].custom_action_id(), "cyclic_video_ads");
    EXPECT_EQ(requests[0].action_type(), user::CollectVideoAdsRewardRequest::CYCLIC_VIDEO_ADS);
    EXPECT_EQ(resolver->LastTriedToken(), "token-1");
}

TEST_F(RewardCollection, AnAnswerOfAnotherActionChangesNothing) {
    Connect();
    adsServer.QueueCollectAnswers({Collect::Withhold});
    resolver->SetCancellationToken();
    resolver->StartTimeoutForRewardRequest("token-1");
    RunSeconds(1);
    // The first answer has another action id and the second has the right id but another type.
    // Both fields must match for an answer to end the wait.
    Answer other = Success(0, Ready(2, 3600), "extra_card_video_ads");
    Dispatch(other);
    Answer otherType = Success(0, Ready(2, 3600));
    otherType.set_action_type(Answer::CUSTOM_ACTION);
    Dispatch(otherType);
    ASSERT_TRUE(Pump([] { return true; }));
    Frames(1);
    EXPECT_TRUE(resolver->IsWaiting());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_TRUE(resolver->presented.empty());
    // Brings the wait to 2.1 s: the request still goes out, so neither answer cancelled it.
    RunSeconds(1.1);
    EXPECT_TRUE(CollectsReach(1));
}

TEST_F(RewardCollection, RetriesAskAgainWithTheLastTokenAtTheSameInterval) {
    Connect();
    const std::string token = IssuedToken();
    ASSERT_FALSE(token.empty());
    adsServer.QueueCollectAnswers({Collect::Retry, Collect::Retry, Collect::Rules});
    resolver->AskForReward(token);
    std::vector<int> framesUntilAsked;
    for (int retry = 0; retry < 2; ++retry) {
        SCOPED_TRACE(retry);
        // The retry answer arrives on zero-length frames, so the whole retry interval is still
        // ahead when counting starts.
        ASSERT_TRUE(Pump([&] { return resolver->IsRetrying(); }));
        int frames = 0;
        // The limit stops a retry that never ends from hanging the test. Steps of 0.125 s are
        // exact in binary, so 24 frames make exactly 3 s.
        while (resolver->IsRetrying() && frames < 1000) {
            Frames(1, 0.125);
            ++frames;
        }
        framesUntilAsked.push_back(frames);
        // The first request plus the retries so far: 2 requests after the first retry and 3 after
        // the second.
        ASSERT_TRUE(CollectsReach(static_cast<std::size_t>(retry) + 2));
    }
    EXPECT_EQ(framesUntilAsked, (std::vector<int>{24, 24})) << "3 s each time";
    EXPECT_EQ(resolver->retries, 2);
    ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));
    EXPECT_EQ(CollectedTokens(), (Strings{token, token, token}));
    EXPECT_TRUE(resolver->IsRewardAlreadyCollected());
    // The settled reward also forgets the token that the retries were using.
    EXPECT_EQ(resolver->LastTriedToken(), "");
}

TEST_F(RewardCollection, AlreadyCollectedRefreshesTheWalletAndPublishesOneCurrencyUpdate) {
    Connect();
    std::vector<std::size_t> published;
    auto subscription = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
        "currency_updater", [&](const std::string&, const Orvex::Core::ObjectArray& arguments) {
            published.push_back(arguments.size());
        });
    // This failure is handled as a reward already given: it marks the reward collected and raises
    // the rewarded event with a fixed name, amount 0 and the answer's state.
    Answer answer = Failure(Answer::Failure::ALREADY_COLLECTED);
    *answer.mutable_failure()->mutable_state() = Ready(3, 3600);
    Dispatch(answer);
    ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));
    EXPECT_EQ(rewarded[0].reward, "AlreadyCollected");
    EXPECT_EQ(rewarded[0].amount, 0);
    ASSERT_TRUE(rewarded[0].state.has_value());
    EXPECT_EQ(rewarded[0].state->first_video().cycle_epoch(), 3u);
    EXPECT_EQ(recordingWallet.walletStateRequests, 1);
    EXPECT_TRUE(resolver->IsRewardAlreadyCollected());
    // The wallet has been asked for but has not changed yet, and the currency update waits for
    // that change.
    EXPECT_TRUE(published.empty());

    // The first wallet change publishes the update and the second finds nothing left to publish.
    Hold({{"coin", 40}});
    Hold({{"coin", 55}});
    // The expected vector has one element, 0: one event carrying zero arguments.
    EXPECT_EQ(published, std::vector<std::size_t>{0}) << "once, without arguments";
    ASSERT_EQ(resolver->walletChanges.size(), 1u);
    EXPECT_EQ(resolver->walletChanges[0]->GetValues(nullptr, nullptr).size(), 1u);
    EXPECT_EQ(resolver->failures, std::vector<Reason>{Answer::Failure::ALREADY_COLLECTED});

    // Collected: a rewarded callback starts no wait until a new state.
    resolver->StartTimeoutForRewardRequest("token-1");
    EXPECT_FALSE(resolver->IsWaiting());
    // A new progression state clears the collected mark, so the next video's reward can be waited
    // for.
    resolver->ProgressionStateUpdated();
    EXPECT_FALSE(resolver->IsRewardAlreadyCollected());
    EXPECT_EQ(resolver->progressionUpdates, 1);
}

TEST_F(RewardCollection, OtherFailuresForgetTheTokenAndAskNoMore) {
    Connect();
    const std::string token = IssuedToken();
    adsServer.QueueCollectAnswers({Collect::InvalidToken});
    resolver->AskForReward(token);
    ASSERT_TRUE(Pump([&] { return !resolver->failures.empty(); }));
    EXPECT_EQ(resolver->failures, std::vector<Reason>{Answer::Failure::INVALID_TOKEN});
    EXPECT_FALSE(resolver->IsRewardAlreadyCollected());
    EXPECT_EQ(resolver->LastTriedToken(), "");
    EXPECT_TRUE(rewarded.empty());
    // Longer than both the 2-second wait and the 3-second retry interval, so any further request
    // would have gone out.
    RunSeconds(10);
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_EQ(adsServer.CollectRequests().size(), 1u);
}

// The reward's name and amount by the calculator's record and the wallet
// backend's update.
TEST_F(RewardCollection, TheRewardIsNamedByItsTypeOrItsFirstWalletChange) {
    struct Case {
        const char* name;
        ads::Rewardtype type;
        bool withChanges;
        std::string reward;
        std::int32_t amount;
    };
    // The product takes its name and amount from the first wallet change: coin goes from 100 to
    // 125, so the amount is 25 and gem is ignored. The gacha takes its pack name from the
    // calculator's record and counts as 1. A product without changes has amount 0.
    const Case cases[] = {
        {"product", ads::Rewardtype::Product, true, "coin", 25},
        {"gacha, whatever the changes", ads::Rewardtype::Gacha, true, "pack_epic", 1},
        {"product without changes", ads::Rewardtype::Product, false, "", 0},
    };
    Connect();
    std::uint32_t videoIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is stored under the video index that this case's answer carries, so each case
        // gets its own reward data.
        calculator.byIndex[static_cast<std::int32_t>(videoIndex)] =
            ads::AdsRewardData{c.type, "coin", "pack_epic", "amount", "x"};
        walletAnswer.clear();
        if (c.withChanges) walletAnswer = {Change("coin", 100, 125), Change("gem", 0, 5)};
        rewarded.clear();
        // Clears the collected mark left by the previous case's reward.
        resolver->ProgressionStateUpdated();
        Dispatch(Success(videoIndex, std::nullopt));
        ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));
        EXPECT_EQ(rewarded[0].reward, c.reward);
        EXPECT_EQ(rewarded[0].amount, c.amount);
        EXPECT_FALSE(rewarded[0].state.has_value());
        ++videoIndex;
    }
    // Each answer's wallet bytes went to the wallet backend with message id 0;
    // the calculator was asked for the answer's one video index.
    ASSERT_EQ(recordingWallet.received.size(), 3u);
    EXPECT_EQ(recordingWallet.received[0].MessageId, 0u);
    EXPECT_EQ(recordingWallet.received[0].Bytes, "reward-wallet-bytes");
    ASSERT_EQ(calculator.calls.size(), 3u);
    EXPECT_EQ(calculator.calls[2],
              (std::pair<std::string, std::vector<std::int32_t>>{"cyclic_video_ads", {2}}));
    ASSERT_EQ(resolver->presented.size(), 3u);
    EXPECT_EQ(resolver->presented[1].data.Type, ads::Rewardtype::Gacha);
}

TEST_F(RewardCollection, AskingWithAnEmptyTokenOrUnauthenticatedSendsNothing) {
    // The channel is open but there is no session yet, so the first request is held back for lack
    // of authentication. The token is remembered all the same.
    ASSERT_TRUE(Await(comm->OpenChannelAsync()));
    resolver->AskForReward("token-1");
    EXPECT_EQ(resolver->LastTriedToken(), "token-1");
    CreateSession();
    // Now the session exists and the empty token is what stops the request; it also replaces the
    // remembered token-1.
    resolver->AskForReward("");
    EXPECT_EQ(resolver->LastTriedToken(), "");
    RunSeconds(1);
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_TRUE(adsServer.CollectRequests().empty());
    EXPECT_FALSE(resolver->IsRetrying());
    EXPECT_FALSE(resolver->IsWaiting());
}

// A video loaded while another manager's listener was the global one never
// gave this resolver a fresh cancellation source: its reward is still
// waited for and collected.
TEST_F(RewardCollection, ARewardWithoutAFreshCancellationSourceIsStillCollected) {
    Connect();
    adsServer.QueueCollectAnswers({Collect::Withhold, Collect::Withhold});
    // The one fresh source set before a wait in this test; the later waits have to manage without.
    resolver->SetCancellationToken();
    resolver->StartTimeoutForRewardRequest("token-1");
    RunSeconds(2.1);
    ASSERT_TRUE(CollectsReach(1));
    // That wait is over and its source forgotten; no video load since.
    resolver->StartTimeoutForRewardRequest("token-2");
    EXPECT_TRUE(resolver->IsWaiting());
    RunSeconds(2.1);
    ASSERT_TRUE(CollectsReach(2));
    // An answer that cancelled a source no wait was using leaves it cancelled.
    Dispatch(Failure(Answer::Failure::UNSPECIFIED));
    // The source is renewed before the pump below delivers the answer, so that answer cancels a
    // source no wait has used.
    resolver->SetCancellationToken();
    ASSERT_TRUE(Pump([&] { return !resolver->failures.empty(); }));
    Dispatch(Failure(Answer::Failure::AWAITING_VERIFICATION));
    ASSERT_TRUE(Pump([&] { return resolver->failures.size() == 2; }));
    // The wait must not take over the cancelled source, or it would end without a request and
    // token-3 would be missing below.
    resolver->StartTimeoutForRewardRequest("token-3");
    RunSeconds(2.1);
    ASSERT_TRUE(CollectsReach(3));
    EXPECT_EQ(CollectedTokens(), (Strings{"token-1", "token-2", "token-3"}));
}

}  // namespace
}  // namespace AdsRewardsTest
