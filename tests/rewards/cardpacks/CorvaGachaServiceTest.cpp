/*
 * Drives a card pack service with hand-built server answers and checks what comes out of it: the
 * slot table, the published slot events, the match reward record, the wallet bytes handed on and
 * the cards of the last opening. A test feeds answers through Dispatch and then reads the shared
 * published list, which keeps growing until the test clears it, or the live records behind
 * Table(). Tests that look at published events connect first, because without a session a slot
 * list fills the table but publishes nothing. The second fixture sends an opening answer through
 * the scripted wallet and then checks how changes, refunds and the paid price become cards.
 */
#include <chrono>

#include "CardPackServiceFixture.h"
#include "platform/util/WallClock.h"
#include "support/LogCapture.h"

namespace CardPacksTest {
namespace {

using Orvex::Gacha::GachaMatchReward;
using Orvex::Gacha::GachaMatchRewardType;
using Orvex::Gacha::GachaRewardedAdsAcceleration;
using Orvex::Gacha::GachaSlotInfo;
using Orvex::Gacha::GachaSlotState;
using Orvex::Gacha::RewardCardData;
using RewardsTest::Unlocking;

class CorvaGachaServiceTest : public CardPackServiceTest {
protected:
    // Throws while there is no table, as before the first slot list or after a logout, so a test
    // stops with a message and does not dereference null. Fetch the reference again after a
    // logout, since the next slot list brings new records.
    Orvex::Gacha::GachaSlotsController& Table() {
        Orvex::Gacha::GachaSlotsController* table = service->SlotsController();
        if (table == nullptr) throw std::logic_error("no slot table");
        return *table;
    }
    // Keeps order and repeats, so one comparison checks which slots were published, how often and
    // in what sequence: {2, 2} means slot 2 was published twice.
    std::vector<std::uint32_t> PublishedIndexes() const {
        std::vector<std::uint32_t> indexes;
        for (const auto& slot : published) indexes.push_back(slot->SlotIndex);
        return indexes;
    }
    // The slot is filled in whatever the result is, so a failed answer still carries one and a
    // test can show that it is not published.
    static gacha::server_response Unlock(const gacha::chest_slot& slot,
                                         gacha::slot_chest_unlock_response::type_result result) {
        gacha::server_response response;
        auto* unlock = response.mutable_slot_chest_unlock_response_data();
        unlock->set_result(result);
        *unlock->mutable_slot() = slot;
        return response;
    }
    // Both kinds of opening wrap the same open_response, and breakLock only picks the wrapper. The
    // result is left at its default, which the service takes as a success.
    static gacha::server_response SlotOpen(const gacha::chest_slot& slot, bool breakLock,
                                           const std::string& details = {}) {
        gacha::server_response response;
        auto* open = breakLock
                         ? response.mutable_slot_chest_break_lock_response_data()->mutable_open_response()
                         : response.mutable_slot_chest_open_response_data()->mutable_open_response();
        *open->mutable_success_data()->mutable_slot() = slot;
        open->mutable_success_data()->set_details(details);
        return response;
    }
    // The slot travels as serialized bytes inside the reward, so it has to be decoded separately
    // and can fail on its own.
    static ext::GachaReward Awarded(const gacha::chest_slot& slot) {
        ext::GachaReward reward;
        reward.mutable_awarded()->set_gacha_slot(slot.SerializeAsString());
        return reward;
    }
};

TEST_F(CorvaGachaServiceTest, SlotListSetsEachSlotsSpeedUpAndPublishesOnlyWhileAuthenticated) {
    // Sent before Connect() on purpose: the table is built and the speed-ups are filled in without
    // a session, and only the events are held back.
    Dispatch(SlotList({Locked(1, "pack_tier1_silver"), Free(2)}));
    EXPECT_TRUE(CorvaGachaService::IsReady());
    EXPECT_TRUE(published.empty()) << "no session yet: nothing is published";
    EXPECT_EQ(Table().GetGachaSlotInfo(2).GachaRewardedAdsAcceleration,
              GachaRewardedAdsAcceleration(900, "gacha_acceleration_slot_2", 4, 2));

    Connect();
    Dispatch(SlotList({Free(2), Locked(1, "pack_tier1_gold")}));
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{2, 1})) << "in the answer's order";
    // Listeners share the table's own record, so a pointer kept from an event shows later changes
    // of that slot too.
    EXPECT_EQ(published[1].get(), &Table().GetGachaSlotInfo(1)) << "the live record, not a copy";
    EXPECT_EQ(published[1]->GachaId, "pack_tier1_gold");
    EXPECT_EQ(CorvaGachaService::CorvaInstance(), service);
}

