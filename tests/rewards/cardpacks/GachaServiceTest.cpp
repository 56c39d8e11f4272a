/*
 * Feeds a slot service with server messages and follows the slot table it keeps: when the table is
 * built, reused or replaced, how single slots change state, when a timer turns an unlocking slot
 * open, and which reply completes a waiting request. Messages arrive as whole answers through
 * Dispatch or slot by slot through Receive, and timers advance as a test runs engine frames. The
 * service's expired and openIds lists show which hooks ran. Seen marks are stored per user outside
 * the table, so they outlast a change of session.
 */
#include "RewardsFixture.h"

namespace RewardsTest {
namespace {

using Orvex::Gacha::GachaService;
using Orvex::Gacha::GachaSlotState;

class GachaServiceTest : public RewardClients {
protected:
    // The table pointer is null until a successful slot list arrives; throwing here stops the test
    // at that point. Take a new reference after NewSession() and the next list, because the table
    // is then replaced.
    Orvex::Gacha::GachaSlotsController& Table() {
        Orvex::Gacha::GachaSlotsController* table = GachaService::GachaSlotsController();
        if (table == nullptr) throw std::logic_error("no slot table");
        return *table;
    }
    // A server moment `seconds` from the device's now, as the converter sees it.
    std::uint64_t ServerIn(double seconds) {
        const double local = Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds() + seconds;
        // Converting server time 0 gives the offset between the two clocks, which is taken off to
        // get from local to server time. The cast cuts off fractions, so 0.5 is added to round to
        // the nearest second: 995.7 becomes 996. The result can therefore lie up to half a second
        // to either side of the moment asked for.
        return static_cast<std::uint64_t>(local - converter.ConvertServerToLocalTimestamp(0) + 0.5);
    }
    // Delivers a session answer for the given user, then runs one frame in which no time passes.
    // The slot list that follows builds a fresh table, so its slot count may differ from the one
    // before.
    void NewSession(const std::string& userId) {
        user::CreateSessionResponse response = CorvaTest::TestBackend::DefaultSessionResponse();
        response.set_user_id(userId);
        comm->DispatchMessage(Orvex::Net::Object::Make(std::move(response)), 0);
        GetEngine().RunFrame(0);
    }
};

TEST_F(GachaServiceTest, TableIsBuiltOnceAndReusedWithinASession) {
    EXPECT_EQ(GachaService::GachaSlotsController(), nullptr);
    // The list is deliberately out of order: slots are found by their index, not by their place in
    // the list.
    Dispatch(SlotList({Locked(2, "b"), Free(1), Unlocked(3, "c")}));
    ASSERT_EQ(Table().Count(), 3u);
    Orvex::Gacha::GachaSlotInfo* second = &Table().GetGachaSlotInfo(2);
    EXPECT_EQ(second->GachaId, "b");
    EXPECT_TRUE(Table().GetGachaSlotInfo(3).IsOpen());
    // A free slot has an empty id, unlike a slot no message has described yet, which has no id at
    // all. It also counts as seen.
    EXPECT_EQ(Table().GetGachaSlotInfo(1).GachaId, "");
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).HasSeenFirstTime);

    // A list with one entry updates that slot alone; the others stay, and record addresses taken
    // earlier remain valid for the session.
    Dispatch(SlotList({Free(2)}));
    EXPECT_EQ(Table().Count(), 3u) << "a list within a session never changes N";
    EXPECT_EQ(&Table().GetGachaSlotInfo(2), second);
    EXPECT_TRUE(second->IsFree());

    NewSession("user-2");
    Dispatch(SlotList({Locked(1, "a"), Locked(2, "b")}));
    // The new session's list has two slots and the count follows it. From here on, second points
    // into the replaced table and must not be read.
    EXPECT_EQ(Table().Count(), 2u);
    EXPECT_TRUE(Table().GetGachaSlotInfo(2).IsLocked());
}

TEST_F(GachaServiceTest, UnsuccessfulOrEmptyListsChangeNothing) {
    CorvaTest::LogCapture log;
    Dispatch(SlotList({Locked(1, "a")}, gacha::get_slots_response::invalid_group));
    EXPECT_EQ(GachaService::GachaSlotsController(), nullptr);
    gacha::server_response noSlots;
    // Merely asking for the mutable field selects this answer kind, which leaves a successful list
    // with no slots in it.
    noSlots.mutable_get_slots_response_data();
    Dispatch(noSlots);
    EXPECT_EQ(GachaService::GachaSlotsController(), nullptr);
    // An answer with no kind set at all is passed over as well.
    gacha::server_response none;
    Dispatch(none);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[GachaNetworkManager] A successful slot list without slots; ignored."));
}

