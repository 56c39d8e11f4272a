/*
 * Runs the prize road client against a scripted backend and checks the road it holds, the timed
 * reset and the claims. A get builds a full road, caches it and schedules a reset for its
 * timestamp. An add-points message updates the total, or starts a partial road that has to be
 * fetched before anything can be claimed. A claim marks the current tier and passes the reward
 * bytes to the wallet. Answers arrive only while the engine is pumped, so tests can change the
 * held road between a request and its answer.
 */
#include <chrono>

#include "RewardsFixture.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/WallClock.h"

namespace RewardsTest {
namespace {

using Orvex::PrizeRoad::PrizeRoadManager;
using Orvex::PrizeRoad::PrizeRoadState;

// The points are the road's new total, not the amount added.
road::FromServer AddPoints(std::uint32_t points) {
    road::FromServer message;
    message.mutable_add_points_response()->mutable_success()->set_prize_road_id("daily_wins");
    message.mutable_add_points_response()->mutable_success()->set_points(points);
    return message;
}

// Tier numbers are sent unchecked, so a test can build a road with gaps, repeats or a zero. A
// small timestamp such as 1 or 5 lies far in the past.
road::FromServer Road(std::vector<std::pair<std::uint32_t, bool>> tiers, std::uint64_t startTimestamp,
                      std::uint32_t points = 4) {
    road::FromServer message;
    auto* success = message.mutable_get_prize_road_response()->mutable_success();
    success->set_prize_road_id("daily_wins");
    success->set_points(points);
    success->set_start_timestamp(startTimestamp);
    for (const auto& [tier, claimed] : tiers) {
        auto* prize = success->add_prizes();
        prize->set_tier(tier);
        prize->set_claimed(claimed);
    }
    return message;
}

class PrizeRoadTest : public RewardClients {
protected:
    void SetUp() override {
        RewardClients::SetUp();
        // The connection is made before the manager, so each test can send requests at once.
        Connect();
        MakePrizeRoad();
        resets = Orvex::Core::GlobalEventDispatcher::Subscribe<
            Orvex::PrizeRoad::PrizeRoadEvents::OnPrizeRoadReset>(
            [this](const Orvex::PrizeRoad::PrizeRoadEvents::OnPrizeRoadReset&) { ++resetCount; });
    }
    void TearDown() override {
        // The callback captures this, so it is unsubscribed before the base class takes the
        // clients down.
        resets.Reset();
        RewardClients::TearDown();
    }
    // Answers every get with `answer`.
    void ServeRoad(road::FromServer answer) {
        // The answer is copied into the script because the script runs after this function has
        // returned. An empty optional leaves other requests to the backend's default answer.
        rewards.ScriptPrizeRoad([answer](const road::FromClient& request) -> std::optional<road::FromServer> {
            if (!request.has_get_prize_road_request()) return std::nullopt;
            return answer;
        });
    }
    // Gives the server timestamp for a moment that many seconds from now. Converting 0 yields the
    // offset from server to local time, and subtracting it reverses the conversion. With an offset
    // of -10.5 and a local target of 1501, the result is 1511.5 + 0.5 = 1512. Adding 0.5 rounds to
    // the nearest second, as the cast alone would cut the fraction off.
    std::uint64_t ServerIn(double seconds) {
        const double local = Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds() + seconds;
        return static_cast<std::uint64_t>(local - converter.ConvertServerToLocalTimestamp(0) + 0.5);
    }
    // Counts gets and claims together, so an unchanged number proves that neither was sent.
    std::size_t Sent() const { return rewards.PrizeRoadRequests().size(); }

    Platform::Subscription resets;
    int resetCount = 0;
};

TEST_F(PrizeRoadTest, GetBuildsTheRoadByTierNumberAndCachesIt) {
    auto [ok, state] = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins"));
    ASSERT_TRUE(ok);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->PrizeRoadTiers.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state->PrizeRoadTiers[i].Tier, i + 1);
        // The backend's default road needs 5, 10 and 15 points for its tiers, so the road's
        // maximum is the 15 of the last one.
        EXPECT_EQ(state->PrizeRoadTiers[i].MaxPoints, static_cast<std::int32_t>((i + 1) * 5));
        EXPECT_NE(state->PrizeRoadTiers[i].PrizeRoadReward, nullptr);
    }
    EXPECT_EQ(state->CurrentPoints, 10u);
    EXPECT_EQ(state->GetMaxPoints(), 15);
    EXPECT_TRUE(prizeRoad->ResetScheduler().IsPending());
    auto again = Await(prizeRoad->SendGetPrizeRoadRequest("another_road"));
    EXPECT_TRUE(again.first);
    EXPECT_EQ(again.second, state) << "a full road is answered from the cache, whatever the id";
    EXPECT_EQ(Sent(), 1u);
    ASSERT_EQ(rewards.PrizeRoadRequests()[0].get_prize_road_request().prize_road_id(), "daily_wins");
}

