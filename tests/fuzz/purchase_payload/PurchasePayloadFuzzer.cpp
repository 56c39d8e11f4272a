// A purchase payload as the store hands it back with a purchase's outcome,
// read by the wallet service over the bundled catalogue: any text must read
// as some transaction and associated data, or as nothing, without failing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "support/FuzzSupport.h"
#include "tables/GameContent.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxTables.h"

namespace {

// Made on first use, after the configuration service's own state, so they
// are destroyed before it at exit (the catalogue unregisters from it).
Orvex::Qbx::DefaultQbxService& Service() {
    static Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    static Orvex::Qbx::DefaultQbxService service(&catalogue, nullptr, nullptr, nullptr);
    // Every transaction built once, so the runs measure the reader, not the tables' first load.
    static const bool loaded = !catalogue.Transactions().empty();
    if (!loaded) __builtin_trap();
    return service;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    Orvex::Qbx::RegisterQbxTables();
    (void)Corvalis::Configuration::GameContent::InstallConfiguration(
        Corvalis::Configuration::GameContent::DefaultRoot());
    (void)Service();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::string> text(std::string(CorvaFuzz::Text(data, size)));
    Orvex::Qbx::DefaultQbxService& service = Service();
    const Orvex::Qbx::DefaultQbxService::UserData read = service.DeserializeUserData(text);
    // What was read writes back and reads the same again.
    if (read.transaction != nullptr) {
        const std::string again = Orvex::Qbx::DefaultQbxService::SerializeUserData(read);
        const Orvex::Qbx::DefaultQbxService::UserData back = service.DeserializeUserData(again);
        if (!Orvex::Qbx::SameEntity(back.transaction, read.transaction)) __builtin_trap();
        if (back.associatedData.has_value() != read.associatedData.has_value()) __builtin_trap();
    }
    return 0;
}
