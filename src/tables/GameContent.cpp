/*
 * Connects the game's tables and content folders to the configuration service, the data-asset
 * registry and the resource system. It keeps no state of its own: what it registers or installs is
 * held by those services. Type registration, data-asset folders and the table loader are separate
 * steps, and the last two take the content root as an argument, for which DefaultRoot gives the
 * usual value.
 */
#include "tables/GameContent.h"

#include <cstdlib>

#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "core/config/TableRuntimeInfo.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Resources.h"
#include "tables/DataAssets.h"
#include "tables/GameTables.h"

namespace Corvalis::Configuration {

void RegisterGameTables() {
// The pass includes the schema list in a fixed order: no include sorting.
// clang-format off
#define CORVA_TABLE(TableName, RowName, KeyKind, keyColumn) \
    ::Orvex::Configuration::ConfigurationUtils::RegisterTable<TableName>();
// Both key shapes register alike, since the table class itself carries its key type. The macros
// below expand to nothing, which reduces the schema list to one RegisterTable call per table.
#define CORVA_TABLE2(TableName, RowName, Key1Kind, key1Column, Key2Kind, key2Column) \
    ::Orvex::Configuration::ConfigurationUtils::RegisterTable<TableName>();
#define CORVA_FIXED_ROW(TableName, Reader, KeyKind, key)
#define CORVA_COLUMN(Type, column, Property)
#define CORVA_MUTABLE_COLUMN(Type, column, Property)
#define CORVA_OPTIONAL_COLUMN(Type, column, Property)
#define CORVA_REFERENCE(column, Property, Target, field)
#define CORVA_END()
#include "tables/GameTableSchemas.inc"
#include "tables/EndSchemaPass.inc"
    // clang-format on
}

std::filesystem::path GameContent::DefaultRoot() {
    // The returned path holds its own copy of the text, so a later change to the environment does
    // not affect it.
    if (const char* root = std::getenv(RootVariable); root != nullptr && *root != '\0') return root;
    return CORVA_DEFAULT_CONTENT_ROOT;
}

void GameContent::RegisterTypes() {
    RegisterGameTables();
    RegisterDataAssetTypes();
}

void GameContent::AddDataAssets(const std::filesystem::path& root) {
    Platform::Assets::DataAssetRegistry::AddDataFolder(root / DataAssetsFolder);
    Platform::Resources::AddDataFolder(root / ResourcesFolder);
}

std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> GameContent::InstallConfiguration(
    const std::filesystem::path& root) {
    auto reader = std::make_shared<Orvex::Configuration::FolderFileReader>(
        Orvex::Configuration::FolderFileReader::ForContent(root));
    // The reader is handed over to the loader, while the loader is passed on as an lvalue so that
    // it can still be returned.
    auto loader = std::make_shared<Orvex::Configuration::JsonConfigurationLoader>(std::move(reader));
    Orvex::Configuration::ConfigurationService::Setup(loader);
    return loader;
}

}  // namespace Corvalis::Configuration