TEST_F(CorvaGachaServiceTest, SlotChangesPublishTheirSlot) {
    Connect();
    Dispatch(SlotList({Locked(1, "a"), Locked(2, "b"), Unlocked(3, "c")}));
    // The slot list itself published all three slots; they are cleared so that the checks below
    // see only the single changes.
    published.clear();

    Dispatch(Unlock(Locked(2, "b"), gacha::slot_chest_unlock_response::another_unlock_in_progress));
    EXPECT_TRUE(published.empty()) << "a failed unlock";
    Dispatch(Unlock(Unlocking(2, "b", 1), gacha::slot_chest_unlock_response::success));
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{2}));
    // Its unlock time is long past: the timer runs at the next fixed step.
    GetEngine().RunFrame(0.02);
    // The first 2 comes from the unlock answer, the second from the timer that turned the slot
    // open.
    ASSERT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{2, 2}));
    EXPECT_TRUE(published.back()->IsOpen());

    published.clear();
    // Slot 3 is already open and is emptied by a normal opening; slot 1 is still locked and is
    // emptied by breaking its lock. Both ways end in a published free slot.
    Dispatch(SlotOpen(Free(3), false));
    Dispatch(SlotOpen(Free(1), true));
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{3, 1}));

    published.clear();
    // Takes the slot as serialized bytes and returns its updated state, or nothing when the update
    // is refused. A successful update also publishes the slot.
    const std::optional<GachaSlotInfo> updated = service->UpdateGachaSlot(Locked(3, "d").SerializeAsString());
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->GachaId, "d");
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{3}));

    CorvaTest::LogCapture log;
    // Two separate failures: the first message decodes but names a slot outside the table, the
    // second does not decode at all. Each returns nothing and logs its own warning, and published
    // still holds just the 3 from the update above.
    EXPECT_FALSE(service->UpdateGachaSlot(Locked(9, "e").SerializeAsString()).has_value());
    EXPECT_FALSE(service->UpdateGachaSlot("\xff\xff").has_value());
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{3}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[GachaService] Slot index 9 outside 1..3; slot message dropped."));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[CorvaGachaService] An updated slot of 2 bytes is not a chest_slot; ignored."));
}

TEST_F(CorvaGachaServiceTest, AMissingSpeedUpRowEndsTheListAtThatSlot) {
    // Leaves rows for slots 1 and 3 with a gap at 2. The table has to be in place before the slot
    // list is handled, because that is when each slot's row is looked up by its action id.
    Write(
        "table_RewardedAdsAcceleration.json",
        R"([{"action_id": "gacha_acceleration_slot_1", "slot_index": 1, "acceleration_secs": 60, "max_acceleration": 2},
              {"action_id": "gacha_acceleration_slot_3", "slot_index": 3, "acceleration_secs": 60, "max_acceleration": 2}])");
    Connect();
    CorvaTest::LogCapture log;
    Dispatch(SlotList({Free(1), Free(2), Free(3)}));
    // Slots are finished one after the other: slot 1 gets its speed-up and is published, then the
    // missing row stops the loop. Slot 3 has a row of its own but is not reached, so it gets
    // neither a speed-up nor an event.
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).GachaRewardedAdsAcceleration.has_value());
    EXPECT_FALSE(Table().GetGachaSlotInfo(3).GachaRewardedAdsAcceleration.has_value());
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[CorvaGachaService] No RewardedAdsAcceleration row \"gacha_acceleration_slot_2\"; "
                     "the slot list's handling stops at slot 2."));
}

