#pragma once

#include <optional>
#include <string>

#include "core/config/IFileReader.h"
#include "platform/assets/ResourceLocation.h"

namespace Orvex::Configuration {

// Reads configuration files as text assets of the addressed content: the
// file table_TierInfo.json is the asset with key BasePath() + "/" +
// "table_TierInfo.json". Every asset-system call runs on the main thread.
//
// - A read from the main thread never waits: it loads through the key's
//   main-thread location (the content's own address, provided at once by a
//   SyncBundledAssetProvider from the bundle already loaded), or yields no
//   text when that bundle is not at hand.
// - A read from another thread hands the load to the main thread's next
//   dispatch and fails after WorkerLoadTimeoutSeconds of real time with
//   "The operation has timed out. Loading addressed asset <key> timed out
//   after 5 seconds". The load is released in every case.
// The base path is shared by every reader: the last created reader's path
// counts for all of them.
class AddressedAssetReader final : public IFileReader {
public:
    static constexpr double WorkerLoadTimeoutSeconds = 5;

    // Sets the shared base path and registers a new SyncBundledAssetProvider
    // with the content layer's resource manager. Main thread.
    explicit AddressedAssetReader(std::string basePath);

    [[nodiscard]] static std::string BasePath();
    // The asset key of a file: base path and file name joined with "/" (none
    // added when the base path ends with one; an empty base path or an
    // absolute file name gives the file name alone).
    [[nodiscard]] static std::string KeyOf(const std::string& fileName);

    std::optional<std::string> ReadFileAsText(const std::string& fileName) override;
    bool FileExists(const std::string& fileName) override;
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) override;
    bool CanLoadSynchronously(const std::string& dataFileName) override;

    // The main-thread location of the file's key, or null. Main thread.
    [[nodiscard]] Platform::Assets::LocationPtr GetResourceLocationForMainThread(
        const std::string& fileName) const;
    [[nodiscard]] Platform::Assets::LocationPtr GetValidResourceLocationForMainThread(
        const std::string& fileName) const {
        return GetResourceLocationForMainThread(fileName);
    }
};

}  // namespace Orvex::Configuration
