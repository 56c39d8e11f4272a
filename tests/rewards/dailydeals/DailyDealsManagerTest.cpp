/*
 * Drives the daily deals client with server messages handed straight to its network manager and
 * checks the held deals, the claim flags and the events raised. A get answer replaces the deals
 * and resizes the flags. A claim answer then updates one deal and clears that deal's flag. The
 * flags are positional, so a get has to come before a claim for them to have the right size.
 */
#include "RewardsFixture.h"

namespace RewardsTest {
namespace {

deals::DailyDeal Deal(std::uint32_t index, bool claimed = false) {
    deals::DailyDeal deal;
    deal.set_index(index);
    deal.set_state(claimed ? deals::DailyDeal::CLAIMED : deals::DailyDeal::AVAILABLE);
    deal.mutable_cost()->set_product_id("gem");
    deal.mutable_cost()->set_product_property_id("amount");
    deal.mutable_cost()->set_product_property_delta(5);
    deal.mutable_reward()->set_product_id("coin");
    deal.mutable_reward()->set_product_property_delta(100);
    return deal;
}

// The list is sent exactly as given, so a test can pass deals out of order, with a repeated index
// or with an index beyond the list length.
deals::FromServer Get(const std::vector<deals::DailyDeal>& list, std::uint64_t endTimestamp = 500) {
    deals::FromServer message;
    auto* success = message.mutable_get_daily_deals_response()->mutable_success();
    success->set_end_timestamp(endTimestamp);
    for (const auto& deal : list) *success->add_daily_deals() = deal;
    return message;
}

class DailyDealsTest : public RewardClients {
protected:
    void SetUp() override {
        RewardClients::SetUp();
        // The handlers belong to dailyDeals, so it has to exist before the two subscriptions are
        // made.
        dailyDeals = std::make_unique<TestDailyDeals>(comm);
        getSubscription = dailyDeals->GetHandler().OnGetDailyDealsRequest.Subscribe(
            [this](bool ok, const std::shared_ptr<Orvex::DailyDeals::DailyDeals>&) { gets.push_back(ok); });
        claimSubscription = dailyDeals->ClaimHandler().ClaimDailyDealsResponse.Subscribe(
            [this](const Orvex::DailyDeals::DailyDeal& deal,
                   const std::optional<Orvex::DailyDeals::ProductChanges>& changes) {
                claims.emplace_back(deal.Index, changes.has_value());
            });
    }
    // Both callbacks capture this and write to members, so they are unsubscribed before the base
    // class takes the clients down.
    void TearDown() override {
        getSubscription.Reset();
        claimSubscription.Reset();
        RewardClients::TearDown();
    }
    void Receive(const deals::FromServer& message) {
        user::DailyDeals carrier;
        carrier.set_daily_deals_opaque_data(message.SerializeAsString());
        dailyDeals->NetworkManager().Receive(carrier);
    }