TEST_F(GachaServiceTest, BadIndexesAndStatelessSlotsAreDropped) {
    Dispatch(SlotList({Free(1), Free(2)}));
    CorvaTest::LogCapture log;
    // Valid indexes run from 1 to the table's count, so with two slots both 3 and 0 are refused.
    // Receive returns no id for a dropped message and leaves the table as it was.
    EXPECT_EQ(service->Receive(Locked(3, "x")), std::nullopt);
    EXPECT_EQ(service->Receive(Locked(0, "x")), std::nullopt);
    EXPECT_EQ(service->Receive(Slot(1)), std::nullopt);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsFree());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[GachaService] Slot index 3 outside 1..2; slot message dropped."));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[GachaService] Slot 1 without a state; slot message ignored."));
    // A slot list naming an index beyond its own count drops that entry only.
    NewSession("user-2");
    Dispatch(SlotList({Locked(1, "a"), Locked(5, "b")}));
    EXPECT_EQ(Table().Count(), 2u);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsLocked());
    // Two entries make a table of two, but the one meant for index 5 is dropped. Slot 2 therefore
    // exists without ever having been described.
    EXPECT_EQ(Table().GetGachaSlotInfo(2).GachaId, std::nullopt);
    // Bytes that are not a server_response are logged by the listener's caller.
    user::Gacha carrier;
    carrier.set_gacha_opaque_data(std::string("\xff\xff", 2));
    EXPECT_THROW(service->NetworkManager()->DispatchCarrier(carrier, 0), Orvex::Gacha::GachaParseException);
}

TEST_F(GachaServiceTest, PastUnlockTurnsOpenAtALaterFixedStepOnce) {
    Dispatch(SlotList({Free(1), Free(2)}));
    EXPECT_EQ(service->Receive(Unlocking(2, "p", 1)), "p");
    Orvex::Gacha::GachaSlotInfo& slot = Table().GetGachaSlotInfo(2);
    EXPECT_TRUE(slot.IsUnlocking());
    // The time left is not cut off at zero; it goes negative until the timer has run.
    EXPECT_LT(slot.GetTimeLeftInSeconds(), 0);
    // Timers are looked at in fixed steps, so a frame shorter than one step leaves even an overdue
    // slot unlocking.
    GetEngine().RunFrame(0.01);  // no fixed step yet
    EXPECT_TRUE(slot.IsUnlocking());
    GetEngine().RunFrames(5, 0.02);
    EXPECT_TRUE(slot.IsOpen());
    EXPECT_EQ(slot.GachaId, "p");
    // Opening clears the unlock time but keeps the pack id, which the opening still needs to show
    // what is in the slot.
    EXPECT_EQ(slot.UnlockingTimestamp, 0);
    GetEngine().RunFrames(5, 0.02);
    // One entry after five more frames: the timer is used up once it has fired.
    EXPECT_EQ(service->expired, std::vector<std::uint32_t>{2});
}

TEST_F(GachaServiceTest, RepeatedUnlockKeepsOneTimerForTheLaterReport) {
    Dispatch(SlotList({Free(1)}));
    (void)service->Receive(Unlocking(1, "p", ServerIn(1)));
    (void)service->Receive(Unlocking(1, "p", ServerIn(3)));
    GetEngine().RunFrames(20, 0.1);  // 2 s: the first moment has passed
    // After rounding, the first end lies 0.5 to 1.5 s ahead and the second 2.5 to 3.5 s. At 2 s a
    // leftover first timer would have opened the slot already, and at 4 s the second one must have
    // done so.
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsUnlocking());
    GetEngine().RunFrames(20, 0.1);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsOpen());
    EXPECT_EQ(service->expired, std::vector<std::uint32_t>{1});
}

