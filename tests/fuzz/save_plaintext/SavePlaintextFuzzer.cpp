// The decrypted content of a save file: the table of entries as the local
// persistence service decodes it after decryption, then every value decoded
// as the types the program stores.
#include <cstddef>
#include <cstdint>

#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceExceptions.h"
#include "support/FuzzSupport.h"
#include "support/StoredValues.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvex::Persistence::LocalPersistenceService;
    try {
        if (auto table = LocalPersistenceService::DeserializeDomain(CorvaFuzz::Bytes(data, size)))
            CorvaFuzz::DecodeStoredValues(*table);
    } catch (const Orvex::Persistence::MessagePackSerializationException&) {
    }
    return 0;
}