TEST_F(PrizeRoadTest, AHeldRoadMarkedStaleIsReadFromTheServerAtItsNextGet) {
    // Marking before any get must be harmless and must not create an empty road that a later get
    // could take for a cached one.
    prizeRoad->MarkPointsStale();
    EXPECT_EQ(prizeRoad->State(), nullptr) << "nothing held, nothing made up";
    ASSERT_TRUE(Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).first);
    prizeRoad->MarkPointsStale();
    auto [ok, state] = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(state->NeedsRefresh);
    EXPECT_EQ(Sent(), 2u) << "asked again instead of answered from the cache";
}

TEST_F(PrizeRoadTest, AddPointsMakesAPartialRoadThatAlwaysAsksAgain) {
    // The return value is the gain over the held total: 7 from nothing, then 10 - 7 = 3. The later
    // total of 2 is below 10, so it is returned whole.
    EXPECT_EQ(prizeRoad->ReceiveAddPointsMessage(AddPoints(7).SerializeAsString()), 7u);
    ASSERT_NE(prizeRoad->State(), nullptr);
    EXPECT_TRUE(prizeRoad->State()->NeedsRefresh);
    EXPECT_FALSE(prizeRoad->ResetScheduler().IsPending());
    EXPECT_EQ(prizeRoad->ReceiveAddPointsMessage(AddPoints(10).SerializeAsString()), 3u);
    // The server's road rolled over before the client's reset: the whole new total, no unsigned wrap.
    EXPECT_EQ(prizeRoad->ReceiveAddPointsMessage(AddPoints(2).SerializeAsString()), 2u);
    road::FromServer failure;
    failure.mutable_add_points_response()->mutable_failure();
    EXPECT_EQ(prizeRoad->ReceiveAddPointsMessage(failure.SerializeAsString()), 0u);
    // A readable message of another kind counts as no gain and returns 0, while bytes that cannot
    // be parsed throw.
    EXPECT_EQ(prizeRoad->ReceiveAddPointsMessage(Road({{1, false}}, 0).SerializeAsString()), 0u);
    EXPECT_THROW((void)prizeRoad->ReceiveAddPointsMessage(std::string("\xff", 1)),
                 Orvex::PrizeRoad::PrizeRoadParseException);
    Platform::Task<PrizeRoadManager::Result> claim = prizeRoad->SendClaimRequest("daily_wins");
    // The task is already faulted without any pumping, because the claim fails before a request is
    // sent.
    EXPECT_TRUE(claim.IsFaulted()) << "a partial road has no tier to claim";
    auto [ok, state] = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(state->NeedsRefresh);
    EXPECT_EQ(Sent(), 1u) << "the claim sent nothing";
}

TEST_F(PrizeRoadTest, BadTierNumbersFailTheGetAndKeepTheHeldRoad) {
    ASSERT_NE(Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).second, nullptr);
    struct Case {
        const char* name;
        road::FromServer answer;
        // 0 means the provider does not fail, since valid tiers start at 1.
        std::uint32_t providerFailsOn;
    };
    // Tiers must be exactly 1 to N for N prizes. With two prizes, 3 is outside the range, and a
    // second 1 is refused even though its claimed flag differs. The last road is well formed and
    // fails only while the reward of tier 2 is being made.
    const Case cases[] = {{"outside 1..N", Road({{1, false}, {3, false}}, 5), 0},
                          {"repeated", Road({{1, false}, {1, true}}, 5), 0},
                          {"zero", Road({{0, false}}, 5), 0},
                          {"provider error", Road({{1, false}, {2, false}}, 5), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A partial road is always asked again.
        prizeRoad->ResetState();
        (void)prizeRoad->ReceiveAddPointsMessage(AddPoints(3).SerializeAsString());
        // Keeps the pointer, so the check below proves that the same road object is still held and
        // that no half-built one replaced it.
        const std::shared_ptr<PrizeRoadState> held = prizeRoad->State();
        provider.failOnTier = c.providerFailsOn;
        ServeRoad(c.answer);
        Platform::Task<PrizeRoadManager::Result> get = prizeRoad->SendGetPrizeRoadRequest("daily_wins");
        EXPECT_TRUE(Pump([&] { return get.IsCompleted(); }));
        EXPECT_TRUE(get.IsFaulted());
        EXPECT_EQ(prizeRoad->State(), held);
        // This reset was scheduled by the first get, since a partial road schedules none. It must
        // survive both ResetState and the failed answer.
        EXPECT_TRUE(prizeRoad->ResetScheduler().IsPending()) << "the pending reset stays";
    }
}

