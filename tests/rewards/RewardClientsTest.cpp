/*
 * Tests the reward clients both over a loopback connection and on their own. The fixture builds
 * the backend, the connection and the gacha service in that order, and TearDown takes them apart
 * from the client side first. Nothing runs in the background of a test's wait: Pump and Await run
 * engine frames until a condition holds, and those frames also drive the slot timers. Persistence
 * and the gacha slot table are reached through static calls, so tests see the state that the
 * fixture and earlier requests set up. The prize-road tests need no connection and feed messages
 * or tiers in directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/game/VorlinkConnectionManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/dailydeals/DailyDealsManager.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "support/TestBackendRewards.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace {

namespace gacha = zr_gacha::proto;
namespace road = zr_prize_road::proto;
namespace deals = zr_daily_deals::proto;
namespace user = vorlink::user_proto;
using Orvex::Gacha::GachaSlotState;

// Opens the protected slot-message handler to tests and notes which slots' timers ran out, in
// order.
class RecordingGachaService final : public Orvex::Gacha::GachaService {
public:
    std::vector<std::uint32_t> expired;
    // Feeds one slot message in without the network. The result is the pack's id, or nullopt when
    // the message is dropped.
    std::optional<std::string> Receive(const gacha::chest_slot& slot) { return ReceiveGachaSlotMessage(slot); }

protected:
    void OnSlotTimerExpired(std::uint32_t slotIndex) override {
        // The base handler runs first so that the service behaves as usual; an index in the list
        // means its handling has returned.
        GachaService::OnSlotTimerExpired(slotIndex);
        expired.push_back(slotIndex);
    }
};

// Counts how often rewards are parsed, which lets a test prove that a failed claim never gets that
// far.
class TestDailyDeals final : public Orvex::DailyDeals::DailyDealsManager {
public:
    using DailyDealsManager::DailyDealsManager;
    Orvex::DailyDeals::ProductChanges ParseRewards(const deals::ClaimDailyDealResponse&) override {
        ++parsed;
        return {};
    }
    int parsed = 0;
};

class FakeProvider final : public Orvex::PrizeRoad::IPrizeRoadDataProvider {
public:
    std::int32_t GetMaxPointsForTier(const std::string&, std::uint32_t tierId) override {
        return static_cast<std::int32_t>(tierId * 5);
    }
    std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> CreateRewardForTier(const std::string&, std::uint32_t) override {
        return std::make_shared<Orvex::PrizeRoad::IPrizeRoadReward>();
    }
};

class FakeViews final : public Orvex::Qbx::IQbxViewContainer {
public:
    Platform::Task<void> Open(Orvex::Qbx::QbxUpdate) override {
        ++opened;
        return Platform::Task<void>::CompletedTask();
    }
    int opened = 0;
};

// Fixture: a loopback backend over TLS playing the reward services, a
// connection with a session, and the three clients on it.
class RewardClients : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        // The persistence service keeps a plain pointer to this fixture's storage, so TearDown
        // must clear it before the storage goes away.
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        backend = std::make_unique<CorvaTest::TestBackend>();
        // The reward handlers are in place before the client exists, so the first request already
        // finds them.
        rewards.Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        converter.Construct(*comm);
        auto* node = Platform::GameObject::Create("GachaService");
        // Added as a component so that engine frames reach it; without them its slot timers would
        // not run out.
        service = node->AddComponent<RecordingGachaService>();
        service->Construct(comm, &converter);
    }
    void TearDown() override {
        // The daily-deals manager was built on the connection, so it goes before the connection is
        // closed.
        dailyDeals.reset();
        if (comm) comm->Close();
        comm.reset();
        // Read after the client has closed, so trouble during the close is reported too, and
        // before the backend is destroyed. The null checks here cover a SetUp that stopped
        // partway.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    bool Pump(const std::function<bool()>& condition) { return CorvaTest::PumpFramesUntil(GetEngine(), condition); }
    // Runs frames until the task completes, then returns its result. The check is an EXPECT
    // because a fatal ASSERT can't be used in a function that returns a value.
    template <class T>
    T Await(Platform::Task<T> task) {
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }

    void Connect() {
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        bool done = false;
        // Either answer sets done, but the wait below also asks for an authenticated connection,
        // so a refused session makes Connect fail.
        comm->CreateSession(
            user::CreateSessionRequest{}, [&](const user::CreateSessionResponse&) { done = true; },
            [&](const user::ConnectionError&) { done = true; });
        ASSERT_TRUE(Pump([&] { return done && comm->IsAuthenticated(); }));
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    std::unique_ptr<CorvaTest::TestBackend> backend;
    CorvaTest::TestBackendRewards rewards;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    // The service receives this converter by address, so it has to stay in place while the service
    // is in use.
    Corvalis::Services::ServerTimestampConverter converter;
    RecordingGachaService* service = nullptr;
    std::unique_ptr<TestDailyDeals> dailyDeals;
};

TEST_F(RewardClients, RequestBeforeTheSessionCompletesWithNothing) {
    ASSERT_TRUE(Await(comm->OpenChannelAsync()));
    EXPECT_EQ(Await(service->SendGetSlotsRequest()), nullptr);
    EXPECT_EQ(Await(service->SendUnlockRequest(1)), std::nullopt);
    EXPECT_EQ(Orvex::Gacha::GachaService::GachaSlotsController(), nullptr);
}

TEST_F(RewardClients, SlotsUnlockTimerAndOpenEndToEnd) {
    // The pack is awarded before the first slots request, so it is already in the answer that
    // fills the table.
    rewards.AwardPack(2, "pack_basic");
    Connect();
    ASSERT_NE(Await(service->SendGetSlotsRequest()), nullptr);
    auto* table = Orvex::Gacha::GachaService::GachaSlotsController();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), 4u);
    Orvex::Gacha::GachaSlotInfo& slot = table->GetGachaSlotInfo(2);
    EXPECT_EQ(slot.GachaSlotState, GachaSlotState::Locked);
    EXPECT_EQ(slot.GachaId, "pack_basic");
    EXPECT_FALSE(slot.HasSeenFirstTime);
    // Just slot 2 was given a pack; a slot without one has an empty id.
    EXPECT_EQ(table->GetGachaSlotInfo(1).GachaId, "");

    auto unlocked = Await(service->SendUnlockRequest(2));
    ASSERT_TRUE(unlocked.has_value());
    EXPECT_EQ(unlocked->result(), gacha::slot_chest_unlock_response::success);
    EXPECT_EQ(slot.GachaSlotState, GachaSlotState::Unlocking);
    EXPECT_GT(slot.GetTimeLeftInSeconds(), 0);

    // The unlock ends on the unscaled clock: frames of 0.1 s.
    ASSERT_TRUE(GetEngine().RunFramesUntil([&] { return slot.IsOpen(); }, 100, 0.1));
    EXPECT_EQ(service->expired, std::vector<std::uint32_t>{2});
    EXPECT_EQ(slot.GachaId, "pack_basic");
    // Opening clears the moment but keeps the pack's id, as the slot still holds the pack until
    // the open request succeeds.
    EXPECT_EQ(slot.UnlockingTimestamp, 0);

    auto opened = Await(service->SendOpenRequest(2));
    ASSERT_TRUE(opened.has_value());
    // The simulated frames can reach the moment ahead of the server's own clock, so the server may
    // still refuse. The slot is expected to be free just when it agreed.
    if (opened->open_response().result() == gacha::chest_open_response::success) {
        EXPECT_TRUE(slot.IsFree());
    }

    const auto requests = rewards.GachaRequests();
    // Stops the test before the indexing below if a request is missing.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].get_slots_request_data().group(), "victory");
    EXPECT_EQ(requests[1].slot_chest_unlock_request_data().index(), 2u);
    EXPECT_EQ(requests[1].slot_chest_unlock_request_data().group(), "victory");
    EXPECT_EQ(requests[2].slot_chest_open_request_data().index(), 2u);
}

TEST_F(RewardClients, SlotMessagesOutsideTheTableOrWithoutStateAreDropped) {
    Connect();
    // The slots request creates the table that the messages below are checked against.
    ASSERT_NE(Await(service->SendGetSlotsRequest()), nullptr);
    gacha::chest_slot outside;
    // The table has four slots, so index 9 has no entry and the message is dropped, although its
    // state is complete.
    outside.set_index(9);
    outside.mutable_state()->mutable_locked()->set_chest_id("x");
    EXPECT_EQ(service->Receive(outside), std::nullopt);
    gacha::chest_slot stateless;
    // The index is valid here, but no state case is set, so there is nothing to apply.
    stateless.set_index(1);
    EXPECT_EQ(service->Receive(stateless), std::nullopt);
    gacha::chest_slot past;
    past.set_index(3);
    past.mutable_state()->mutable_unlocking()->set_chest_id("p");
    // A moment long past is still accepted as an unlocking slot; it is not turned into an open one
    // on receipt.
    past.mutable_state()->mutable_unlocking()->set_unlock_timestamp(1);
    EXPECT_EQ(service->Receive(past), "p");
    auto& slot = Orvex::Gacha::GachaService::GachaSlotsController()->GetGachaSlotInfo(3);
    EXPECT_TRUE(slot.IsUnlocking()) << "a past moment turns Open only at a later fixed step";
    // Three frames of 0.05 s make 0.15 s, enough for a fixed step to run. The expiry must then be
    // reported once, not once a frame.
    GetEngine().RunFrames(3, 0.05);
    EXPECT_TRUE(slot.IsOpen());
    EXPECT_EQ(service->expired, std::vector<std::uint32_t>{3});
}

TEST_F(RewardClients, SeenMarksArePerUserAndSurviveARestart) {
    Orvex::Gacha::GachaPersistence first("user-a");
    EXPECT_FALSE(first.HasSeenSlot(2));
    first.SaveSlotHasSeenFirstTime(2, true);
    first.SaveSlotHasSeenFirstTime(4, false);
    first.SaveSlotHasSeenFirstTime(2, false);
    // A second object for the same user reads what the first one stored, which stands for a
    // restart.
    Orvex::Gacha::GachaPersistence again("user-a");
    EXPECT_FALSE(again.HasSeenSlot(2));
    again.SaveSlotHasSeenFirstTime(4, true);
    EXPECT_TRUE(Orvex::Gacha::GachaPersistence("user-a").HasSeenSlot(4));
    EXPECT_FALSE(Orvex::Gacha::GachaPersistence("user-b").HasSeenSlot(4));
    // The slots saved were 2, 4, 2 and 4 again. The key list holds each slot once, in the order
    // first saved, and a mark of false puts a slot on the list as well.
    const auto keys = Orvex::Persistence::PersistenceService::Get<std::vector<std::uint32_t>>(
        "hasSeenSlotKeys", "", Orvex::Persistence::PersistenceScope::User, "user-a");
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{2, 4}));
}

TEST(PrizeRoadManager, AddPointsGainsPartialRoadAndRollOver) {
    Orvex::PrizeRoad::PrizeRoadManager manager;
    // The message carries the road's new total, not the points gained.
    auto addPoints = [](std::uint32_t points) {
        road::FromServer message;
        message.mutable_add_points_response()->mutable_success()->set_prize_road_id("daily_wins");
        message.mutable_add_points_response()->mutable_success()->set_points(points);
        return message.SerializeAsString();
    };
    // With no road known yet the whole total of 7 is the gain. The manager also creates a partial
    // state, marked for a refresh because it knows little beyond the points.
    EXPECT_EQ(manager.ReceiveAddPointsMessage(addPoints(7)), 7u);
    ASSERT_NE(manager.State(), nullptr);
    EXPECT_TRUE(manager.State()->NeedsRefresh);
    // The gain is the difference between totals: 10 - 7 = 3.
    EXPECT_EQ(manager.ReceiveAddPointsMessage(addPoints(10)), 3u);
    // The server's road rolled over before the client's reset: the whole new total.
    EXPECT_EQ(manager.ReceiveAddPointsMessage(addPoints(2)), 2u);
    road::FromServer failure;
    failure.mutable_add_points_response()->mutable_failure();
    EXPECT_EQ(manager.ReceiveAddPointsMessage(failure.SerializeAsString()), 0u);
    // A lone 0xFF byte is an unfinished varint, so the message can't be parsed. That throws,
    // unlike a well-formed failure answer, which counts as a gain of 0.
    EXPECT_THROW((void)manager.ReceiveAddPointsMessage(std::string("\xff", 1)),
                 Orvex::PrizeRoad::PrizeRoadParseException);
    // A partial road has no tiers to claim: the task fails before anything is sent.
    Platform::Task<Orvex::PrizeRoad::PrizeRoadManager::Result> claim = manager.SendClaimRequest("daily_wins");
    EXPECT_TRUE(claim.IsFaulted());
}

TEST(PrizeRoadState, CurrentTierAndCompletion) {
    Orvex::PrizeRoad::PrizeRoadState state(nullptr);
    for (std::uint32_t tier = 1; tier <= 4; ++tier) state.PrizeRoadTiers.push_back({tier, false, 0, nullptr});
    state.PrizeRoadTiers[0].IsClaimed = true;
    state.PrizeRoadTiers[2].IsClaimed = true;
    // Tiers 1 and 3 are claimed. The current tier is the lowest unclaimed one, 2, and not the one
    // after the highest claimed.
    EXPECT_EQ(state.GetCurrentTierState()->Tier, 2u);
    EXPECT_FALSE(state.IsPrizeRoadCompleted());
    EXPECT_EQ(state.GetMaxPoints(), 0);
    for (auto& tier : state.PrizeRoadTiers) tier.IsClaimed = true;
    // With every tier claimed the last one is returned, so callers still get a tier.
    EXPECT_EQ(state.GetCurrentTierState()->Tier, 4u);
    EXPECT_TRUE(state.IsPrizeRoadCompleted());
}

TEST_F(RewardClients, PushedDailyDealsReachTheSubclass) {
    Connect();
    dailyDeals = std::make_unique<TestDailyDeals>(comm);
    std::vector<bool> gets;
    auto subscription = dailyDeals->GetHandler().OnGetDailyDealsRequest.Subscribe(
        [&](bool ok, const std::shared_ptr<Orvex::DailyDeals::DailyDeals>&) { gets.push_back(ok); });
    deals::FromServer get;
    auto* success = get.mutable_get_daily_deals_response()->mutable_success();
    success->set_end_timestamp(500);
    // Sent out of order on purpose of the lookup: deals are found by their index, not by their
    // place in the message.
    for (std::uint32_t i : {2u, 1u}) {
        auto* deal = success->add_daily_deals();
        deal->set_index(i);
        deal->mutable_cost()->set_product_id("gem");
        deal->mutable_reward()->set_product_id("coin");
    }
    CorvaTest::TestBackendRewards::PushDailyDeals(*backend->LatestConnection(), get);
    ASSERT_TRUE(Pump([&] { return !gets.empty(); }));
    ASSERT_NE(dailyDeals->CurrentDeals(), nullptr);
    EXPECT_EQ(dailyDeals->CurrentDeals()->DailyDealsInfo.size(), 2u);
    // The answer sets up one flag for each of the two deals, both lowered.
    EXPECT_EQ(dailyDeals->ClaimHandler().claimingDeal, (std::vector<bool>{false, false}));

    deals::FromServer claim;
    // A failed claim can still carry the deal's current state, and the client must apply it.
    auto* failure = claim.mutable_claim_daily_deal_response()->mutable_failure();
    failure->mutable_updated_daily_deal()->set_index(2);
    failure->mutable_updated_daily_deal()->set_state(deals::DailyDeal::CLAIMED);
    // Deal 2 uses entry 1, as flags count from 0. Raising it by hand gives the wait below
    // something to see change.
    dailyDeals->ClaimHandler().claimingDeal[1] = true;
    CorvaTest::TestBackendRewards::PushDailyDeals(*backend->LatestConnection(), claim);
    ASSERT_TRUE(Pump([&] { return !dailyDeals->ClaimHandler().claimingDeal[1]; }));
    EXPECT_TRUE(dailyDeals->CurrentDeals()->DailyDealsInfo.at(2).WasClaimed);
    // The deal is now marked claimed, yet no rewards were parsed, because the answer was a
    // failure.
    EXPECT_EQ(dailyDeals->parsed, 0);
}

}  // namespace
