// A whole save file, read as the local persistence service reads a domain it
// uses for the first time: size checks, signature and format version, key
// derivation from the domain path and the salt, decryption, the table of
// entries, then every value decoded as the types the program stores.
//
// Each input costs one key derivation, so this target runs slowly and mostly
// stops at the padding check; save_plaintext feeds the decrypted table
// directly.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceExceptions.h"
#include "platform/engine/Engine.h"
#include "support/FuzzSupport.h"
#include "support/StoredValues.h"

namespace {

namespace fs = std::filesystem;
using Orvex::Persistence::LocalPersistenceService;

// The device-scope domain the user record lives in: the seed files were
// encrypted for it.
constexpr const char* DomainPath = "_/d";

fs::path dataFolder;
std::string saveFile;
Platform::Engine* engine = nullptr;

void RemoveDataFolder() {
    std::error_code ignored;
    fs::remove_all(dataFolder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    char folder[] = "/tmp/corva-fuzz-save-XXXXXX";
    if (::mkdtemp(folder) == nullptr) __builtin_trap();
    dataFolder = folder;
    std::atexit(&RemoveDataFolder);
    engine = new Platform::Engine();  // kept for the whole run
    engine->App().persistentDataPath = dataFolder.string();
    LocalPersistenceService::SetBasePath();
    saveFile = LocalPersistenceService::GetSaveFilePath(DomainPath);
    fs::create_directories(fs::path(saveFile).parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(saveFile, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) __builtin_trap();
    }
    try {
        if (auto table = LocalPersistenceService::ReadDomain(DomainPath))
            CorvaFuzz::DecodeStoredValues(*table);
    } catch (const Orvex::Persistence::FormatException&) {
    } catch (const Orvex::Persistence::CryptographicException&) {
    } catch (const Orvex::Persistence::MessagePackSerializationException&) {
    } catch (const Orvex::Persistence::InvalidDataException&) {
    }
    return 0;
}
