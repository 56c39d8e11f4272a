#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/environment/AddressedAssetsTypes.h"

namespace Platform::Assets {
class RuntimeProperties;
}

namespace Orvex::AddressedAssets {

// The layer's build settings, read from "zq_settings.json" in the asset
// system's runtime data folder (the player preference SettingsPathPreference,
// when set, names another file):
//   {"profileVariableProperties": ["Name", ...], "remoteInfix": "{GenerationVersion}/{ContentVersion}",
//    "catalogSerializedFormat": "JSON", "dataStorageEndpointOverride": ""}
class ZQAddressedAssetsRuntimeSettings {
public:
    static constexpr const char* FileName = "zq_settings.json";
    static constexpr const char* SettingsPathPreference = "zqaddr_runtime_settings_path_";
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    // Reads the file; throws std::runtime_error naming it when it is missing
    // or malformed.
    [[nodiscard]] static std::shared_ptr<ZQAddressedAssetsRuntimeSettings> Load(
        const std::filesystem::path& file, EnvironmentContext environment,
        RuntimePropertyProcessDelegate processor);

    std::vector<std::string> profileVariableProperties;
    std::string remoteInfix;
    std::string catalogSerializedFormat;
    std::string dataStorageEndpointOverride;  // a local content server; empty outside development
    EnvironmentContext environment;
    RuntimePropertyProcessDelegate propertyProcessorDelegate;

    [[nodiscard]] const std::string& GenerationVersion() const noexcept {
        return environment.RuntimeProfile.generationVersion;
    }
    [[nodiscard]] std::int32_t BundledContentVersion() const noexcept {
        return environment.RuntimeProfile.contentVersion;
    }
    // remoteInfix with {GenerationVersion}, {ContentVersion} (a negative version:
    // the build's) and any other {Name} (the runtime property) replaced, joined
    // to the environment's DataStorageEndpoint with "/".
    [[nodiscard]] std::string DynamicLoadPath(const EnvironmentContext& env, std::int32_t contentVersion,
                                              const Platform::Assets::RuntimeProperties& properties) const;
    [[nodiscard]] std::string GetRemoteCatalogPath(
        const EnvironmentContext& env, std::int32_t catalogVersion,
        const Platform::Assets::RuntimeProperties& properties) const;
    [[nodiscard]] std::string DefaultGenerationPath(const EnvironmentContext& env) const;
    void UpdateDynamicLoadPath(const EnvironmentContext& env, std::int32_t version,
                               Platform::Assets::RuntimeProperties& properties) const;
    void SetRuntimeProperties(const RuntimePropertyProcessDelegate& process,
                              Platform::Assets::RuntimeProperties& properties) const;
};

// Joins two address parts with exactly one "/".
[[nodiscard]] std::string JoinAddress(const std::string& left, const std::string& right);

}  // namespace Orvex::AddressedAssets
