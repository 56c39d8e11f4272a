#include "core/config/FolderFileReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

FolderFileReader::FolderFileReader(std::filesystem::path folder, std::uintmax_t maxFileBytes)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes) {}

FolderFileReader FolderFileReader::ForContent(const std::filesystem::path& contentRoot) {
    return FolderFileReader(contentRoot / ConfigurationsFolder);
}

std::filesystem::path FolderFileReader::PathOf(const std::string& fileName) const {
    const std::filesystem::path relative(fileName);
    bool inside = !fileName.empty() && relative.is_relative() && !relative.has_root_name();
    for (const auto& part : relative) {
        if (part == "..") inside = false;
    }
    if (!inside) {
        throw Platform::ArgumentException("The file name \"" + fileName +
                                          "\" is not a path inside the folder.");
    }
    return folder_ / relative;
}

std::optional<std::string> FolderFileReader::ReadFileAsText(const std::string& fileName) {
    const std::filesystem::path path = PathOf(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error("Cannot read the size of \"" + path.string() + "\": " + error.message());
    if (size > maxFileBytes_) {
        throw std::runtime_error("The file \"" + path.string() + "\" has " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(maxFileBytes_) + " allowed.");
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw std::runtime_error("Cannot open \"" + path.string() + "\".");
    std::string text(static_cast<std::size_t>(size), '\0');
    stream.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank meanwhile keeps what was there; one that grew is cut
    // at the size read above.
    text.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream.bad()) throw std::runtime_error("Cannot read \"" + path.string() + "\".");
    return text;
}

bool FolderFileReader::FileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(fileName), error);
}

Platform::Task<std::optional<std::string>> FolderFileReader::ReadFileAsTextAsync(
    const std::string& fileName) {
    try {
        return Platform::Task<std::optional<std::string>>::FromResult(ReadFileAsText(fileName));
    } catch (...) {
        return Platform::Task<std::optional<std::string>>::FromException(std::current_exception());
    }
}

bool FolderFileReader::CanLoadSynchronously(const std::string&) { return true; }

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

std::optional<std::vector<std::string>> FolderFileReader::ListFileNames() {
    // The listing stands in for a batch of single-file checks, so it must
    // cost less than they do: it is kept while the folder is unchanged (an
    // entry added, removed or renamed changes the folder's modification
    // time). A folder changed within a second of the listing may change again
    // within the same tick of the file system's clock unnoticed, so such a
    // listing is taken afresh each time.
    struct stat folder {};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (::stat(folder_.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return std::vector<std::string>{};
    std::lock_guard lock(kept_->mutex);
    std::optional<Listing>& kept = kept_->listing;
    if (kept && kept->device == folder.st_dev && kept->inode == folder.st_ino &&
        SameTime(kept->modified, folder.st_mtim) && SameTime(kept->changed, folder.st_ctim)) {
        return kept->names;
    }
    kept.reset();
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder_.c_str());
    if (directory == nullptr) return names;
    const int descriptor = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            regular = ::fstatat(descriptor, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (regular) names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    if (now.tv_sec - folder.st_mtim.tv_sec > 1) {
        kept = Listing{folder.st_dev, folder.st_ino, folder.st_mtim, folder.st_ctim, names};
    }
    return names;
}

}  // namespace Orvex::Configuration