TEST_F(GachaServiceTest, LeavingUnlockingCancelsTheTimer) {
    struct Case {
        const char* name;
        gacha::chest_slot next;
        GachaSlotState state;
    };
    const Case cases[] = {{"free", Free(1), GachaSlotState::Free},
                          {"locked", Locked(1, "p"), GachaSlotState::Locked},
                          {"unlocked", Unlocked(1, "p"), GachaSlotState::Open}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case gives it a fresh table, so no state or timer carries over
        // from the case before.
        NewSession("user-1");
        Dispatch(SlotList({Free(1)}));
        service->expired.clear();
        (void)service->Receive(Unlocking(1, "p", ServerIn(0.5)));
        (void)service->Receive(c.next);
        // The unlock would end at most 1 s ahead, so 2 s of frames are enough for a timer that was
        // not cancelled to fire.
        GetEngine().RunFrames(20, 0.1);
        EXPECT_EQ(Table().GetGachaSlotInfo(1).GachaSlotState, c.state);
        // This is the check that counts for the unlocked case: the slot would be open either way,
        // and only the missing hook call shows that the timer was cancelled.
        EXPECT_TRUE(service->expired.empty());
    }
}

TEST_F(GachaServiceTest, RebuildingTheTableCancelsTheOldTimers) {
    Dispatch(SlotList({Free(1), Free(2), Free(3)}));
    (void)service->Receive(Unlocking(3, "p", ServerIn(0.5)));
    // The new table has one slot, so a surviving timer would report slot 3, which no longer
    // exists.
    NewSession("user-1");
    Dispatch(SlotList({Free(1)}));
    GetEngine().RunFrames(20, 0.1);
    EXPECT_TRUE(service->expired.empty()) << "a dropped table's timer must not run the hook";
    EXPECT_EQ(Table().Count(), 1u);
}

TEST_F(GachaServiceTest, SeenMarksFollowTheUserAndTheLockedReport) {
    Connect();  // user "loopback-user-1"
    Dispatch(SlotList({Locked(1, "a"), Locked(2, "b")}));
    EXPECT_FALSE(Table().GetGachaSlotInfo(1).HasSeenFirstTime);
    service->SetSlotSeen(1, true);
    // A repeated locked report does not reset the mark; the flag follows what is stored for this
    // user and slot.
    Dispatch(SlotList({Locked(1, "a")}));
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).HasSeenFirstTime);
    NewSession("someone-else");
    Dispatch(SlotList({Locked(1, "a")}));
    EXPECT_FALSE(Table().GetGachaSlotInfo(1).HasSeenFirstTime) << "marks are per user";
    NewSession("loopback-user-1");
    Dispatch(SlotList({Locked(1, "a")}));
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).HasSeenFirstTime) << "read back from storage";
}

TEST(GachaPersistence, AppendsOverwritesAndKeepsTheListsEqual) {
    // Runs without the fixture on its own in-memory storage, so the stored lists can be read and
    // damaged directly.
    Orvex::Persistence::VolatilePersistenceService storage;
    Orvex::Persistence::PersistenceService::SetImplementation(&storage);
    {
        Orvex::Gacha::GachaPersistence marks("user-a");
        EXPECT_FALSE(marks.HasSeenSlot(2));
        marks.SaveSlotHasSeenFirstTime(2, true);
        marks.SaveSlotHasSeenFirstTime(4, false);
        marks.SaveSlotHasSeenFirstTime(2, false);
    }
    using Orvex::Persistence::PersistenceScope;
    using Orvex::Persistence::PersistenceService;
    // Marks are stored as two parallel lists, where a key and its value share a position. Slot 2
    // is saved as true, slot 4 is appended as false, then slot 2 is overwritten in place, which
    // gives keys {2, 4} and values {false, false}.
    EXPECT_EQ(PersistenceService::Get<std::vector<std::uint32_t>>("hasSeenSlotKeys", "",
                                                                  PersistenceScope::User, "user-a"),
              (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(
        PersistenceService::Get<std::vector<bool>>("hasSeenSlotValues", "", PersistenceScope::User, "user-a"),
        (std::vector<bool>{false, false}));
    // A new object is made for each call, so the mark that is read must have come from storage.
    Orvex::Gacha::GachaPersistence("user-a").SaveSlotHasSeenFirstTime(4, true);
    EXPECT_TRUE(Orvex::Gacha::GachaPersistence("user-a").HasSeenSlot(4));
    EXPECT_FALSE(Orvex::Gacha::GachaPersistence("user-b").HasSeenSlot(4));
    // A damaged save with lists of unequal length reads as the common part.
    PersistenceService::Set("hasSeenSlotValues", std::vector<bool>{true}, "", PersistenceScope::User,
                            "user-a");
    Orvex::Gacha::GachaPersistence damaged("user-a");
    // The keys are still {2, 4} but only one value is left: slot 2 reads true, and slot 4, having
    // no value, reads as unseen.
    EXPECT_TRUE(damaged.HasSeenSlot(2));
    EXPECT_FALSE(damaged.HasSeenSlot(4));
    // The storage is a local object, so it has to be taken out before it goes out of scope, or
    // later tests would use a dangling pointer.
    Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
}

TEST_F(GachaServiceTest, RepliesAreDispatchedByKindAndResult) {
    Dispatch(SlotList({Locked(1, "a"), Locked(2, "b")}));
    gacha::server_response busy;
    busy.mutable_slot_chest_unlock_response_data()->set_result(
        gacha::slot_chest_unlock_response::another_unlock_in_progress);
    *busy.mutable_slot_chest_unlock_response_data()->mutable_slot() = Unlocked(1, "a");
    // The refused unlock carries an open slot, so applying it by mistake would show in the next
    // check.
    Dispatch(busy);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsLocked());

    gacha::server_response product;
    auto* productOpen = product.mutable_product_chest_open_response_data()->mutable_open_response();
    *productOpen->mutable_success_data()->mutable_slot() = Free(1);
    Dispatch(product, 41);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsLocked()) << "a product-pack reply never changes a slot";

    gacha::server_response refused;
    refused.mutable_slot_chest_open_response_data()->mutable_open_response()->set_result(
        gacha::chest_open_response::slot_is_locked);
    Dispatch(refused, 42);
    gacha::server_response broken;
    auto* breakOpen = broken.mutable_slot_chest_break_lock_response_data()->mutable_open_response();
    *breakOpen->mutable_success_data()->mutable_slot() = Free(2);
    Dispatch(broken, 43);
    EXPECT_TRUE(Table().GetGachaSlotInfo(2).IsFree());
    // 41 is the product pack and 43 the broken lock. The product opening reaches the hook although
    // it touches no slot, while the refused 42 does not.
    EXPECT_EQ(service->openIds, (std::vector<std::uint64_t>{41, 43}))
        << "a refused slot opening is not dispatched";
}

