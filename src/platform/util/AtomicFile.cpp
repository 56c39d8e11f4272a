/*
 * Replaces and reads whole files, reporting failures through the return values. Write holds one
 * lock while it makes the folder, fills and syncs a temporary file, renames it over the target and
 * syncs the folder; a failure along the way skips the rename. Read takes no lock and relies on the
 * rename to find one whole version. It checks the size first and again while its buffer grows.
 */
#include "platform/util/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

namespace Platform {

namespace {

// Built on the first call, which C++ makes thread-safe, so a write during static initialisation
// also finds a ready lock.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes all of `text` to `fd` and syncs it; the failure's text otherwise.
std::optional<std::string> WriteAndSync(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if it takes 4096 of 10000, the next round sends
        // the other 5904.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return ErrnoText("write failed");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fsync(fd) != 0) return ErrnoText("fsync failed");
    return std::nullopt;
}

// Syncs the folder so that the rename itself survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

}  // namespace

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    std::lock_guard lock(WriteMutex());
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();

    // The same folder keeps both names on one file system, which rename needs. mkstemp overwrites
    // the six X characters in place, so this string then holds the real name.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return ErrnoText("cannot create a temporary file in " + folder.string());
    std::optional<std::string> failure = WriteAndSync(fd, text);
    // Closes after a failed write too, but the earlier failure's text is kept.
    if (::close(fd) != 0 && !failure) failure = ErrnoText("close failed");
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = ErrnoText("cannot replace " + path.string());
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The new file is already in place, so a failed folder sync is not reported.
    SyncFolder(folder);
    return std::nullopt;
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.status = ReadStatus::Unreadable;
        result.error = "not a regular file";
        return result;
    }
    // A failed size query does not end the read, since the loop below applies the cap as well.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = ReadStatus::Unreadable;
        result.error = "cannot open the file";
        return result;
    }
    // One byte past the cap tells a file that grew meanwhile.
    std::string text(maxBytes + 1 > 65536 ? 65536 : maxBytes + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        // The buffer is full. With maxBytes 100000 it grows from 65536 to 100001 bytes, and
        // filling the last one shows that the file is too large.
        if (used == text.size()) {
            if (text.size() > maxBytes) {
                result.status = ReadStatus::TooLarge;
                return result;
            }
            text.resize(std::min(text.size() * 2, maxBytes + 1));
        }
        in.read(text.data() + used, static_cast<std::streamsize>(text.size() - used));
        used += static_cast<std::size_t>(in.gcount());
        if (!in) break;
    }
    // Reaching the end of the file also stops the loop, so bad() singles out a real read error.
    if (in.bad()) {
        result.status = ReadStatus::Unreadable;
        result.error = "read failed";
        return result;
    }
    if (used > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    text.resize(used);
    result.status = ReadStatus::Read;
    result.text = std::move(text);
    return result;
}

}  // namespace Platform
