/*
 * Exercises the gacha, prize-road and daily-deals clients from request to backend and back. A test
 * normally opens a session with Connect, calls a client and pumps engine frames until the task or
 * a condition completes. It then compares two views of the exchange: the state the client holds,
 * and the messages the backend recorded for the connection. Daily deals run the other way, with
 * the test pushing server messages and waiting for the manager to take them in.
 */
#include "RewardsFixture.h"

namespace RewardsTest {
namespace {

// The three clients over TLS against the loopback backend, checked against
// what the backend received.
class RewardClientsEndToEnd : public RewardClients {
protected:
    // The cases of the client unions the backend received, pongs left out.
    std::vector<user::FromClient::ContentCase> ReceivedCases() {
        std::vector<user::FromClient::ContentCase> cases;
        for (const user::FromClient& message : backend->LatestConnection()->Received()) {
            // Pongs follow connection timing, not the calls a test makes, so keeping them would
            // make the exact sequences compared below vary from run to run.
            if (message.content_case() != user::FromClient::kPong) cases.push_back(message.content_case());
        }
        return cases;
    }

    // Options has to be static: it is evaluated before the base class is constructed, when no
    // member of this object exists yet.
    RewardClientsEndToEnd() : RewardClients(Options()) {}
    static CorvaTest::TestBackendRewards::Options Options() {
        CorvaTest::TestBackendRewards::Options options;
        // Short enough for the unlock to end inside the 40 frames of 0.1 s that the timer test
        // allows.
        options.UnlockSeconds = 1;
        options.ClaimDetails = "prize-wallet-bytes";
        return options;
    }
};

// The channel is open but no session was created, so the requests must complete empty instead of
// hanging, and the backend must see none of them.
TEST_F(RewardClientsEndToEnd, RequestsBeforeTheSessionCompleteWithNothing) {
    ASSERT_TRUE(Await(comm->OpenChannelAsync()));
    EXPECT_EQ(Await(service->SendGetSlotsRequest()), nullptr);
    EXPECT_EQ(Await(service->SendUnlockRequest(1)), std::nullopt);
    EXPECT_EQ(Orvex::Gacha::GachaService::GachaSlotsController(), nullptr);
    EXPECT_TRUE(rewards.GachaRequests().empty());
}

TEST_F(RewardClientsEndToEnd, SlotsUnlockTimerAndOpen) {
    rewards.AwardPack(2, "pack_basic");
    Connect();
    ASSERT_NE(Await(service->SendGetSlotsRequest()), nullptr);
    auto* table = Orvex::Gacha::GachaService::GachaSlotsController();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), 4u);
    // This reference is kept across the unlock and the open, so the later checks also show that
    // the table updates its entry in place.
    Orvex::Gacha::GachaSlotInfo& slot = table->GetGachaSlotInfo(2);
    EXPECT_TRUE(slot.IsLocked());
    EXPECT_EQ(slot.GachaId, "pack_basic");
    EXPECT_FALSE(slot.HasSeenFirstTime);

    auto unlocked = Await(service->SendUnlockRequest(2));
    ASSERT_TRUE(unlocked.has_value());
    EXPECT_EQ(unlocked->result(), gacha::slot_chest_unlock_response::success);
    EXPECT_TRUE(slot.IsUnlocking());
    EXPECT_TRUE(table->IsAnySlotUnlocking());
    // Kept for the open request below: the client's timer advances with the simulated frames and
    // can finish before the server's clock gets there.
    const std::uint64_t serverDue = unlocked->slot().state().unlocking().unlock_timestamp();

    ASSERT_TRUE(GetEngine().RunFramesUntil([&] { return slot.IsOpen(); }, 40, 0.1));
    EXPECT_EQ(service->expired, std::vector<std::uint32_t>{2});
    EXPECT_EQ(slot.GachaId, "pack_basic");

