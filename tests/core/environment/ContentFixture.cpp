/*
 * Sets up a small content system for tests: a local build folder with settings, a catalog and one
 * bundle, and a server that can offer newer versions of the same content. The constructor
 * configures the asset system and writes the build files. A test may then serve a version, calls
 * Initialize, and reads assets with LoadText. The catalog and bundle builders produce the JSON for
 * both sides, so local and served content share one format. Teardown detaches the asset system
 * before the HTTP object is destroyed.
 */
#include "ContentFixture.h"

#include "platform/assets/Providers.h"

namespace CorvaTest {

using namespace Orvex::AddressedAssets;
using namespace Platform::Assets;

namespace {
// Creates the parent folders, then replaces any earlier file. The stream closes on return, so a
// reader opened afterwards sees the whole text. Binary mode keeps the bytes as given.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
}  // namespace

// Builds a catalog from entries in order. The order matters because dependencies are written as
// given, as numbers that point to positions in the list: {0} means the first entry.
std::string CatalogJson(const std::vector<CatalogEntry>& entries, const std::string& locatorId) {
    nlohmann::json locations = nlohmann::json::array();
    for (const auto& e : entries) {
        nlohmann::json item{
            {"keys", e.keys}, {"internalId", e.internalId}, {"provider", e.provider}, {"type", e.type}};
        // Optional fields are left out when they hold their default, so an entry with size 0
        // carries no size at all rather than a size of zero.
        if (!e.dependencies.empty()) item["dependencies"] = e.dependencies;
        if (e.size != 0) item["size"] = e.size;
        if (e.raw) item["raw"] = true;
        if (!e.hash.empty()) item["hash"] = e.hash;
        if (!e.decryptionKey.empty()) item["decryptionKey"] = e.decryptionKey;
        locations.push_back(item);
    }
    return nlohmann::json{{"format", 1}, {"locatorId", locatorId}, {"locations", locations}}.dump();
}

std::string BundleJson(const std::vector<std::pair<std::string, std::string>>& assets) {
    nlohmann::json map = nlohmann::json::object();
    // Names are object keys, so a repeated name keeps only the last text.
    for (const auto& [name, text] : assets) map[name] = text;
    return nlohmann::json{{"format", 1}, {"assets", map}}.dump();
}

ContentTest::ContentTest() {
    Platform::Application::SetVersion("1.2.0");
    ZQAddressedAssets::Configure(AddressedAssetsConfiguration{build.Path(), http.get()});
    WriteFile(
        build.Path() / "settings.json",
        R"({"catalogLocations":[{"keys":["AddressablesMainContentCatalog"],"internalId":"{RuntimePath}/catalog.json"}]})");
    // Writes the runtime settings with the default endpoint override. A test can call this again
    // with its own; the file is replaced as a whole.
    WriteRuntimeSettings();
    WriteFile(build.Path() / "Linux" / "configs.bundle",
              BundleJson({{"Configurations/table_TierInfo.json", BuildTierText}}));
    // The bundle comes first, so the asset's {0} points to it. The asset is found under two keys:
    // its full path and "config".
    WriteFile(build.Path() / "catalog.json", CatalogJson({{{"configs_bundle"},
                                                           "{RuntimePath}/Linux/configs.bundle",
                                                           AssetBundleProvider::Id,
                                                           "AssetBundle"},
                                                          {{"Configurations/table_TierInfo.json", "config"},
                                                           "Configurations/table_TierInfo.json",
                                                           BundledAssetProvider::Id,
                                                           "TextAsset",
                                                           {0}}},
                                                         "build"));
}

// The server stops before the asset system is reconfigured.
void ContentTest::TearDown() {
    server.Stop();
    CoreTest::TearDown();
    // Settles the transfers still running (a download a failed one left
    // behind) while this test's folders exist, so none reaches the next test.
    ZQAddressedAssets::Configure(AddressedAssetsConfiguration{});
    // Released last: the configuration made in the constructor holds this object as a raw pointer,
    // and the empty configuration above replaces it first.
    http.reset();
}

// Points to the test server and names the version of the local build, so a test starts from that
// content.
EnvironmentContext ContentTest::Context() const {
    return EnvironmentContext(server.BaseUrl(), "Production", RuntimeProfile{"corva", "g3", BuildVersion});
}

void ContentTest::WriteRuntimeSettings(const std::string& endpointOverride) {
    nlohmann::json settings{{"profileVariableProperties", nlohmann::json::array()},
                            {"remoteInfix", "{GenerationVersion}/{ContentVersion}"},
                            {"catalogSerializedFormat", "JSON"},
                            {"dataStorageEndpointOverride", endpointOverride}};
    WriteFile(build.Path() / "zq_settings.json", settings.dump());
}

// The version appears in the path, the file name and the locator: 13 gives catalog_13.json with
// the locator "v13".
void ContentTest::ServeCatalog(std::int32_t version, const std::vector<CatalogEntry>& entries) {
    server.SetFile(RemotePath(version, "catalog_" + std::to_string(version) + ".json"),
                   CatalogJson(entries, "v" + std::to_string(version)));
}

// Serves a bundle and a catalog that describes it. The catalog's size is the byte length of the
// very string being served, so the two agree whatever tierText holds.
void ContentTest::ServeTierVersion(std::int32_t version, const std::string& tierText) {
    std::string bundle = BundleJson({{"Configurations/table_TierInfo.json", tierText}});
    server.SetFile(RemotePath(version, "configs.bundle"), bundle);
    ServeCatalog(version, {{{"configs_bundle"},
                            "{DynamicLoadPath}/Linux/configs.bundle",
                            AssetBundleProvider::Id,
                            "AssetBundle",
                            {},
                            static_cast<std::int64_t>(bundle.size())},
                           {{"Configurations/table_TierInfo.json", "config"},
                            "Configurations/table_TierInfo.json",
                            BundledAssetProvider::Id,
                            "TextAsset",
                            {0}}});
}

// Waits for initialization to finish before taking its result. The listener is attached to the
// settings beforehand, so it is in place when the operation starts.
std::int32_t ContentTest::Initialize() {
    InitializationSettings settings;
    settings.SetEventListener(listener);
    auto init = ZQAddressedAssets::InitializeAsync(Context(), settings);
    Await(init);
    return init.GetResult();
}

// Loads one text asset and reports failure as text instead of throwing, so a test can compare
// either outcome with a string.
std::string ContentTest::LoadText(const std::string& key) {
    auto load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(key);
    auto done = load.WhenDone();
    Await(done);
    std::string text = "<failed>";
    // A success without an asset is not accepted. It falls through, and with no exception to
    // describe the result stays "<failed>".
    if (load.Status() == AsyncOperationStatus::Succeeded && load.Result()) {
        text = load.Result()->Text();
    } else if (load.OperationException()) {
        text = "<failed: " + Platform::Log::DescribeException(load.OperationException()) + ">";
    }
    // Released on success and failure alike. The text was copied into a local string first, so it
    // does not depend on the asset staying loaded.
    ZQAddressedAssets::Release(load);
    return text;
}

}  // namespace CorvaTest
