#pragma once

#include <filesystem>
#include <memory>

#include "core/config/JsonConfigurationLoader.h"

namespace Corvalis::Configuration {

// Registers the sixty game tables with the configuration service's table
// registry, in schema-list order. Idempotent; call it before the first
// preload.
void RegisterGameTables();

// The game's bundled default content: a content root laid out as
//   <root>/Configurations/<table file>.json   one file per table (FolderFileReader)
//   <root>/DataAssets/<collection>.json        data-asset collections (DataAssetRegistry)
//   <root>/Resources/<name>.json               plain data assets (Platform::Resources)
// The programs load the repository's content folder unless told otherwise.
class GameContent {
public:
    static constexpr const char* DataAssetsFolder = "DataAssets";
    static constexpr const char* ResourcesFolder = "Resources";
    // When set and not empty, the content root in place of the default.
    static constexpr const char* RootVariable = "CORVA_CONTENT_ROOT";

    GameContent() = delete;

    // RootVariable's value, else the repository's content folder (fixed when
    // the program is built).
    [[nodiscard]] static std::filesystem::path DefaultRoot();
    // Registers the game tables, the data-asset kinds and the resource data
    // types. Idempotent; any thread.
    static void RegisterTypes();
    // Adds the root's data-asset collections and built-in resources. Process-wide.
    static void AddDataAssets(const std::filesystem::path& root);
    // Installs in ConfigurationService a JSON loader over the root's table
    // files, replacing any earlier loader, and returns it.
    static std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> InstallConfiguration(
        const std::filesystem::path& root);
};

}  // namespace Corvalis::Configuration
