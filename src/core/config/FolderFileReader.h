#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/config/IFileReader.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

// Reads configuration files from a folder on disk: the file name
// "table_TierInfo.json" is "<folder>/table_TierInfo.json". Bundled content
// keeps its table files in the folder ConfigurationsFolder of the content
// root (ForContent). Reads happen on the calling thread and complete before
// the call returns, so every file can be loaded synchronously. Stateless
// after construction but for the kept folder listing (under its own lock):
// any thread, any number of reads at once.
class FolderFileReader final : public IFileReader {
public:
    // The folder of the table files inside a content root.
    static constexpr const char* ConfigurationsFolder = "Configurations";
    // The largest file read, so that a broken or hostile file cannot make
    // the reader allocate without bound.
    static constexpr std::uintmax_t DefaultMaxFileBytes = 64u * 1024u * 1024u;

    explicit FolderFileReader(std::filesystem::path folder,
                              std::uintmax_t maxFileBytes = DefaultMaxFileBytes);

    // The reader of the table files of the content rooted at `contentRoot`.
    [[nodiscard]] static FolderFileReader ForContent(const std::filesystem::path& contentRoot);

    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return folder_; }

    // None when there is no regular file of that name. A file name must be a
    // relative path that stays inside the folder (no "..", not absolute):
    // otherwise Platform::ArgumentException. A file larger than the cap or
    // that cannot be read throws std::runtime_error.
    [[nodiscard]] std::optional<std::string> ReadFileAsText(const std::string& fileName) override;
    [[nodiscard]] bool FileExists(const std::string& fileName) override;
    // ReadFileAsText on the calling thread; its failure fails the task.
    [[nodiscard]] Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(
        const std::string& fileName) override;
    // Always true.
    [[nodiscard]] bool CanLoadSynchronously(const std::string& dataFileName) override;
    // The regular files directly inside the folder (symbolic links to one
    // included); empty when the folder is missing or cannot be listed. Costs
    // one query of the folder while it has not changed since the last listing.
    [[nodiscard]] std::optional<std::vector<std::string>> ListFileNames() override;

private:
    [[nodiscard]] std::filesystem::path PathOf(const std::string& fileName) const;

    struct Listing {
        dev_t device;
        ino_t inode;
        timespec modified;
        timespec changed;
        std::vector<std::string> names;
    };
    // Shared by copies of the reader (they read the same folder).
    struct KeptListing {
        std::mutex mutex;
        std::optional<Listing> listing;
    };

    std::filesystem::path folder_;
    std::uintmax_t maxFileBytes_;
    std::shared_ptr<KeptListing> kept_ = std::make_shared<KeptListing>();
};

}  // namespace Orvex::Configuration
