/*
 * Answers existence checks for plain file names from one sorted listing, taken from the wrapped
 * reader at the first such check, and forwards the other calls unchanged. mutex_ guards listed_
 * and names_, which keep that result for as long as this object lives.
 */
#include "core/config/ListedFileReader.h"

#include <algorithm>
#include <utility>

#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

namespace {

// A name the listing can answer: a plain file name, no folder part. Anything
// else (including names the reader refuses) is the reader's to judge.
bool PlainName(const std::string& fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of("/\\") == std::string::npos;
}

}  // namespace

ListedFileReader::ListedFileReader(std::shared_ptr<IFileReader> inner) : inner_(std::move(inner)) {
    if (inner_ == nullptr) throw Platform::ArgumentNullException("inner");
}

std::optional<std::string> ListedFileReader::ReadFileAsText(const std::string& fileName) {
    return inner_->ReadFileAsText(fileName);
}

bool ListedFileReader::FileExists(const std::string& fileName) {
    if (!PlainName(fileName)) return inner_->FileExists(fileName);
    {
        std::lock_guard lock(mutex_);
        if (!listed_) {
            // Set before the call, so the listing is asked for once even when it gives none or
            // throws; names_ then stays empty and later checks go to the reader.
            listed_ = true;
            names_ = inner_->ListFileNames();
            // The binary_search below needs this order.
            if (names_) std::sort(names_->begin(), names_->end());
        }
        if (names_) return std::binary_search(names_->begin(), names_->end(), fileName);
    }
    return inner_->FileExists(fileName);
}

Platform::Task<std::optional<std::string>> ListedFileReader::ReadFileAsTextAsync(
    const std::string& fileName) {
    return inner_->ReadFileAsTextAsync(fileName);
}

bool ListedFileReader::CanLoadSynchronously(const std::string& dataFileName) {
    return inner_->CanLoadSynchronously(dataFileName);
}

std::optional<std::vector<std::string>> ListedFileReader::ListFileNames() { return inner_->ListFileNames(); }

}  // namespace Orvex::Configuration