TEST_F(CorvaGachaServiceTest, LogoutDropsTheTableUntilTheNextSlotList) {
    Connect();
    // The unlock time lies far in the future, so no timer opens the slot while the test runs.
    Dispatch(SlotList({Unlocking(1, "a", 4000000000ULL)}));
    // Shares ownership of the record, which therefore outlives both the cleared list and the table
    // that is dropped on logout.
    const std::shared_ptr<GachaSlotInfo> held = published.at(0);
    published.clear();
    ASSERT_TRUE(CorvaGachaService::IsReady());

    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnLogout(false));
    EXPECT_FALSE(CorvaGachaService::IsReady());
    // Asking for an event while there is no table does nothing; it neither throws nor publishes.
    service->PublishSlotUpdateEvent(1);
    EXPECT_TRUE(published.empty());
    // A record held past its table's end keeps its last state.
    EXPECT_TRUE(held->IsUnlocking());
    EXPECT_EQ(held->GachaId, "a");

    Dispatch(SlotList({Free(1)}));
    EXPECT_TRUE(CorvaGachaService::IsReady());
    EXPECT_EQ(PublishedIndexes(), (std::vector<std::uint32_t>{1}));
    // The old record is still held, so its memory cannot have been reused. Different addresses
    // therefore prove that the new list built a new record.
    EXPECT_NE(published[0].get(), held.get());
}

TEST_F(CorvaGachaServiceTest, MatchRewardBecomesASlotAndAResultsRecord) {
    Connect();
    Dispatch(SlotList({Free(1), Free(2), Free(3)}));
    // Slots 2 and 3 are marked as seen beforehand, so that the reset caused by a new pack can be
    // observed.
    service->SetSlotSeen(2, true);
    service->SetSlotSeen(3, true);
    published.clear();
    ext::GachaReward notEntitled;
    notEntitled.mutable_not_awarded()->set_reason(ext::GachaReward::NotAwarded::NOT_ENTITLED);
    ext::GachaReward full;
    full.mutable_not_awarded()->set_reason(ext::GachaReward::NotAwarded::NO_SLOTS_AVAILABLE);
    ext::GachaReward garbage;
    garbage.mutable_awarded()->set_gacha_slot("\xff\xff");

    struct Case {
        const char* name;
        ext::GachaReward reward;
        GachaMatchRewardType type;
        std::string gachaId;
    };
    const std::vector<Case> cases = {
        {"no case set", ext::GachaReward{}, GachaMatchRewardType::None, ""},
        {"awarded, locked", Awarded(Locked(2, "pack_tier2_gold")), GachaMatchRewardType::Awarded,
         "pack_tier2_gold"},
        {"not entitled", notEntitled, GachaMatchRewardType::NotEntitled, ""},
        {"all slots full", full, GachaMatchRewardType::NoSlotsAvailable, ""},
        {"a slot outside the table", Awarded(Locked(7, "pack_tier1_gold")), GachaMatchRewardType::None, ""},
        {"a slot that does not parse", garbage, GachaMatchRewardType::None, ""},
    };
    CorvaTest::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a wrong type and a stale id, so a path that returns early without resetting
        // both fields fails the checks below.
        GachaMatchReward reward(GachaMatchRewardType::Awarded, "stale");
        service->ParseMatchReward(c.reward, reward);
        EXPECT_EQ(reward.GachaMatchRewardType, c.type);
        EXPECT_EQ(reward.GachaId, c.gachaId);
        // The interface's form returns a new record where the other one fills in the caller's.
        // Each reward is thus parsed twice, and the second pass has to give the same type.
        const std::shared_ptr<const GachaMatchReward> parsed =
            static_cast<Corvalis::Services::ICardPackRewardParser&>(*service).ParseMatchReward(c.reward);
        EXPECT_EQ(parsed->GachaMatchRewardType, c.type);
    }
    EXPECT_TRUE(published.empty()) << "a match reward publishes no slot event";
    EXPECT_TRUE(Table().GetGachaSlotInfo(2).IsLocked());
    EXPECT_FALSE(Table().GetGachaSlotInfo(2).HasSeenFirstTime) << "the new pack is unseen";
    EXPECT_TRUE(log.Contains(
        Platform::LogLevel::Warning,
        "[CorvaGachaService] The match reward's slot 7 is outside the slot table (1..3); ignored."));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[CorvaGachaService] The match reward's slot (2 bytes) is not a chest_slot; ignored."));

    // The mark comes first, then the slot: a slot that lands unlocking is
    // seen (its state says so) while the stored mark says unseen, which the
    // slot's next locked state reads.
    GachaMatchReward reward;
    service->ParseMatchReward(Awarded(Unlocking(3, "pack_tier3_gold", 4000000000ULL)), reward);
    EXPECT_EQ(reward.GachaId, "pack_tier3_gold");
    EXPECT_TRUE(Table().GetGachaSlotInfo(3).HasSeenFirstTime);
    Dispatch(SlotList({Locked(3, "pack_tier3_gold")}));
    EXPECT_FALSE(Table().GetGachaSlotInfo(3).HasSeenFirstTime);
}

