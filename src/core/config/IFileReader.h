#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

// Reads the data files of configuration tables. File names are relative to
// the reader ("table_TierInfo.json"). Called from the table loaders' worker
// threads and from the main thread.
class IFileReader {
public:
    virtual ~IFileReader() = default;

    // The file's text, waited for by the caller; none when the file is not there.
    virtual std::optional<std::string> ReadFileAsText(const std::string& fileName) = 0;
    virtual bool FileExists(const std::string& fileName) = 0;
    // The file's text; none when the file is not there. A failed read fails the task.
    virtual Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) = 0;
    // Whether the data file (a table's file name plus ".json") can be read on
    // the main thread without waiting. For a table type, see
    // CanLoadSynchronously<T>(reader) in FileReaderExtensions.h.
    virtual bool CanLoadSynchronously(const std::string& dataFileName) = 0;
    // The names of the regular files directly inside the reader's folder,
    // when the reader can list them in one go (a folder on disk); none when
    // it cannot, and each FileExists has to ask. A loader notifying plug-ins
    // of many tables answers their existence checks from one listing.
    virtual std::optional<std::vector<std::string>> ListFileNames() { return std::nullopt; }
};

}  // namespace Orvex::Configuration
