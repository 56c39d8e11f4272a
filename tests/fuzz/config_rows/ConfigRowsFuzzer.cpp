// A configuration table's data file, loaded as the configuration loader loads
// every table: read through the file reader, parsed by the JSON data parser
// (rows converted column by column, keys checked), then post-processed. The
// same bytes are loaded as each of four fixture tables: one with every column
// kind and two foreign keys, one keyed by an integer, one by text and one by a
// composite key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "FixtureTables.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/JsonConfigurationLoader.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::Configuration;

// Every file it is asked for holds the current input.
class InputReader final : public IFileReader {
public:
    std::optional<std::string> ReadFileAsText(const std::string&) override { return text; }
    bool FileExists(const std::string&) override { return true; }
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string&) override {
        return Platform::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(text));
    }
    bool CanLoadSynchronously(const std::string&) override { return true; }

    std::string text;
};

std::shared_ptr<InputReader> reader;
std::shared_ptr<JsonConfigurationLoader> loader;

template <class TTable>
void Load() {
    // No main-thread dispatcher is installed, so the load runs to its end on
    // this thread.
    Platform::Task<std::shared_ptr<TTable>> load = loader->LoadTableAsync<TTable>();
    if (!load.IsCompleted()) __builtin_trap();
    try {
        (void)load.GetResult();
    } catch (const TableLoadingException&) {
        // The loader reports every failure of a load as this.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    ConfigFixtures::RegisterFixtureTables();
    reader = std::make_shared<InputReader>();
    loader = std::make_shared<JsonConfigurationLoader>(reader);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader->text.assign(CorvaFuzz::Text(data, size));
    Load<ConfigFixtures::ItemTable>();
    Load<ConfigFixtures::TagTable>();
    Load<ConfigFixtures::OwnerTable>();
    Load<ConfigFixtures::PairTable>();
    return 0;
}
