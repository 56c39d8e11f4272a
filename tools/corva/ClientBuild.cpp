/*
 * Writes a complete build into `folder` and then points the resources and the content layer at it.
 * The pieces name one another: the runtime data names the catalog, the catalog names the bundle
 * and the text files, and the router names the environment settings. Registration comes last, so a
 * file that cannot be read or written throws before anything process-wide has changed.
 */
#include "ClientBuild.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "commerce/promo/BundledCampaigns.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/environment/TextAssetProvider.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Providers.h"
#include "platform/engine/Resources.h"
#include "tables/DataAssets.h"

namespace Corvalis::Client {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* ConfigsBundleKey = "configs_bundle";
// Each name serves as the display name, as part of the settings resource's name and as the file
// name looked up under the content's "Environments" folder.
constexpr const char* Environments[] = {"Development", "Testing", "Staging", "Production"};

// Replaces the file whole, making its folders first. The stream is tested after close, so that a
// failure of the last flush throws as well.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The text is not copied into the build: the entry holds the file's absolute path, which does not
// depend on the working directory, so the file has to stay in place while the client runs.
json TextEntry(std::vector<std::string> keys, const fs::path& file) {
    return json{{"keys", std::move(keys)},
                {"internalId", fs::absolute(file).string()},
                {"provider", Orvex::AddressedAssets::TextAssetProvider::Id},
                {"type", "TextAsset"}};
}

}  // namespace

void InstallClientBuild(const fs::path& folder, const fs::path& contentRoot,
                        const BuildEndpoints& endpoints) {
    const fs::path build = folder / "BuildContent";
    const fs::path resources = folder / "Resources";
    // Clears what an earlier start left, so no old file mixes with the new ones. `contentRoot` is
    // read after this and must not lie inside `folder`.
    fs::remove_all(folder);

    // The configuration tables in one bundle, as a build ships them: the
    // tables read on the main thread come from the loaded bundle at once.
    json locations = json::array();
    // Has to stay the first location: the table entries below name it by its index 0 in their
    // dependencies. Its path must match the one the bundle is written to further down.
    locations.push_back(json{{"keys", {ConfigsBundleKey}},
                             {"internalId", "{RuntimePath}/Linux/configs.bundle"},
                             {"provider", Platform::Assets::AssetBundleProvider::Id},
                             {"type", "AssetBundle"}});
    json assets = json::object();
    // The directory's order is unspecified, so the tables' own positions in the catalog may differ
    // between machines; nothing here relies on them.
    for (const auto& entry : fs::directory_iterator(contentRoot / "Configurations")) {
        if (entry.path().extension() != ".json") continue;
        // A file "shop.json" gets the key "Configurations/shop.json". The same string is the
        // asset's name in the bundle and the entry's internalId, and the two must agree for the
        // table to be found.
        const std::string key = "Configurations/" + entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the input stream, not `text`: a file that cannot be opened throws, while an empty
        // one only marks `text` as failed and goes in as an empty string.
        if (!in) throw std::runtime_error("cannot read " + entry.path().string());
        // Kept as one string and not parsed here, but it must be valid UTF-8, or dump() throws
        // when the bundle is written.
        assets[key] = text.str();
        locations.push_back(json{{"keys", {key, "config"}},
                                 {"internalId", key},
                                 {"provider", Platform::Assets::BundledAssetProvider::Id},
                                 {"type", "TextAsset"},
                                 {"dependencies", {0}}});
    }
    Write(build / "Linux" / "configs.bundle", json{{"format", 1}, {"assets", assets}}.dump());
    for (const auto& entry : fs::directory_iterator(contentRoot / "Localization")) {
        if (entry.path().extension() != ".json") continue;
        // The key is the file name without its extension: "en_text.json" is found as "en_text".
        locations.push_back(TextEntry({entry.path().stem().string()}, entry.path()));
    }
    // The bundled promotion campaigns, read from their files as delivered content.
    for (const Corvalis::Promo::BundledCampaigns::Asset& asset :
         Corvalis::Promo::BundledCampaigns::Assets(contentRoot))
        locations.push_back(TextEntry(asset.keys, asset.file));
    Write(build / "catalog.json",
          json{{"format", 1}, {"locatorId", "build"}, {"locations", locations}}.dump());
    Write(
        build / Platform::Assets::AssetSystem::RuntimeDataFileName,
        json{{"catalogLocations", json::array({json{{"keys", {Platform::Assets::AssetSystem::MainCatalogKey}},
                                                    {"internalId", "{RuntimePath}/catalog.json"}}})}}
            .dump());
    Write(build / "zq_settings.json", json{{"profileVariableProperties", json::array()},
                                           {"remoteInfix", "{GenerationVersion}/{ContentVersion}"},
                                           {"catalogSerializedFormat", "JSON"},
                                           {"dataStorageEndpointOverride", ""}}
                                          .dump());

    // No remote content: the storage address is never asked while the
    // client runs on its bundled content.
    json names = json::array();
    for (const char* name : Environments) {
        // "Staging" becomes "CorvaStagingSettings", used both as the file's name and in the list
        // the router gets.
        const std::string resource = std::string("Corva") + name + "Settings";
        json data{{"displayName", name},
                  {"dataStorageEndPoint", "http://127.0.0.1:9/content"},
                  {"networkSettings", {{"vorlinkEndpoint", endpoints.Vorlink}}},
                  {"contentProfile",
                   {{"identifier", "corva"},
                    {"generationVersion", "g1"},
                    {"contentVersion", BundledContentVersion}}}};
        // The ad services' ids of the environment, as the content ships them.
        if (std::ifstream ids(contentRoot / "Environments" / (std::string(name) + ".json")); ids) {
            // Parsed without exceptions: malformed text gives a discarded value, which is no
            // object, so the environment keeps just the values above. update() replaces top-level
            // keys whole and does not merge nested objects.
            const json bundled = json::parse(ids, nullptr, false);
            if (bundled.is_object()) data.update(bundled);
        }
        // Set after the bundled values, so that a given address wins over the bundled one; an
        // empty one leaves it as it is.
        if (!endpoints.AnalyticsIntake.empty()) data["ostrelIntakeEndpoint"] = endpoints.AnalyticsIntake;
        if (!endpoints.Attribution.empty()) data["attributionEndpoint"] = endpoints.Attribution;
        json settings{{"type", Configuration::CorvaEnvironmentSettings::DataTypeName}, {"data", data}};
        Write(resources / (resource + ".json"), settings.dump());
        names.push_back(resource);
    }
    Write(resources / "BuildEnvironmentRouter.json",
          json{{"type", Orvex::Core::BuildEnvironmentRouter::DataTypeName},
               {"data", {{"buildEnvironment", "Production"}, {"settings", names}}}}
              .dump());

    Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
    Platform::Resources::AddDataFolder(resources.string());
    Orvex::AddressedAssets::ZQAddressedAssets::Configure(
        Orvex::AddressedAssets::AddressedAssetsConfiguration{build, nullptr});
}

}  // namespace Corvalis::Client