    // The server opens the pack once its own clock has passed the moment.
    ASSERT_TRUE(Pump([&] { return rewards.ServerNow() >= serverDue; }));
    auto opened = Await(service->SendOpenRequest(2));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->open_response().result(), gacha::chest_open_response::success);
    EXPECT_TRUE(slot.IsFree());

    using Case = user::FromClient::ContentCase;
    // One session request and three gacha messages: the timer's expiry sends nothing to the server
    // by itself.
    EXPECT_EQ(ReceivedCases(),
              (std::vector<Case>{user::FromClient::kCreateSessionRequest, user::FromClient::kGacha,
                                 user::FromClient::kGacha, user::FromClient::kGacha}));
    const auto requests = rewards.GachaRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].get_slots_request_data().group(), "victory");
    EXPECT_EQ(requests[1].slot_chest_unlock_request_data().index(), 2u);
    EXPECT_EQ(requests[1].slot_chest_unlock_request_data().group(), "victory");
    EXPECT_EQ(requests[2].slot_chest_open_request_data().index(), 2u);
    EXPECT_EQ(requests[2].slot_chest_open_request_data().group(), "victory");
}

TEST_F(RewardClientsEndToEnd, PrizeRoadGetAndClaim) {
    Connect();
    MakePrizeRoad();
    auto [ok, state] = Await(prizeRoad->SendGetPrizeRoadRequest("daily_wins"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(state->PrizeRoadId, "daily_wins");
    // A lower bound, since some time passes between the server's answer and this check.
    EXPECT_GT(state->GetTimeLeftInSeconds(), 3500);
    auto claimed = Await(prizeRoad->SendClaimRequest("daily_wins"));
    EXPECT_TRUE(claimed.first);
    // The state object came from the get request, so the claim updates it in place.
    EXPECT_TRUE(state->PrizeRoadTiers[0].IsClaimed);
    ASSERT_EQ(wallet.received.size(), 1u);
    EXPECT_EQ(wallet.received[0].Bytes, "prize-wallet-bytes");
    EXPECT_EQ(ReceivedCases(), (std::vector<user::FromClient::ContentCase>{
                                   user::FromClient::kCreateSessionRequest, user::FromClient::kPrizeRoad,
                                   user::FromClient::kPrizeRoad}));
    const auto requests = rewards.PrizeRoadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].get_prize_road_request().prize_road_id(), "daily_wins");
    EXPECT_EQ(requests[1].claim_prize_request().prize_road_id(), "daily_wins");
    // The test passed just the road's id; the client took the tier from its own state.
    EXPECT_EQ(requests[1].claim_prize_request().tier(), 1u);
}

TEST_F(RewardClientsEndToEnd, PushedDailyDealsReachTheSubclass) {
    Connect();
    dailyDeals = std::make_unique<TestDailyDeals>(comm);
    deals::FromServer get;
    auto* deal = get.mutable_get_daily_deals_response()->mutable_success()->add_daily_deals();
    deal->set_index(1);
    CorvaTest::TestBackendRewards::PushDailyDeals(*backend->LatestConnection(), get);
    ASSERT_TRUE(Pump([&] { return dailyDeals->CurrentDeals() != nullptr; }));
    // No claim request is sent here, so the flag is raised by hand. Flags count from 0 and deals
    // from 1: deal 1 uses entry 0. The flag dropping again shows that the pushed answer was
    // handled.
    dailyDeals->ClaimHandler().claimingDeal[0] = true;
    deals::FromServer claim;
    auto* success = claim.mutable_claim_daily_deal_response()->mutable_success();
    success->set_details("deal-wallet-bytes");
    success->mutable_updated_daily_deal()->set_index(1);
    success->mutable_updated_daily_deal()->set_state(deals::DailyDeal::CLAIMED);
    CorvaTest::TestBackendRewards::PushDailyDeals(*backend->LatestConnection(), claim);
    ASSERT_TRUE(Pump([&] { return !dailyDeals->ClaimHandler().claimingDeal[0]; }));
    EXPECT_TRUE(dailyDeals->CurrentDeals()->DailyDealsInfo.at(1).WasClaimed);
    EXPECT_EQ(dailyDeals->parsedDetails, std::vector<std::string>{"deal-wallet-bytes"});
}

}  // namespace
}  // namespace RewardsTest
