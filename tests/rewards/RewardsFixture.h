/*
 * Gives the reward tests a loopback backend playing the reward services, a client connection to
 * it, and recording or fake collaborators for the code under test. RewardClients builds these in
 * SetUp in order of need: the backend first, then the connection to its endpoint, then the
 * timestamp converter and the slot service that take the connection. A test calls Connect to go
 * over the network, or Dispatch to hand a message straight to the slot service's network manager.
 * Waiting goes through Pump, which runs engine frames until a condition holds. The builders at the
 * end make chest slots and the list response that carries them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/dailydeals/DailyDealsManager.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestBackendRewards.h"
#include "support/TestSession.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace RewardsTest {

namespace gacha = zr_gacha::proto;
namespace road = zr_prize_road::proto;
namespace deals = zr_daily_deals::proto;
namespace user = vorlink::user_proto;

// The slot service as the game subclasses it: the timer hook recorded, the
// slot-message entry point opened to the test.
class RecordingGachaService final : public Orvex::Gacha::GachaService {
public:
    std::vector<std::uint32_t> expired;
    std::vector<std::uint64_t> openIds;
    std::optional<std::string> Receive(const gacha::chest_slot& slot) {
        return ReceiveGachaSlotMessage(slot);
    }

protected:
    void OnSlotTimerExpired(std::uint32_t slotIndex) override {
        // The base handles the expiry first, so a test that sees the index in `expired` knows that
        // handling has returned.
        GachaService::OnSlotTimerExpired(slotIndex);
        expired.push_back(slotIndex);
    }
    void ParseChestOpenResponse(const gacha::chest_open_response& response, std::uint64_t messageId,
                                bool isFromSlotChestOpen) override {
        GachaService::ParseChestOpenResponse(response, messageId, isFromSlotChestOpen);
        // Recorded after the base has parsed the response, so an id in the list also means the
        // parse returned without throwing.
        openIds.push_back(messageId);
    }
};

// The embedding game's daily-deals subclass.
class TestDailyDeals final : public Orvex::DailyDeals::DailyDealsManager {
public:
    using DailyDealsManager::DailyDealsManager;
    Orvex::DailyDeals::ProductChanges ParseRewards(const deals::ClaimDailyDealResponse& success) override {
        // Keeps the raw details bytes for the test to compare and reports no product changes.
        parsedDetails.push_back(success.success().details());
        return {};
    }
    std::vector<std::string> parsedDetails;
};

class FakeProvider final : public Orvex::PrizeRoad::IPrizeRoadDataProvider {
public:
    std::int32_t GetMaxPointsForTier(const std::string&, std::uint32_t tierId) override {
        // Stands for a missing configuration row at one chosen tier. With the default of 0 it is
        // tier 0 that throws, and tiers from 1 up get their points.
        if (failOnTier == tierId) throw std::runtime_error("no configuration row");
        // Points grow by five a tier, so tier 1 gives 5 and tier 3 gives 15.
        return static_cast<std::int32_t>(tierId * 5);
    }
    std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> CreateRewardForTier(const std::string&,
                                                                            std::uint32_t) override {
        return std::make_shared<Orvex::PrizeRoad::IPrizeRoadReward>();
    }
    std::uint32_t failOnTier = 0;
};

class FakeViews final : public Orvex::Qbx::IQbxViewContainer {
public:
    Platform::Task<void> Open(Orvex::Qbx::QbxUpdate) override {
        // Counts the call itself, not a finished view, since the returned task stays pending.
        ++opened;
        return pending.GetTask();
    }
    // The prize road opens updates only.
    Platform::Task<void> Open(std::string, const google::protobuf::Message&) override {
        // A non-fatal failure marks the test, and the completed task then lets the caller run on
        // to its end.
        ADD_FAILURE() << "the prize road opened a wallet message";
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> Open(Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>) override {
        ADD_FAILURE() << "the prize road opened a value collection";
        return Platform::Task<void>::CompletedTask();
    }
    int opened = 0;
    // Never completed: the claim must not wait for the views.
    Platform::TaskCompletionSource<void> pending;
};

// The remote wallet backend as the prize road feeds it: every message, in
// order, each answered with an empty update.
class FakeRemoteWallet final : public CorvaTest::RecordingRemoteWallet {
public:
    FakeRemoteWallet() {
        answer = [] { return Orvex::Qbx::QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt); };
    }
};

// A loopback backend over TLS playing the reward services, a connection to
// it, and the slot service on it; the prize road and the daily deals are made
// by the tests that use them. Time moves through the engine's frames only.
class RewardClients : public CorvaTest::CoreTest {
protected:
    // Options are taken at construction because SetUp later serves this same object on the
    // backend.
    explicit RewardClients(CorvaTest::TestBackendRewards::Options options = {})
        : rewards(std::move(options)) {}

    void SetUp() override {
        // The persistence service is handed a plain pointer to a fixture member, which is why
        // TearDown sets it back to null before the member is destroyed.
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        backend = std::make_unique<CorvaTest::TestBackend>();
        // The reward services are in place before the client exists, so its first request already
        // finds them.
        rewards.Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        converter.Construct(*comm);
        auto* node = Platform::GameObject::Create("GachaService");
        // The fixture keeps only a plain pointer to the component and does not delete it.
        service = node->AddComponent<RecordingGachaService>();
        service->Construct(comm, &converter);
    }

    void TearDown() override {
        // The managers go first, while the connection, provider, views and wallet they may use
        // still exist.
        dailyDeals.reset();
        prizeRoad.reset();
        // The null checks matter because GoogleTest runs TearDown even when SetUp stopped early.
        if (comm) comm->Close();
        comm.reset();
        // Read after the client has closed and before the backend is destroyed, so a problem the
        // backend noted at any point fails the test that caused it.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    template <class T>
    T Await(Platform::Task<T> task) {
        // ASSERT_TRUE needs a function that returns void, so a timeout is recorded here as a
        // non-fatal failure.
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        return task.GetResult();
    }

    // Opens the connection and creates a session (user "loopback-user-1").
    void Connect() {
        // The channel has to be open before a session can be created on it. A failed ASSERT
        // returns from Connect only, not from the test that called it.
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        ASSERT_TRUE(CorvaTest::CreateTestSession(GetEngine(), *comm));
    }

    // The prize road as the game's installer makes it: bound single, then
    // Initialize with the resolver.
    void MakePrizeRoad() {
        // All five bindings must be in place before Initialize gets the container. Four of them
        // are addresses of fixture members, so the prize road must not outlive the fixture.
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<Orvex::PrizeRoad::IPrizeRoadDataProvider>().FromInstance(&provider);
        container.Bind<Corvalis::Services::ServerTimestampConverter>().FromInstance(&converter);
        container.Bind<Orvex::Qbx::IQbxServiceRemoteBackend>().FromInstance(&wallet);
        container.Bind<Orvex::Qbx::IQbxViewContainer>().FromInstance(&views);
        prizeRoad = std::make_unique<Orvex::PrizeRoad::PrizeRoadManager>();
        prizeRoad->Initialize(container);
    }

    // A card-pack server message as the dispatch receives it.
    void Dispatch(const gacha::server_response& response, std::uint64_t messageId = 0) {
        user::Gacha carrier;
        // The response travels as serialized bytes inside the carrier, so the service's own
        // parsing runs although no network is involved.
        carrier.set_gacha_opaque_data(response.SerializeAsString());
        service->NetworkManager()->DispatchCarrier(carrier, messageId);
    }

    // Members are destroyed in reverse order, so the storage outlives everything declared below
    // it.
    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::TestBackendRewards rewards;
    // Declared after `rewards`, so the backend is destroyed before the object it serves from.
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Corvalis::Services::ServerTimestampConverter converter;
    RecordingGachaService* service = nullptr;
    Platform::DiContainer container;
    FakeProvider provider;
    FakeViews views;
    FakeRemoteWallet wallet;
    std::unique_ptr<Orvex::PrizeRoad::PrizeRoadManager> prizeRoad;
    std::unique_ptr<TestDailyDeals> dailyDeals;
};

// Slot builders.
inline gacha::chest_slot Slot(std::uint32_t index) {
    // Only the index is set; the state stays absent until one of the builders below fills it.
    gacha::chest_slot slot;
    slot.set_index(index);
    return slot;
}
inline gacha::chest_slot Free(std::uint32_t index) {
    gacha::chest_slot slot = Slot(index);
    // Asking for the mutable submessage is enough to mark it present, although nothing in it is
    // filled.
    slot.mutable_state()->mutable_free();
    return slot;
}
inline gacha::chest_slot Locked(std::uint32_t index, const std::string& chest) {
    gacha::chest_slot slot = Slot(index);
    slot.mutable_state()->mutable_locked()->set_chest_id(chest);
    return slot;
}
inline gacha::chest_slot Unlocking(std::uint32_t index, const std::string& chest,
                                   std::uint64_t serverTimestamp) {
    gacha::chest_slot slot = Slot(index);
    slot.mutable_state()->mutable_unlocking()->set_chest_id(chest);
    // The second call returns the same submessage, so the chest id set above is kept.
    slot.mutable_state()->mutable_unlocking()->set_unlock_timestamp(serverTimestamp);
    return slot;
}
inline gacha::chest_slot Unlocked(std::uint32_t index, const std::string& chest) {
    gacha::chest_slot slot = Slot(index);
    slot.mutable_state()->mutable_unlocked()->set_chest_id(chest);
    return slot;
}
inline gacha::server_response SlotList(
    const std::vector<gacha::chest_slot>& slots,
    gacha::get_slots_response::result_type result = gacha::get_slots_response::success) {
    gacha::server_response response;
    auto* list = response.mutable_get_slots_response_data();
    list->set_result(result);
    // Slots are copied in whatever the result is, so a test can pair an error with slots. With an
    // empty vector the loop body never runs and the slots field stays unset.
    for (const auto& slot : slots) *list->mutable_slots()->add_slots() = slot;
    return response;
}

}  // namespace RewardsTest
