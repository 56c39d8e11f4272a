// A table's A/B overlay file, applied as the configuration loader applies it:
// the A/B plug-in reads the overlay beside a fixture table's data file when
// the table is loaded, applies its segment entries and tests, and the
// input's tests and segments are then applied again as a session's
// assignments and a segment change would. The same overlay is applied to a
// table keyed by text, one keyed by a composite key and one with every
// column kind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "FixtureTables.h"
#include "accounts/abtest/ABTestConfigurationPlugin.h"
#include "core/config/ConfigurationService.h"
#include "core/config/JsonConfigurationLoader.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::Configuration;
using Orvex::ABTest::ABTestConfigurationPlugin;

// The fixture tables' rows; every overlay file holds the current input.
class OverlayReader final : public IFileReader {
public:
    std::optional<std::string> ReadFileAsText(const std::string& fileName) override {
        if (fileName.starts_with(ABTestConfigurationPlugin::OverlayFilePrefix)) return overlay;
        if (fileName == "table_FixtureOwners.json") {
            return R"([{"name": "ana", "level": 3}, {"name": "ben", "level": 5}])";
        }
        if (fileName == "table_FixturePairs.json") {
            return R"([{"group": "a", "rank": 1, "value": "a1"}, {"group": "b", "rank": 2, "value": "b2"}])";
        }
        if (fileName == "table_FixtureItems.json") {
            return R"([{"id": "sword", "count": 3, "weight": 2.5, "enabled": true, "bonus": 7, "label": "Sword",
                        "levels": [1, 2], "tag_id": 1, "owner_name": "ana"}])";
        }
        return std::nullopt;
    }
    bool FileExists(const std::string& fileName) override { return ReadFileAsText(fileName).has_value(); }
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) override {
        return Platform::Task<std::optional<std::string>>::FromResult(ReadFileAsText(fileName));
    }
    bool CanLoadSynchronously(const std::string&) override { return true; }

    std::string overlay;
};

std::shared_ptr<OverlayReader> reader;
std::shared_ptr<ABTestConfigurationPlugin> plugin;

template <class TTable>
void Load() {
    try {
        (void)ConfigurationService::Get<TTable>();
    } catch (const std::exception&) {
        // A malformed entry fails the table's processing with its error.
    }
}

void Reapply() {
    try {
        for (const auto& test : plugin->GetAllTests()) plugin->ReplaceValuesForTest(test->TestName(), "B");
        plugin->ReplaceValuesForSegment("A");
    } catch (const std::exception&) {
        // As above, for an entry that is malformed only when applied.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    ConfigFixtures::RegisterFixtureTables();
    reader = std::make_shared<OverlayReader>();
    ConfigurationService::Setup(std::make_shared<JsonConfigurationLoader>(reader));
    plugin = std::make_shared<ABTestConfigurationPlugin>(
        [](const std::string& testName) { return testName.size() % 2 == 0 ? std::string("Control") : "B"; },
        [] { return std::string("default"); });
    ConfigurationService::AddPlugin(plugin);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader->overlay.assign(CorvaFuzz::Text(data, size));
    ConfigurationService::ClearEntireCache();
    Load<ConfigFixtures::OwnerTable>();
    Load<ConfigFixtures::PairTable>();
    Load<ConfigFixtures::ItemTable>();
    Reapply();
    return 0;
}
