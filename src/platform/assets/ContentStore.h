#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Platform::Assets {

// A folder of downloaded files keyed by any text (an address, a content hash).
// A file's name is the SHA-256 of its key in hexadecimal, so no key can name a
// path outside the folder. A manifest ("manifest.json": key, file name and
// size of every entry) lists what is stored; entries whose file went missing
// read as absent. Files are written whole (temporary file, then rename).
// Thread-safe.
class ContentStore {
public:
    static constexpr std::int32_t ManifestFormat =
        1;  // bump on an incompatible change; other formats start empty

    explicit ContentStore(std::filesystem::path folder);

    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return folder_; }
    [[nodiscard]] bool Contains(const std::string& key);
    // The stored bytes; none when absent, unreadable or larger than maxBytes.
    [[nodiscard]] std::optional<std::string> Read(const std::string& key, std::size_t maxBytes);
    // Stores `bytes` under `key`; false (logged) when the disk refused.
    bool Write(const std::string& key, const std::string& bytes);
    void Remove(const std::string& key);
    void Clear();
    [[nodiscard]] std::size_t Count();

    [[nodiscard]] static std::string FileNameFor(const std::string& key);

private:
    void EnsureLoaded();
    void SaveManifest();

    std::filesystem::path folder_;
    std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, std::int64_t> entries_;  // key -> size
};

}  // namespace Platform::Assets