TEST_F(GachaServiceTest, RequestsTakeTheNextCardPackReplyOfAnyKind) {
    Connect();
    // The backend answers only the second request, so both are waiting when
    // the one reply arrives, however the threads are scheduled.
    rewards.WithholdGachaAnswers(
        [](const gacha::client_request& request) { return request.has_slot_chest_unlock_request_data(); });
    // Answers the open request with a slot list, a kind neither request waits for, so both
    // complete empty.
    rewards.ScriptGacha([](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        if (!request.has_slot_chest_open_request_data()) return std::nullopt;
        return SlotList({Free(1), Free(2), Free(3), Free(4)});
    });
    Platform::Task<std::optional<gacha::slot_chest_unlock_response>> unlock = service->SendUnlockRequest(1);
    Platform::Task<std::optional<gacha::slot_chest_open_response>> open = service->SendOpenRequest(1);
    EXPECT_EQ(Await(unlock), std::nullopt) << "another case completes it with nothing";
    EXPECT_EQ(Await(open), std::nullopt);
    ASSERT_NE(GachaService::GachaSlotsController(), nullptr) << "the dispatch still applied the list";
    EXPECT_EQ(Table().Count(), 4u);

    // Two in flight: both take the one reply, an unlock answer.
    rewards.ScriptGacha([](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        // The unlock request again gets no answer of its own; the single reply is sent for the
        // open request.
        if (!request.has_slot_chest_open_request_data()) return std::nullopt;
        gacha::server_response response;
        *response.mutable_slot_chest_unlock_response_data()->mutable_slot() = Unlocked(1, "a");
        return response;
    });
    Platform::Task<std::optional<gacha::slot_chest_unlock_response>> second = service->SendUnlockRequest(1);
    Platform::Task<std::optional<gacha::slot_chest_open_response>> third = service->SendOpenRequest(1);
    const auto unlockReply = Await(second);
    ASSERT_TRUE(unlockReply.has_value());
    // The script sets no result, and the field's default reads as success.
    EXPECT_EQ(unlockReply->result(), gacha::slot_chest_unlock_response::success);
    // The open request is the one that was answered, but the reply is an unlock answer. It
    // therefore ends with nothing, while the waiting unlock request takes the reply.
    EXPECT_EQ(Await(third), std::nullopt);
    EXPECT_TRUE(Table().GetGachaSlotInfo(1).IsOpen());
}

}  // namespace
}  // namespace RewardsTest
