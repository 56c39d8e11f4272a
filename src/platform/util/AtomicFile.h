#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Whole-file writes that never leave a half-written file behind: the text
// goes to a temporary file in the same folder, is synced to the disk and then
// renamed over the target, so a reader (or the next run after a crash) finds
// either the old file or the new one. Writes to any path are serialised by
// one process-wide lock, so two writers of the same file never interleave.
// Any thread.
class AtomicFile {
public:
    AtomicFile() = delete;

    // Replaces `path` with `text`, creating its folder when missing. Returns
    // the failure's description, or nothing on success; on failure the old
    // file (if any) is untouched and the temporary file is removed.
    [[nodiscard]] static std::optional<std::string> Write(const std::filesystem::path& path,
                                                          std::string_view text);

    enum class ReadStatus { Read, Missing, TooLarge, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the whole file when status is Read
        std::string error;  // the failure's description for Unreadable
    };

    // Reads the whole of `path` when it holds at most `maxBytes` bytes. A
    // larger file is refused before its contents are read (TooLarge); a file
    // that grows past the cap while it is read is refused the same way.
    [[nodiscard]] static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace Platform