TEST_F(PrizeRoadTest, TimeLeftUsesTheSessionOffset) {
    // The session arrives at local time 990 with server time 1000.5, so the offset is -10.5.
    // Server time 2000 is then local 1989.5, and at local 1500 the time left is 489.5 seconds.
    Platform::ManualWallClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(990)));
    Platform::WallClock::SetCurrent(&clock);
    user::CreateSessionResponse session;
    session.set_unix_epoch(1000.5);
    converter.OnCreateSessionResponse(session);
    clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1500)));
    PrizeRoadState state(&converter);
    state.StarTimestamp = 2000;
    EXPECT_DOUBLE_EQ(state.GetTimeLeftInSeconds(), 489.5);
    // The clock is a local variable, so the global pointer to it must be cleared before the test
    // returns.
    Platform::WallClock::SetCurrent(nullptr);
}

TEST_F(PrizeRoadTest, PastResetFiresOnceAtTheNextFixedStep) {
    // Timestamp 1 is long past, so the reset is due as soon as it is scheduled. It must still wait
    // for a frame and not fire inside the get, whose caller would otherwise lose the road it just
    // received.
    ServeRoad(Road({{1, false}, {2, false}}, 1));
    auto state = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).second;
    ASSERT_NE(state, nullptr);
    EXPECT_LT(state->GetTimeLeftInSeconds(), 0);
    EXPECT_EQ(resetCount, 0);
    GetEngine().RunFrames(5, 0.02);
    EXPECT_EQ(resetCount, 1);
    EXPECT_EQ(prizeRoad->State(), nullptr);
    // Runs the same frames again to show that the reset does not repeat once it has fired.
    GetEngine().RunFrames(5, 0.02);
    EXPECT_EQ(resetCount, 1);
}

TEST_F(PrizeRoadTest, NewSessionDropsTheRoadWhileTheOldResetStillFires) {
    // Puts the reset about a second ahead, so it is still pending when the new session arrives.
    ServeRoad(Road({{1, false}}, ServerIn(1)));
    ASSERT_NE(Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).second, nullptr);
    comm->DispatchMessage(Orvex::Net::Object::Make(CorvaTest::TestBackend::DefaultSessionResponse()), 0);
    ASSERT_TRUE(Pump([&] { return prizeRoad->State() == nullptr; }));
    EXPECT_EQ(resetCount, 0) << "a session drops the road silently";
    // Advances 30 frames of 0.1 seconds, 3 seconds in all, which is well past the scheduled reset
    // even after rounding. Dropping the road did not cancel it.
    GetEngine().RunFrames(30, 0.1);
    EXPECT_EQ(resetCount, 1);
}

TEST_F(PrizeRoadTest, ClaimTakesTheCurrentTierAndHandsThePrizeToTheWallet) {
    rewards.ScriptPrizeRoad([](const road::FromClient& request) -> std::optional<road::FromServer> {
        if (!request.has_claim_prize_request()) return std::nullopt;
        road::FromServer answer;
        auto* success = answer.mutable_claim_prize_response()->mutable_success();
        // Sends the requested tier back, so the tier that ends up claimed is the one the manager
        // chose.
        success->mutable_updated_prize()->set_tier(request.claim_prize_request().tier());
        success->mutable_updated_prize()->set_claimed(true);
        success->set_details("wallet-bytes");
        return answer;
    });
    auto state = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).second;
    auto [ok, after] = Await(prizeRoad->SendClaimRequest("daily_wins"));
    EXPECT_TRUE(ok);
    // The claim updates the held road in place, so the pointer from the earlier get sees the
    // change as well.
    EXPECT_EQ(after, state);
    EXPECT_TRUE(state->PrizeRoadTiers[0].IsClaimed);
    EXPECT_EQ(state->GetCurrentTierState()->Tier, 2u);
    ASSERT_EQ(wallet.received.size(), 1u);
    EXPECT_EQ(wallet.received[0].MessageId, 0u);
    EXPECT_EQ(wallet.received[0].Bytes, "wallet-bytes");
    EXPECT_EQ(wallet.received[0].Context, std::nullopt);
    EXPECT_EQ(views.opened, 1) << "the views open without the claim waiting for them";
    const auto requests = rewards.PrizeRoadRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The caller passes only the road id. The manager adds the tier itself, here 1, the first
    // unclaimed one.
    EXPECT_EQ(requests[1].claim_prize_request().tier(), 1u);
    EXPECT_EQ(requests[1].claim_prize_request().prize_road_id(), "daily_wins");
}

