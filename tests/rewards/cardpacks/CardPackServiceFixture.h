#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CardPacksFixture.h"
#include "RewardsFixture.h"
#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "qbx.proto/qbx.pb.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestBackendRewards.h"
#include "support/TestBackendWallet.h"

namespace CardPacksTest {

namespace gacha = zr_gacha::proto;
namespace ext = brelmont::vorlink::user_proto;
namespace user = vorlink::user_proto;
using Orvex::Gacha::CorvaGachaService;
using Orvex::Qbx::IProductPropertyValueChange;
using Orvex::Qbx::ValuePtr;
using RewardsTest::Free;
using RewardsTest::Locked;
using RewardsTest::SlotList;
using RewardsTest::Unlocked;

// One value change of a wallet update: product, property, delta, final value.
struct WalletRow {
    std::string Product;
    std::string Property;
    std::int64_t Delta = 0;
    std::uint64_t Final = 0;
};

// A serialized wallet FromServer in its wallet_update case.
inline std::string WalletUpdateBytes(const std::vector<WalletRow>& rows) {
    qbx::proto::FromServer message;
    auto* update = message.mutable_wallet_update();
    for (const WalletRow& row : rows) {
        auto* change = update->add_wallet_product_changes();
        change->set_product_id(row.Product);
        auto* property = change->add_changes();
        property->set_property_id(row.Property);
        property->set_delta(row.Delta);
        property->set_final_value(row.Final);
    }
    return message.SerializeAsString();
}

// A refund: `count` of `item` taken back, `given` of `givenProduct` given.
inline ext::Refund Refund(const std::string& item, std::int64_t count, const std::string& givenProduct,
                          std::int64_t given) {
    ext::Refund refund;
    refund.set_qbx_opaque_data_from(WalletUpdateBytes({{item, "amount", -count, 0}}));
    refund.set_qbx_opaque_data_to(WalletUpdateBytes({{givenProduct, "amount", given, 0}}));
    return refund;
}

// A successful product-open answer whose details hold these wallet bytes and refunds.
inline gacha::server_response ProductOpen(
    const std::string& walletBytes, const std::vector<ext::Refund>& refunds,
    gacha::chest_open_response::result_type result = gacha::chest_open_response::success) {
    ext::GachaOpenSuccessDetails details;
    for (const ext::Refund& refund : refunds) *details.add_refunds() = refund;
    details.set_qbx_opaque_data(walletBytes);
    gacha::server_response response;
    auto* open = response.mutable_product_chest_open_response_data()->mutable_open_response();
    open->set_result(result);
    if (result == gacha::chest_open_response::success) {
        open->mutable_success_data()->set_details(details.SerializeAsString());
    }
    return response;
}

// The card packs' fixture (the bundled tables and data assets, the wallet
// facade over the catalogue and a wallet mirror, the characters' registries
// loaded); a loopback backend over TLS playing the wallet and the card-pack
// service; a connection to it and the game's card-pack service on it, whose
// wallet backend is WalletBackend() (by default a recording one that answers
// every message with `walletAnswer`'s changes). Time moves through frames.
class CardPackServiceTest : public CardPacksTest {
protected:
    CardPackServiceTest() {
        recordingWallet.answer = [this]() -> std::optional<Orvex::Qbx::QbxUpdate> {
            return Update(walletAnswer);
        };
    }

    void SetUp() override {
        LoadRegistries();
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        backend = std::make_unique<CorvaTest::TestBackend>();
        walletServer.Serve(*backend);
        rewards.Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        converter.Construct(*comm);
        service = Platform::GameObject::Create("CorvaGachaService")->AddComponent<CorvaGachaService>();
        service->Construct(comm, &converter, WalletBackend());
        slotEvents =
            Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Gacha::SlotUpdate>(
                [this](const Orvex::Corvalis::Events::Gacha::SlotUpdate& update) {
                    published.push_back(update.GachaSlotInfo);
                });
    }

    void TearDown() override {
        slotEvents.Reset();
        if (comm) comm->Close();
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CardPacksTest::TearDown();
    }

    [[nodiscard]] virtual Orvex::Qbx::IQbxServiceBackend* WalletBackend() { return &recordingWallet; }

    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // Opens the connection and creates a session; the session response's
    // wallet state goes to the service's wallet backend when it is remote.
    void Connect() {
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        bool done = false;
        comm->CreateSession(
            user::CreateSessionRequest{},
            [&](const user::CreateSessionResponse& response) {
                if (auto* remote = dynamic_cast<Orvex::Qbx::IQbxServiceRemoteBackend*>(WalletBackend());
                    remote != nullptr && remote != &recordingWallet && !response.qbx_opaque_data().empty()) {
                    (void)remote->ReceiveMessage(0, response.qbx_opaque_data(), std::nullopt);
                }
                done = true;
            },
            [&](const user::ConnectionError&) { done = true; });
        ASSERT_TRUE(Pump([&] { return done; }));
        ASSERT_TRUE(comm->IsAuthenticated());
    }

    // A card-pack server message as the card-pack listener receives it.
    void Dispatch(const gacha::server_response& response, std::uint64_t messageId = 0) {
        user::Gacha carrier;
        carrier.set_gacha_opaque_data(response.SerializeAsString());
        service->NetworkManager()->DispatchCarrier(carrier, messageId);
    }

    CorvaTest::RecordingRemoteWallet recordingWallet;
    // What the recording wallet's updates change.
    std::vector<ValuePtr<IProductPropertyValueChange>> walletAnswer;
    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::TestBackendWallet walletServer{(::TablesTest::BundledContent() / "Configurations").string()};
    CorvaTest::TestBackendRewards rewards;
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Corvalis::Services::ServerTimestampConverter converter;
    CorvaGachaService* service = nullptr;
    // Every slot event, in order.
    std::vector<std::shared_ptr<Orvex::Gacha::GachaSlotInfo>> published;
    Platform::Subscription slotEvents;
};

}  // namespace CardPacksTest
