// Reward-service answers as the backend connection hands them over: the same
// bytes go through the game card-pack service's carrier dispatch (into a
// slot table of the first slot list; an opening's details, refunds and
// wallet bytes through the remote wallet backend over the bundled
// catalogue, its cards built), the prize road's get, claim and add-points paths, and the
// daily-deals handlers. Bytes that do not parse raise the documented parse
// errors and change nothing; every index the bytes name is checked before
// use; arrays are sized only by the entries received. Timers the bytes start
// are stepped and then dropped with their table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/runtime/CoreRuntime.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/dailydeals/DailyDealsManager.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/FuzzSupport.h"
#include "tables/GameContent.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace {

class Deals final : public Orvex::DailyDeals::DailyDealsManager {
public:
    using DailyDealsManager::DailyDealsManager;
    Orvex::DailyDeals::ProductChanges ParseRewards(
        const zr_daily_deals::proto::ClaimDailyDealResponse&) override {
        return {};
    }
};

struct Harness {
    Harness() {
        Orvex::Core::CoreRuntime::RegisterLoadHooks();
        engine.Boot();
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        Orvex::Qbx::RegisterQbxTables();
        (void)Corvalis::Configuration::GameContent::InstallConfiguration(
            Corvalis::Configuration::GameContent::DefaultRoot());
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&wallet);
        // Never opened: the targets below only receive.
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:1", nullptr, 20000);
        deals = std::make_unique<Deals>(comm);
    }

    Platform::Engine engine;
    Orvex::Persistence::VolatilePersistenceService storage;
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
    Orvex::Qbx::DefaultQbxServiceRemoteBackend walletBackend{&catalogue, &wallet, nullptr, nullptr, nullptr};
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    Corvalis::Services::ServerTimestampConverter converter;
    std::unique_ptr<Deals> deals;
};

// Never destroyed: the engine's teardown at exit would run after the
// framework's own statics are gone. The process ends with it.
Harness& Get() {
    static Harness* const harness = std::make_unique<Harness>().release();
    return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    (void)Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = Get();
    const std::string bytes(CorvaFuzz::Text(data, size));

    // Card packs: a fresh service per input, so every input starts without a
    // table; its first slot list builds one and later messages index it.
    Platform::GameObject* node = Platform::GameObject::Create("CorvaGachaService");
    auto* service = node->AddComponent<Orvex::Gacha::CorvaGachaService>();
    service->Construct(harness.comm, &harness.converter, &harness.walletBackend);
    harness.wallet.Clear();
    vorlink::user_proto::Gacha carrier;
    carrier.set_gacha_opaque_data(bytes);
    for (int pass = 0; pass < 2; ++pass) {
        try {
            service->NetworkManager()->DispatchCarrier(carrier, 7);
        } catch (const Orvex::Gacha::GachaParseException&) {
            if (Orvex::Gacha::GachaService::GachaSlotsController() != nullptr) __builtin_trap();
            break;
        }
        // The opening's cards, as the opening window takes them.
        (void)service->GetLastGachaRewards();
    }

    // Prize road: the three paths over one manager without a connection.
    Orvex::PrizeRoad::PrizeRoadManager prizeRoad;
    try {
        const zr_prize_road::proto::FromServer message =
            Orvex::PrizeRoad::PrizeRoadNetworkManager::Parse(bytes);
        std::optional<zr_prize_road::proto::GetPrizeRoadResponse> get;
        if (message.has_get_prize_road_response()) get = message.get_prize_road_response();
        try {
            (void)prizeRoad.TakeGetAnswer(get);
        } catch (const Platform::ArgumentOutOfRangeException&) {
            if (prizeRoad.State() != nullptr) __builtin_trap();
        }
        std::optional<zr_prize_road::proto::ClaimPrizeResponse> claim;
        if (message.has_claim_prize_response()) claim = message.claim_prize_response();
        (void)prizeRoad.TakeClaimAnswer(claim);
        (void)prizeRoad.ReceiveAddPointsMessage(bytes);
    } catch (const Orvex::PrizeRoad::PrizeRoadParseException&) {
        if (prizeRoad.State() != nullptr) __builtin_trap();
    }

    // Daily deals: the carrier, twice (a get then a claim answer may refer to it).
    vorlink::user_proto::DailyDeals dealsCarrier;
    dealsCarrier.set_daily_deals_opaque_data(bytes);
    harness.deals->NetworkManager().Receive(dealsCarrier);
    harness.deals->NetworkManager().Receive(dealsCarrier);
    // Timers end at fixed steps; then the table goes with its timers.
    harness.engine.RunFrames(2, 0.05);
    Platform::Object::Destroy(node);
    harness.engine.RunFrames(2, 0.05);
    return 0;
}