TEST_F(PrizeRoadTest, ClaimAnswersThatChangeNoPrize) {
    auto state = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins")).second;
    struct Case {
        const char* name;
        std::function<void(road::ClaimPrizeResponse&)> answer;
        bool ok;
        bool tier1Claimed;
    };
    const Case cases[] = {
        {"failure with updated_prize",
         [](road::ClaimPrizeResponse& r) {
             // A refused claim can still carry the prize's true state. The result is false, yet
             // tier 1 must become claimed so that the client catches up with the server.
             r.mutable_failure()->set_reason(road::ClaimPrizeResponse::Failure::ALREADY_CLAIMED);
             r.mutable_failure()->mutable_updated_prize()->set_tier(1);
             r.mutable_failure()->mutable_updated_prize()->set_claimed(true);
         },
         false, true},
        {"no case", [](road::ClaimPrizeResponse&) {}, false, false},
        {"success with empty details",
         [](road::ClaimPrizeResponse& r) {
             r.mutable_success()->mutable_updated_prize()->set_tier(1);
             r.mutable_success()->mutable_updated_prize()->set_claimed(true);
         },
         true, true},
        {"tier outside the road",
         [](road::ClaimPrizeResponse& r) {
             // The default road has three tiers, so 9 matches none. The claim still counts as
             // successful, and no tier is changed or added.
             r.mutable_success()->mutable_updated_prize()->set_tier(9);
             r.mutable_success()->mutable_updated_prize()->set_claimed(true);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave tier 1 claimed. Without this reset the next claim would go for tier
        // 2 and the expected flags would no longer fit.
        state->PrizeRoadTiers[0].IsClaimed = false;
        rewards.ScriptPrizeRoad([&c](const road::FromClient&) -> std::optional<road::FromServer> {
            road::FromServer answer;
            c.answer(*answer.mutable_claim_prize_response());
            return answer;
        });
        auto [ok, after] = Await(prizeRoad->SendClaimRequest("daily_wins"));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(after, state);
        EXPECT_EQ(state->PrizeRoadTiers[0].IsClaimed, c.tier1Claimed);
    }
    // No case above carries reward details, so across all of them nothing may reach the wallet and
    // no view may open.
    EXPECT_TRUE(wallet.received.empty());
    EXPECT_EQ(views.opened, 0);
}

TEST_F(PrizeRoadTest, ClaimAnsweredAfterTheRoadWasDroppedStillPaysOut) {
    (void)Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins"));
    rewards.ScriptPrizeRoad([](const road::FromClient&) -> std::optional<road::FromServer> {
        road::FromServer answer;
        auto* success = answer.mutable_claim_prize_response()->mutable_success();
        success->mutable_updated_prize()->set_tier(1);
        success->mutable_updated_prize()->set_claimed(true);
        success->set_details("granted");
        return answer;
    });
    // The order is the point of the test. The claim takes its tier from the held road, so it is
    // sent first, and the road is dropped before the answer is pumped in. The reward must reach
    // the wallet even though there is no road left to update.
    Platform::Task<PrizeRoadManager::Result> claim = prizeRoad->SendClaimRequest("daily_wins");
    prizeRoad->ResetState();
    auto [ok, state] = Await(claim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(state, nullptr);
    ASSERT_EQ(wallet.received.size(), 1u);
    EXPECT_EQ(wallet.received[0].Bytes, "granted");
}

TEST(PrizeRoadState, CurrentTierAndCompletion) {
    // No converter is needed here, because nothing in this test asks for the time left.
    PrizeRoadState state(nullptr);
    EXPECT_EQ(state.GetCurrentTierState(), nullptr);
    EXPECT_FALSE(state.IsPrizeRoadCompleted());
    EXPECT_EQ(state.GetMaxPoints(), 0);
    for (std::uint32_t tier = 1; tier <= 4; ++tier) state.PrizeRoadTiers.push_back({tier, false, 0, nullptr});
    state.PrizeRoadTiers[0].IsClaimed = true;
    state.PrizeRoadTiers[2].IsClaimed = true;
    // Tiers 1 and 3 are claimed, so the current tier is 2: the first unclaimed one, not the one
    // after the highest claimed.
    EXPECT_EQ(state.GetCurrentTierState()->Tier, 2u);
    EXPECT_FALSE(state.IsPrizeRoadCompleted());
    EXPECT_EQ(state.GetMaxPoints(), 0) << "tiers that all need 0 points";
    state.PrizeRoadTiers[1].IsClaimed = true;
    EXPECT_EQ(state.GetCurrentTierState()->Tier, 4u);
    EXPECT_FALSE(state.IsPrizeRoadCompleted());
    state.PrizeRoadTiers[3].IsClaimed = true;
    // With every tier claimed, the last one stays current instead of null, so completion has to be
    // read from IsPrizeRoadCompleted.
    EXPECT_EQ(state.GetCurrentTierState()->Tier, 4u);
    EXPECT_TRUE(state.IsPrizeRoadCompleted());
}

}  // namespace
}  // namespace RewardsTest
