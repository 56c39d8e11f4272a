// Wallet-service server bytes as every carrier hands them over (the wallet
// carrier, the session response, other services' answers), applied by the
// remote backend to a wallet mirror over the bundled catalogue. Any bytes
// must either raise the parse error and change nothing, or be applied; a
// request waiting for an answer is settled by at most one message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "support/FuzzSupport.h"
#include "tables/GameContent.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace {

struct Harness {
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
    Orvex::Qbx::DefaultQbxServiceRemoteBackend backend{&catalogue, &wallet, nullptr, nullptr, nullptr};
    std::uint64_t nextId = 1;
};

// Made on first use, after the configuration service's own state, so it is
// destroyed before it at exit (the catalogue unregisters from it).
Harness& Get() {
    static Harness harness;
    static const bool loaded = !harness.catalogue.Transactions().empty();
    if (!loaded) __builtin_trap();
    return harness;
}

std::size_t Held(const Harness& harness) { return harness.wallet.GetValues(nullptr, nullptr).size(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    Orvex::Qbx::RegisterQbxTables();
    (void)Corvalis::Configuration::GameContent::InstallConfiguration(
        Corvalis::Configuration::GameContent::DefaultRoot());
    Harness& harness = Get();
    harness.backend.SetSendMessageCallback(
        [&harness](const std::string&, const Orvex::Qbx::Text&) { return harness.nextId; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = Get();
    // Every run starts from an empty wallet and one waiting soft purchase
    // under id 1, which the input may answer.
    harness.wallet.Clear();
    harness.backend.SettlePendingRequests();
    Platform::Task<Orvex::Qbx::QbxUpdate> waiting = harness.backend.ProcessSoftPurchaseTransaction(
        harness.catalogue.GetTransaction("entry_fee_tier1"), std::nullopt);
    const std::string_view bytes = CorvaFuzz::Text(data, size);
    try {
        (void)harness.backend.ReceiveMessage(1, bytes, std::nullopt);
    } catch (const Orvex::Qbx::QbxMessageParseException&) {
        if (Held(harness) != 0 || waiting.IsCompleted()) __builtin_trap();
    }
    if (waiting.IsCompleted() != (harness.backend.PendingSoftPurchaseCount() == 0)) __builtin_trap();
    return 0;
}