TEST_F(CorvaGachaServiceTest, OpenAnswersHandTheirWalletBytesOverAndClearTheRecord) {
    Connect();
    Dispatch(SlotList({Unlocked(1, "pack_tier1_silver")}));
    // The wallet's answer is scripted and need not match the bytes sent to it: walletBytes names
    // one change, yet the record below holds the two listed here.
    walletAnswer = {Change("coin", 0, 250), Change("pack_tier1_silver", 1, 0)};
    const std::string walletBytes = WalletUpdateBytes({{"coin", "amount", 250, 250}});
    ext::GachaOpenSuccessDetails details;
    details.set_qbx_opaque_data(walletBytes);

    // The 41 is the message id, which has to reach the wallet together with the unchanged bytes.
    Dispatch(SlotOpen(Free(1), false, details.SerializeAsString()), 41);
    ASSERT_EQ(recordingWallet.received.size(), 1u);
    EXPECT_EQ(recordingWallet.received[0].MessageId, 41u);
    EXPECT_EQ(recordingWallet.received[0].Bytes, walletBytes);
    EXPECT_EQ(recordingWallet.received[0].Context, std::nullopt) << "a parsed-out message has no context";
    ASSERT_TRUE(service->LastGachaPackRewards().has_value());
    EXPECT_EQ(service->LastGachaPackRewards()->size(), 2u);

    // A failed answer clears the record and records nothing.
    service->UpdateLastGachaPackGemCost(18);
    // This answer carries wallet bytes as well, so the empty record follows from the failed result
    // and not from missing bytes. The gem cost set just before goes back to 0.
    Dispatch(ProductOpen(walletBytes, {}, gacha::chest_open_response::insufficient_funds));
    EXPECT_FALSE(service->LastGachaPackRewards().has_value());
    EXPECT_EQ(service->LastGachaPackGemCost(), 0);
    // A success without wallet bytes records no changes, and its refunds stay unread.
    Dispatch(ProductOpen("", {Refund("character_ace", 1, "coin", 10)}));
    EXPECT_FALSE(service->LastGachaPackRewards().has_value());
    EXPECT_TRUE(service->LastGachaPackRewardDuplicates().empty());
    // Still the one message from the first opening: neither the failed answer nor the success
    // without bytes reached the wallet.
    EXPECT_EQ(recordingWallet.received.size(), 1u);

    CorvaTest::LogCapture log;
    // Starts from a well-formed answer and spoils only the nested details, so the outer message
    // still decodes and the failure arises where the details are read.
    gacha::server_response unreadable = ProductOpen("", {});
    unreadable.mutable_product_chest_open_response_data()
        ->mutable_open_response()
        ->mutable_success_data()
        ->set_details("\xff\xff\xff");
    Dispatch(unreadable);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[CorvaGachaService] An opening's details (3 bytes) do not decode; nothing recorded."));
}

