#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/config/IFileReader.h"

namespace Orvex::Configuration {

// Stands in for a reader while the loader tells its plug-ins about a batch of
// loaded tables, so that their FileExists checks (one companion file looked
// for per table) cost one folder listing for the whole batch instead of one
// file-system query each. Plain names are answered from the reader's listing,
// asked for at the first check; every name with a folder part, and every
// check when the reader cannot list, goes to the reader, as does everything
// else. Each batch asks for a listing of its own, so a file that appears is
// found the next time its table is processed. Any thread.
class ListedFileReader final : public IFileReader {
public:
    explicit ListedFileReader(std::shared_ptr<IFileReader> inner);

    std::optional<std::string> ReadFileAsText(const std::string& fileName) override;
    bool FileExists(const std::string& fileName) override;
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) override;
    bool CanLoadSynchronously(const std::string& dataFileName) override;
    std::optional<std::vector<std::string>> ListFileNames() override;

private:
    std::shared_ptr<IFileReader> inner_;
    std::mutex mutex_;
    bool listed_ = false;
    // Sorted; filled at the first check, none when the reader cannot list.
    std::optional<std::vector<std::string>> names_;
};

}  // namespace Orvex::Configuration