    Platform::Subscription getSubscription;
    Platform::Subscription claimSubscription;
    std::vector<bool> gets;
    std::vector<std::pair<std::uint32_t, bool>> claims;
};

TEST_F(DailyDealsTest, GetBuildsTheDealsAndSizesTheClaimFlags) {
    // The deals arrive as 2, then 1, and are looked up below by index, so arrival order must not
    // decide which deal is which.
    Receive(Get({Deal(2), Deal(1, true)}, 1234));
    ASSERT_NE(dailyDeals->CurrentDeals(), nullptr);
    const auto& held = *dailyDeals->CurrentDeals();
    EXPECT_EQ(held.EndTimestamp, 1234.0);
    ASSERT_EQ(held.DailyDealsInfo.size(), 2u);
    EXPECT_TRUE(held.DailyDealsInfo.at(1).WasClaimed);
    EXPECT_EQ(held.DailyDealsInfo.at(2).Cost.ProductID, "gem");
    EXPECT_EQ(held.DailyDealsInfo.at(2).Cost.ProductPropertyDelta, 5u);
    EXPECT_EQ(held.DailyDealsInfo.at(2).Reward.ProductID, "coin");
    EXPECT_EQ(dailyDeals->ClaimHandler().claimingDeal, (std::vector<bool>{false, false}));
    EXPECT_EQ(gets, std::vector<bool>{true});

    // An empty list is a valid answer: it replaces the two held deals and shrinks the flags to
    // none, unlike the failures in the next test.
    Receive(Get({}, 9));
    EXPECT_TRUE(dailyDeals->CurrentDeals()->DailyDealsInfo.empty());
    EXPECT_EQ(dailyDeals->CurrentDeals()->EndTimestamp, 9.0);
    EXPECT_TRUE(dailyDeals->ClaimHandler().claimingDeal.empty());
}

TEST_F(DailyDealsTest, FailedOrBrokenGetsKeepTheHeldDeals) {
    Receive(Get({Deal(1), Deal(2)}));
    const auto held = dailyDeals->CurrentDeals();
    deals::FromServer failure;
    failure.mutable_get_daily_deals_response()->mutable_failure();
    Receive(failure);
    // Two deals with index 1, and then a lone deal with index 3, are each refused as a whole: the
    // event reports false and nothing is merged into the held deals.
    Receive(Get({Deal(1), Deal(1)}));
    Receive(Get({Deal(3)}));
    // Compares pointers, so a rebuilt object with equal contents would fail here too.
    EXPECT_EQ(dailyDeals->CurrentDeals(), held);
    EXPECT_EQ(gets, (std::vector<bool>{true, false, false, false}));
    user::DailyDeals garbage;
    garbage.set_daily_deals_opaque_data(std::string("\xff", 1));
    dailyDeals->NetworkManager().Receive(garbage);
    EXPECT_EQ(dailyDeals->CurrentDeals(), held);
}

TEST_F(DailyDealsTest, ClaimAnswersUpdateTheDealAndClearItsFlag) {
    Receive(Get({Deal(1), Deal(2)}));
    // Deal n uses flag n - 1. Both flags start set so that the answer for deal 2 can be seen to
    // clear position 1 and leave position 0 alone.
    dailyDeals->ClaimHandler().claimingDeal = {true, true};

    deals::FromServer failure;
    *failure.mutable_claim_daily_deal_response()->mutable_failure()->mutable_updated_daily_deal() =
        Deal(2, true);
    Receive(failure);
    EXPECT_TRUE(dailyDeals->CurrentDeals()->DailyDealsInfo.at(2).WasClaimed);
    EXPECT_EQ(dailyDeals->ClaimHandler().claimingDeal, (std::vector<bool>{true, false}));

    // A success without an updated deal still has its details parsed, but raises no claim event,
    // as the final list of claims shows.
    deals::FromServer bare;
    bare.mutable_claim_daily_deal_response()->mutable_success()->set_details("w");
    Receive(bare);
    EXPECT_EQ(dailyDeals->parsedDetails, std::vector<std::string>{"w"}) << "ParseRewards ran before the stop";

    deals::FromServer success;
    auto* paid = success.mutable_claim_daily_deal_response()->mutable_success();
    paid->set_details("wallet");
    *paid->mutable_updated_daily_deal() = Deal(5, true);
    Receive(success);
    EXPECT_EQ(dailyDeals->CurrentDeals()->DailyDealsInfo.count(5), 1u) << "UpdateDeal adds an index not held";
    EXPECT_EQ(dailyDeals->ClaimHandler().claimingDeal, (std::vector<bool>{true, false}))
        << "no flag for deal 5";
    // The failure reports deal 2 without product changes and the paid success reports deal 5 with
    // them. A failed claim therefore still raises the event.
    EXPECT_EQ(claims, (std::vector<std::pair<std::uint32_t, bool>>{{2, false}, {5, true}}));
}

TEST_F(DailyDealsTest, AClosedChannelClearsTheClaimFlags) {
    Connect();
    Receive(Get({Deal(1), Deal(2)}));
    dailyDeals->ClaimHandler().claimingDeal = {true, true};
    comm->Close();
    // The close takes effect while the engine is pumped, hence the wait. The flags are set to
    // false but keep their size of two, because the deals stay held.
    ASSERT_TRUE(Pump([&] {
        return dailyDeals->ClaimHandler().claimingDeal == std::vector<bool>{false, false};
    }));
    EXPECT_NE(dailyDeals->CurrentDeals(), nullptr) << "a closed connection keeps the deals";
}

}  // namespace
}  // namespace RewardsTest