// The price is seconds / 60 * multiplier / 10, rounded up. 600 s x1 gives exactly 1 gem, 601 s x1
// gives a little over 1 and so 2, and 10800 s x2 gives 180 * 2 / 10 = 36. A locked slot counts its
// pack's full unlock time, an unlocking one the time left, and free or open slots cost 0.
TEST_F(CorvaGachaServiceTest, BreakLockPriceCountsEveryStartedTenMinutesOfMultipliedTime) {
    // Unlock time and multiplier per pack type: basic 600 s x1, silver 601 s
    // x1, gold 3 h x1, ftue 3 h x2.
    Write("table_GachaPackTypes.json",
          R"([{"id": "basic", "unlock_time_sec": 600, "break_unlock_minutes_multiplier": 1},
              {"id": "silver", "unlock_time_sec": 601, "break_unlock_minutes_multiplier": 1},
              {"id": "gold", "unlock_time_sec": 10800, "break_unlock_minutes_multiplier": 1},
              {"id": "premium", "unlock_time_sec": 0, "break_unlock_minutes_multiplier": 0},
              {"id": "ftue", "unlock_time_sec": 10800, "break_unlock_minutes_multiplier": 2}])");
    Platform::ManualWallClock clock;
    Platform::WallClock::SetCurrent(&clock);
    // Read after the manual clock is installed, because the end times below are counted from it.
    // With that clock standing still, a slot has exactly secondsLeft left when its price is worked
    // out.
    const double now = Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds();

    struct Case {
        const char* name;
        GachaSlotState state;
        std::string gachaId;
        double secondsLeft;  // unlocking slots only
        std::int32_t gems;
    };
    // Slots name packs, not pack types: pack_tier1_gold has to be resolved to gold before its
    // unlock time and multiplier are known. An unknown pack costs 0 and is not an error.
    const std::vector<Case> cases = {
        {"locked 600 s x1", GachaSlotState::Locked, "pack_tier1_basic", 0, 1},
        {"locked 601 s x1", GachaSlotState::Locked, "pack_tier1_silver", 0, 2},
        {"locked 3 h x1", GachaSlotState::Locked, "pack_tier1_gold", 0, 18},
        {"locked 3 h x2", GachaSlotState::Locked, "pack_ftue_1", 0, 36},
        {"unlocking, 601 s left x1", GachaSlotState::Unlocking, "pack_tier1_gold", 601, 2},
        {"unlocking, 3 h left x2", GachaSlotState::Unlocking, "pack_ftue_1", 10800, 36},
        {"unlocking, no time left", GachaSlotState::Unlocking, "pack_tier1_gold", 0, 0},
        {"unlocking, past its end", GachaSlotState::Unlocking, "pack_tier1_gold", -120, 0},
        {"free", GachaSlotState::Free, "", 0, 0},
        {"open", GachaSlotState::Open, "pack_tier1_gold", 0, 0},
        {"a pack the catalogue does not know", GachaSlotState::Locked, "no_such_pack", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GachaSlotInfo slot;
        slot.SlotIndex = 1;
        slot.GachaSlotState = c.state;
        slot.GachaId = c.gachaId;
        // The row with -120 puts the end two minutes before now; its price is 0, not negative.
        if (c.state == GachaSlotState::Unlocking) slot.UnlockingTimestamp = now + c.secondsLeft;
        EXPECT_EQ(service->CalculateGemsBreakCost(slot), c.gems);
    }
    // Single precision in the given order: 601 s / 60 * 1 / 10 is just
    // above 1, so it costs 2.
    EXPECT_EQ(CorvaGachaService::CalculateGemsBreakCost(601.0F, 1), 2);
    // No time left costs nothing whatever the multiplier, so there is no minimum price of one gem.
    EXPECT_EQ(CorvaGachaService::CalculateGemsBreakCost(0.0F, 7), 0);
}

// The last opening's cards, from an open answer over the recording wallet.
class LastOpeningTest : public CorvaGachaServiceTest {
protected:
    // Set walletAnswer before calling: the bytes built here only have to be present so that the
    // wallet is asked, and the recorded changes come from walletAnswer. A failed ASSERT leaves
    // this helper only, and the calling test goes on.
    void Open(const std::vector<ext::Refund>& refunds) {
        Dispatch(ProductOpen(WalletUpdateBytes({{"coin", "amount", 1, 1}}), refunds));
        ASSERT_TRUE(service->LastGachaPackRewards().has_value());
    }
    static std::vector<std::string> Names(const std::vector<RewardCardData>& cards) {
        std::vector<std::string> names;
        for (const RewardCardData& card : cards) names.push_back(card.ProductName);
        return names;
    }
};

TEST_F(LastOpeningTest, RefundedCoinsMoveToTheDuplicateCardsShownLast) {
    // 300 coins, of which 100 are the refund of two duplicate aces; the
    // wallet gave one more ace besides.
    walletAnswer = {Change("character_ace", 0, 1), Change("coin", 50, 350), Change("jersey_flash", 0, 1),
                    Change("gem", 10, 15)};
    Open({Refund("character_ace", 2, "coin", 100)});
    EXPECT_EQ(service->LastGachaPackRewardCoinsRefunded(), 100);
    // Checked before GetLastGachaRewards(), because that call hands the duplicates out and leaves
    // none behind.
    ASSERT_EQ(service->LastGachaPackRewardDuplicates().size(), 1u);

    const std::vector<RewardCardData> cards = service->GetLastGachaRewards().Rewards;
    // The wallet listed ace, coin, jersey, gem. The cards come out with the two currencies first,
    // then the jersey, and the duplicate at the end.
    ASSERT_EQ(Names(cards), (std::vector<std::string>{"coin", "gem", "jersey_flash", "character_ace"}));
    // The coin balance rose by 350 - 50 = 300; taking off the 100 refunded coins leaves 200, and
    // those 100 show up on the ace card.
    EXPECT_EQ(cards[0].Amount, 200);
    EXPECT_EQ(cards[1].Amount, 5);
    EXPECT_FALSE(cards[2].IsDuplicate);
    EXPECT_TRUE(cards[3].IsDuplicate);
    EXPECT_EQ(cards[3].Amount, 3) << "the refunded count plus what the wallet gave of it";
    EXPECT_EQ(cards[3].CoinsRefund, 100);

    // The duplicates are handed out once; the rest of the record stays.
    EXPECT_EQ(Names(service->GetLastGachaRewards().Rewards),
              (std::vector<std::string>{"coin", "gem", "jersey_flash"}));
}

TEST_F(LastOpeningTest, EachRefundIsItsOwnDuplicateCard) {
    walletAnswer = {Change("coin", 0, 150), Change("character_ace", 4, 5)};
    Open({Refund("character_ace", 2, "coin", 100), Refund("character_ace", 1, "gem", 3),
          Refund("event_token", 4, "coin", 60)});
    // Only the ace's 100 coins count. Adding the token's 60 would give 160, more than the 150
    // coins the wallet reports.
    EXPECT_EQ(service->LastGachaPackRewardCoinsRefunded(), 100) << "the token's refund is not shown";

    const std::vector<RewardCardData> cards = service->GetLastGachaRewards().Rewards;
    ASSERT_EQ(Names(cards), (std::vector<std::string>{"coin", "character_ace", "character_ace"}));
    EXPECT_EQ(cards[0].Amount, 50);
    // The first duplicate absorbs every wallet change of the product; the
    // second keeps its refunded count, and its gems leave the coin card alone.
    EXPECT_EQ(cards[1].Amount, 3);
    EXPECT_EQ(cards[1].CoinsRefund, 100);
    EXPECT_EQ(cards[2].Amount, 1);
    // This refund was paid in gems, so the card shows no coins.
    EXPECT_EQ(cards[2].CoinsRefund, 0);
    EXPECT_TRUE(cards[2].IsDuplicate);
}

TEST_F(LastOpeningTest, ThePaidGemsAreNoCard) {
    // A break-lock that paid 18 gems and gave 5: the wallet shows -13.
    walletAnswer = {Change("gem", 40, 27), Change("coin", 0, 80)};
    Open({});
    service->UpdateLastGachaPackGemCost(18);
    std::vector<RewardCardData> cards = service->GetLastGachaRewards().Rewards;
    ASSERT_EQ(Names(cards), (std::vector<std::string>{"coin", "gem"}));
    // The wallet's net change is 27 - 40 = -13; adding back the 18 gems paid gives the 5 that were
    // won.
    EXPECT_EQ(cards[1].Amount, 5);

    // Now the gems fall by exactly the price: 22 - 40 + 18 = 0. An amount of zero makes no card,
    // and nothing of the previous opening's coins is left over.
    walletAnswer = {Change("gem", 40, 22)};
    Open({});
    service->UpdateLastGachaPackGemCost(18);
    EXPECT_TRUE(service->GetLastGachaRewards().Rewards.empty());
}

}  // namespace
}  // namespace CardPacksTest
