// The save-file side of LocalPersistenceService: paths, encoding and
// encryption, writing with a backup, reading back and listing.
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceExceptions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Persistence {

namespace fs = std::filesystem;

namespace {

// These sizes belong to AES-128 in CBC mode, the cipher that Encrypt and Decrypt both name, so
// they change only together with that cipher.
constexpr std::size_t KeyBytes = 16;
constexpr std::size_t IvBytes = 16;
constexpr std::size_t BlockBytes = 16;

// An empty path means that SetBasePath has not run yet or that the teardown hook has cleared it.
// ValidBasePath turns that state into an exception. The path is read and written only with the
// mutex held.
struct BasePathStore {
    std::mutex mutex;
    std::string path;
};

// The store is built on the first call, so a hook can use it whatever the order in which static
// objects are set up.
BasePathStore& BasePathState() {
    static BasePathStore store;
    return store;
}

// Reads errno itself, so call it straight after the failing call, before another library call can
// overwrite the code.
std::system_error SystemError(const std::string& what, const std::string& path) {
    return std::system_error(errno, std::generic_category(), what + " \"" + path + "\"");
}

// Key and IV, wiped when dropped.
struct DerivedKey {
    // One derivation fills both parts: the first 16 bytes are the key, the next 16 the IV. The IV
    // therefore never has to be stored; the same password and salt give it back.
    std::array<unsigned char, KeyBytes + IvBytes> bytes{};
    // `salt` must point to at least SaltBytes readable bytes. The hash, the iteration count and
    // the output length are all part of the file format: change one and existing save files no
    // longer decrypt.
    DerivedKey(const std::string& password, const std::uint8_t* salt) {
        if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                              static_cast<int>(LocalPersistenceService::SaltBytes),
                              LocalPersistenceService::Pbkdf2Iterations, EVP_sha1(),
                              static_cast<int>(bytes.size()), bytes.data()) != 1) {
            throw CryptographicException("The key derivation failed.");
        }
    }
    // A plain memset on memory about to die may be dropped by the optimizer; OPENSSL_cleanse is
    // not. Copying is disabled below so that no second copy of the key needs wiping.
    ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
    [[nodiscard]] const unsigned char* Key() const noexcept { return bytes.data(); }
    [[nodiscard]] const unsigned char* Iv() const noexcept { return bytes.data() + KeyBytes; }
};

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewCipherContext() {
    // Owned from the start, so the context is freed on each path out of Encrypt and Decrypt, the
    // throwing ones included.
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptographicException("The cipher could not be created.");
    return context;
}

void CheckPassword(const std::string& pass) {
    if (pass.empty()) throw Platform::ArgumentNullException("pass");
}

// A file descriptor closed when dropped.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        // Reached with an open descriptor mainly when an exception unwinds. A destructor has no
        // way to report the result, so a successful write ends with Close instead.
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int Get() const noexcept { return fd_; }
    // Closes now, reporting a failure (a write that failed late shows here).
    void Close(const std::string& path) {
        // The member is given up before closing, so the destructor does not close the same number
        // again when this throws. By then the system may have handed that number to another file.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw SystemError("Failed to close", path);
    }

private:
    int fd_;
};

FileDescriptor CreateFile(const std::string& path) {
    // An existing file is emptied at once, so its content must already be saved elsewhere;
    // WriteDomain sees to that with the backup. The mode 0600 applies only when the file is newly
    // created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw SystemError("Failed to create", path);
    return FileDescriptor(fd);
}

// Writes the header and the body, in one call when the file system takes it whole.
void WriteAll(const FileDescriptor& file, std::span<const std::uint8_t> header,
              std::span<const std::uint8_t> body, const std::string& path) {
    // `done` counts across header and body together. With a 6-byte header and a 100-byte body, a
    // first call that writes 50 bytes leaves done at 50; the next round starts at body offset 44
    // with 56 bytes to go.
    std::size_t done = 0;
    const std::size_t total = header.size() + body.size();
    while (done < total) {
        iovec parts[2];
        int count = 0;
        if (done < header.size()) {
            // iovec has no const form, hence the casts; writev only reads from these buffers.
            parts[count++] = {const_cast<std::uint8_t*>(header.data() + done), header.size() - done};
            parts[count++] = {const_cast<std::uint8_t*>(body.data()), body.size()};
        } else {
            const std::size_t offset = done - header.size();
            parts[count++] = {const_cast<std::uint8_t*>(body.data() + offset), body.size() - offset};
        }
        const ssize_t written = ::writev(file.Get(), parts, count);
        if (written < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            throw SystemError("Failed to write", path);
        }
        done += static_cast<std::size_t>(written);
    }
}

// Creates `folder` and every missing parent, each 0700.
void CreateFolders(const fs::path& folder) {
    // The recursion ends at the first parent that exists, or at an empty path, which is the parent
    // of a relative path's first part. Parents are made first because mkdir creates only one
    // level.
    if (folder.empty() || fs::is_directory(folder)) return;
    CreateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0) {
        // Another thread or process may have created the folder since the check above. That counts
        // as success, but a plain file of the same name does not.
        if (errno == EEXIST && fs::is_directory(folder)) return;
        throw SystemError("Failed to create the folder", folder.string());
    }
}

// For messages only: the bytes 0x5A, 0x01 become "5A-01", and no bytes give an empty string.
std::string HexPairs(const ValueBytes& bytes) {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += '-';
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

// Strings and binaries point into the plaintext instead of being copied.
bool ReferencePlaintext(msgpack::type::object_type, std::size_t, void*) { return true; }

// Extra text per domain path, held in memory only, which ReadDomainOrSetAside adds to its warning.
struct DamageNotes {
    std::mutex mutex;
    std::map<std::string, std::string> notes;
};

DamageNotes& DamageNoteState() {
    static DamageNotes state;
    return state;
}

// Returns a copy, so the text stays valid after the lock is released. An empty result means there
// is no note, since SetDamageNote never stores an empty one.
std::string DamageNote(const std::string& domainPath) {
    auto& state = DamageNoteState();
    std::lock_guard lock(state.mutex);
    auto it = state.notes.find(domainPath);
    return it == state.notes.end() ? std::string() : it->second;
}

// Runs as the teardown hook. Afterwards each path lookup throws until SetBasePath runs again.
void ClearBasePath() {
    auto& state = BasePathState();
    std::lock_guard lock(state.mutex);
    state.path.clear();
}

}  // namespace

// ---- paths ------------------------------------------------------------------

void LocalPersistenceService::SetBasePath() {
    // The static initializer runs once, so the teardown hook is registered once even though
    // SetBasePath may run on every load.
    static const bool clearedAtTeardown = [] {
        Platform::Engine::RegisterTeardownHook(&ClearBasePath);
        return true;
    }();
    (void)clearedAtTeardown;
    // Normalizing can leave a trailing slash. It is removed so that "/data/app/" and "/data/app"
    // give the same base path.
    std::string folder =
        fs::absolute(Platform::Application::PersistentDataPath()).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    auto& state = BasePathState();
    std::lock_guard lock(state.mutex);
    // The closing slash is a rule others depend on: the file paths append the domain path
    // directly, GetDamagedFilePath cuts the root folder and its slash off the end, and
    // ReadScopesDomainsNames cuts domains at this length.
    state.path = folder + "/" + RootFolderName + "/";
}

// Only registers; the path is set when the engine runs the hook. Repeated calls register it once.
void LocalPersistenceService::RegisterLoadHook() {
    static const bool registered = [] {
        Platform::Engine::RegisterLoadHook(&LocalPersistenceService::SetBasePath);
        return true;
    }();
    (void)registered;
}

// Returns a copy taken under the lock, because a teardown on another thread may clear the stored
// string at any moment.
std::string LocalPersistenceService::BasePath() {
    auto& state = BasePathState();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void LocalPersistenceService::AssertValidBasePath() { (void)ValidBasePath(); }

std::string LocalPersistenceService::ValidBasePath() {
    // The copy that is checked is the copy that is returned, so a teardown in between cannot turn
    // a valid answer into an empty one.
    std::string base = BasePath();
    if (!base.empty()) return base;
    std::string message = NotInitializedMessage;
    // The engine is looked up first so that the application is asked about the editor only when
    // there is an engine.
    if (Platform::Engine::TryCurrent() != nullptr && Platform::Application::IsEditor()) {
        message += EditorNotInitializedHint;
    }
    throw Platform::InvalidOperationException(message);
}

// Slashes in `domainPath` become sub-folders. The save file and its backup differ only in their
// suffix, so they share a folder and WriteDomain can swap them with a plain rename.
std::string LocalPersistenceService::GetSaveFilePath(const std::string& domainPath) {
    return ValidBasePath() + domainPath + SaveFileSuffix;
}

std::string LocalPersistenceService::GetBackupFilePath(const std::string& domainPath) {
    return ValidBasePath() + domainPath + BackupFileSuffix;
}

// ---- encoding and encryption --------------------------------------------------

std::optional<ValueBytes> LocalPersistenceService::SerializeDomain(const DomainTable* table,
                                                                   const std::string& password) {
    // Nullopt tells WriteDomain to delete the domain's files. Without a table or entries nothing
    // is encrypted, so the password is not checked either.
    if (table == nullptr || table->empty()) return std::nullopt;
    if (table->size() > MaxDomainEntries) {
        throw InvalidDataException("The domain has more entries than a save file may hold.");
    }
    // An upper bound, so the buffer need not grow: MessagePack uses at most 5 bytes for the map
    // header and 5 each for a string and a binary header. One entry with a 3-byte key and a 4-byte
    // value is estimated at 5 + 3 + 4 + 10 = 22 bytes and takes 11.
    std::size_t estimate = 5;
    for (const auto& [key, value] : *table) estimate += key.size() + value.size() + 10;
    msgpack::sbuffer buffer(estimate);
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // The count comes first in MessagePack, so exactly this many key and value pairs must follow.
    packer.pack_map(static_cast<std::uint32_t>(table->size()));
    for (const auto& [key, value] : *table) {
        packer.pack_str(static_cast<std::uint32_t>(key.size()));
        packer.pack_str_body(key.data(), static_cast<std::uint32_t>(key.size()));
        packer.pack_bin(static_cast<std::uint32_t>(value.size()));
        packer.pack_bin_body(reinterpret_cast<const char*>(value.data()),
                             static_cast<std::uint32_t>(value.size()));
    }
    return Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()), password);
}

// The result is the salt followed by the ciphertext. WriteDomain puts the header in front of it,
// and Decrypt expects this same layout.
ValueBytes LocalPersistenceService::Encrypt(std::span<const std::uint8_t> plaintext,
                                            const std::string& pass) {
    CheckPassword(pass);
    // Counts a full block of padding, the most that CBC can add, so a file that passes here also
    // passes the size check in ReadDomain.
    if (plaintext.size() + HeaderBytes + SaltBytes + BlockBytes > MaxSaveFileBytes) {
        throw InvalidDataException("The domain is larger than a save file may hold.");
    }
    // Sized for the largest padding and trimmed at the end. A plaintext of 30 bytes gets room for
    // 46 and fills 32; one of 32 bytes needs the full 48, because a complete last block is
    // followed by a whole block of padding.
    ValueBytes body(SaltBytes + plaintext.size() + BlockBytes);
    // A fresh salt for each call gives a fresh key and IV, so the same table encrypted twice gives
    // different bytes. The salt must be in place before the key is derived from it.
    if (RAND_bytes(body.data(), static_cast<int>(SaltBytes)) != 1) {
        throw CryptographicException("The random salt could not be drawn.");
    }
    const DerivedKey key(pass, body.data());
    CipherContext context = NewCipherContext();
    int written = 0;
    int finalWritten = 0;
    // The update writes whole blocks and the final call adds the padded last one right behind
    // them, at `written`. The chain stops at the first failure, so `written` is set before it is
    // used as an offset.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Key(), key.Iv()) != 1 ||
        EVP_EncryptUpdate(context.get(), body.data() + SaltBytes, &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), body.data() + SaltBytes + written, &finalWritten) != 1) {
        throw CryptographicException("The encryption failed.");
    }
    body.resize(SaltBytes + static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return body;
}

ValueBytes LocalPersistenceService::Decrypt(std::span<const std::uint8_t> body, const std::string& pass) {
    CheckPassword(pass);
    // Must come before subspan and the key derivation, which both count on a complete salt.
    if (body.size() < SaltBytes)
        throw InvalidCiphertextException("The encrypted data is shorter than its salt.");
    const std::span<const std::uint8_t> ciphertext = body.subspan(SaltBytes);
    // Padding makes even an empty plaintext one block long, so an empty ciphertext is damage too.
    // The INT_MAX bound keeps the cast to OpenSSL's int length below from overflowing.
    if (ciphertext.empty() || ciphertext.size() % BlockBytes != 0 || ciphertext.size() > INT_MAX) {
        throw InvalidCiphertextException("The input data is not a complete block.");
    }
    const DerivedKey key(pass, body.data());
    CipherContext context = NewCipherContext();
    ValueBytes plaintext(ciphertext.size());
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Key(), key.Iv()) != 1 ||
        EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1) {
        // A failure of the library, not of the data: ReadDomainOrSetAside does not catch this
        // type, so the save file stays where it is.
        throw CryptographicException("The decryption failed.");
    }
    // The padding is checked here, and a wrong password or a damaged last block usually shows up
    // as a mismatch. It gets the type that marks the stored bytes as damaged.
    if (EVP_DecryptFinal_ex(context.get(), plaintext.data() + written, &finalWritten) != 1) {
        throw InvalidCiphertextException("Padding is invalid and cannot be removed.");
    }
    // Drops the padding, which is 1 to 16 bytes long.
    plaintext.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return plaintext;
}

std::shared_ptr<LocalPersistenceService::DomainTable> LocalPersistenceService::DeserializeDomain(
    std::span<const std::uint8_t> plaintext) {
    // One map of strings to binaries: a single level of nesting.
    const msgpack::unpack_limit limit(MaxDomainEntries, MaxDomainEntries, MessagePackLimits::MaxStringBytes,
                                      MessagePackLimits::MaxStringBytes, MessagePackLimits::MaxStringBytes,
                                      1);
    // The unpacked strings and binaries point into `plaintext`, which must stay alive and
    // unchanged while the handle is used. The loop below copies them into the table, so the result
    // does not depend on it.
    msgpack::object_handle handle;
    try {
        std::size_t offset = 0;
        handle = msgpack::unpack(reinterpret_cast<const char*>(plaintext.data()), plaintext.size(), offset,
                                 &ReferencePlaintext, nullptr, limit);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the data. Wrapped like the other errors, it
        // would make ReadDomainOrSetAside move a readable file away.
        throw;
    } catch (const std::exception& error) {
        throw MessagePackSerializationException(std::string("Failed to deserialize the domain: ") +
                                                error.what());
    }
    const msgpack::object& root = handle.get();
    if (root.type != msgpack::type::MAP) {
        throw MessagePackSerializationException("The domain data is not a map of keys to value bytes.");
    }
    auto table = std::make_shared<DomainTable>();
    // When a key occurs twice, the later entry replaces the earlier one.
    for (std::uint32_t i = 0; i < root.via.map.size; ++i) {
        const msgpack::object_kv& entry = root.via.map.ptr[i];
        if (entry.key.type != msgpack::type::STR) {
            throw MessagePackSerializationException("The domain data has a key that is not a string.");
        }
        std::string key(entry.key.via.str.ptr, entry.key.via.str.size);
        // Stays empty for a nil, which is accepted as a value without bytes.
        ValueBytes value;
        if (entry.val.type == msgpack::type::BIN) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(entry.val.via.bin.ptr);
            value.assign(data, data + entry.val.via.bin.size);
        } else if (entry.val.type != msgpack::type::NIL) {
            throw MessagePackSerializationException("The domain data has a value that is not binary.");
        }
        (*table)[std::move(key)] = std::move(value);
    }
    // An empty map reads the same as a domain without a file: null.
    if (table->empty()) return nullptr;
    return table;
}

// ---- writing and reading ------------------------------------------------------

void LocalPersistenceService::WriteDomain(const std::string& domainPath,
                                          const std::optional<ValueBytes>& domainBytes) {
    const std::string saveFile = GetSaveFilePath(domainPath);
    const std::string backupFile = GetBackupFilePath(domainPath);
    // Removing a file that does not exist is no error for fs::remove, so a domain that was never
    // written can be deleted too.
    if (!domainBytes) {
        fs::remove(saveFile);
        fs::remove(backupFile);
        return;
    }
    // An existing backup holds the last complete version (or marks a domain
    // that had no file): it stays until this write has finished. Otherwise
    // the save file becomes the backup, or, when there is none, an empty
    // backup marks the domain's first write.
    if (!fs::exists(backupFile) && ::rename(saveFile.c_str(), backupFile.c_str()) != 0) {
        // ENOENT covers both a missing save file and a missing folder, so the folders are created
        // before the marker.
        if (errno != ENOENT) throw SystemError("Failed to move the save file to", backupFile);
        CreateFolders(fs::path(saveFile).parent_path());
        // If the write stops after this, ReadDomain moves the empty backup into the save file's
        // place, finds a length of 0, deletes it and reports no data.
        CreateFile(backupFile).Close(backupFile);
    }
    std::array<std::uint8_t, HeaderBytes> header{};
    std::copy(DataFormatVersionPrefix.begin(), DataFormatVersionPrefix.end(), header.begin());
    // The version is stored low byte first, whatever the machine's byte order: 258 becomes 2, 1,
    // and ReadDomain puts it together again as 2 | (1 << 8).
    header[4] = static_cast<std::uint8_t>(DataFormatVersion & 0xFF);
    header[5] = static_cast<std::uint8_t>(DataFormatVersion >> 8);
    // If anything from here to the deletion of the backup throws, the backup stays, and the next
    // read returns to it.
    FileDescriptor file = CreateFile(saveFile);
    WriteAll(file, header, *domainBytes, saveFile);
    // Closed explicitly before the backup goes, so an error that appears only on closing still
    // leaves the old version in place.
    file.Close(saveFile);
    // This step completes the write: as long as the backup exists, ReadDomain prefers it to the
    // new save file.
    if (::unlink(backupFile.c_str()) != 0) throw SystemError("Failed to delete", backupFile);
}

std::shared_ptr<LocalPersistenceService::DomainTable> LocalPersistenceService::ReadDomain(
    const std::string& domainPath) {
    const std::string saveFile = GetSaveFilePath(domainPath);
    const std::string backupFile = GetBackupFilePath(domainPath);
    // If the process stops between the two steps, the backup is still there and the next read
    // repeats them.
    if (fs::exists(backupFile)) {
        // A write did not finish: the backup is the last complete version.
        fs::remove(saveFile);
        fs::rename(backupFile, saveFile);
    }
    std::error_code sizeError;
    const std::uintmax_t length = fs::file_size(saveFile, sizeError);
    // A missing file or folder means no data. Other errors are thrown, so a file that merely
    // cannot be reached is not taken for an empty domain.
    if (sizeError == std::errc::no_such_file_or_directory || sizeError == std::errc::not_a_directory)
        return nullptr;
    if (sizeError)
        throw fs::filesystem_error("Failed to read the size of the save file", saveFile, sizeError);
    // This is the marker of a first write that did not finish, moved here from the backup.
    if (length == 0) {
        fs::remove(saveFile);
        return nullptr;
    }
    // Checked before reading, because the length decides how much memory the body gets.
    if (length > MaxSaveFileBytes) {
        throw InvalidDataException("The save file of " + domainPath + " is larger than a save file may be.");
    }
    std::ifstream stream(saveFile, std::ios::binary);
    if (!stream) throw SystemError("Failed to open", saveFile);

    // The result always has the requested length, with zeros where the file ended early, so
    // neither this comparison nor the version bytes below can reach past the buffer.
    const ValueBytes prefix = ReadBytesFromStream(stream, DataFormatVersionPrefix.size());
    if (!std::equal(prefix.begin(), prefix.end(), DataFormatVersionPrefix.begin())) {
        throw FormatException("Invalid format version prefix: \"" + HexPairs(prefix) + "\"");
    }
    const ValueBytes version = ReadBytesFromStream(stream, 2);
    // A different version is only logged; reading goes on with the same layout.
    if ((version[0] | (version[1] << 8)) != DataFormatVersion) Platform::Log::Error(VersionMismatchMessage);

    // A file with no more than a header gives an empty body, which Decrypt rejects as shorter than
    // its salt.
    const ValueBytes body = ReadBytesFromStream(
        stream, length > HeaderBytes ? static_cast<std::size_t>(length - HeaderBytes) : 0);
    ValueBytes plaintext;
    try {
        // The domain path is the password, so SerializeDomain must have been given the same path.
        // A save file moved to another domain's place does not decrypt there.
        plaintext = Decrypt(body, domainPath);
    } catch (...) {
        Platform::Log::Error("Failed to decrypt " + domainPath);
        throw;
    }
    stream.close();
    return DeserializeDomain(plaintext);
}

std::string LocalPersistenceService::GetDamagedFilePath(const std::string& domainPath) {
    // The damaged folder lies beside the root folder, not in it, so ReadScopesDomainsNames does
    // not walk it. With a root folder named "R", the base "/data/app/R/" has 12 characters;
    // cutting the 2 of "R/" leaves "/data/app/".
    const std::string base = ValidBasePath();
    const std::string root = std::string(RootFolderName) + "/";
    return base.substr(0, base.size() - root.size()) + DamagedFolderName + "/" + domainPath + SaveFileSuffix;
}

void LocalPersistenceService::SetDamageNote(const std::string& domainPath, std::string note) {
    auto& state = DamageNoteState();
    std::lock_guard lock(state.mutex);
    // An empty note removes the entry, which lets DamageNote use an empty string for "none".
    if (note.empty()) {
        state.notes.erase(domainPath);
    } else {
        state.notes[domainPath] = std::move(note);
    }
}

std::shared_ptr<LocalPersistenceService::DomainTable> LocalPersistenceService::ReadDomainOrSetAside(
    const std::string& domainPath, bool* setAside) {
    std::string reason;
    // Only the four kinds that mean damaged content are caught. System errors, lack of memory and
    // a plain CryptographicException pass through, because the file may be readable at the next
    // try.
    try {
        return ReadDomain(domainPath);
    } catch (const FormatException& error) {
        reason = error.what();
    } catch (const InvalidCiphertextException& error) {
        reason = error.what();
    } catch (const MessagePackSerializationException& error) {
        reason = error.what();
    } catch (const InvalidDataException& error) {
        reason = error.what();
    }
    // The file cannot be read, now or later: it goes out of the way (kept
    // for a look at what happened) so that the domain starts afresh.
    const std::string saveFile = GetSaveFilePath(domainPath);
    const std::string damagedFile = GetDamagedFilePath(domainPath);
    CreateFolders(fs::path(damagedFile).parent_path());
    // Rename replaces an earlier damaged file of the same domain, so only the latest is kept. A
    // save file that is already gone is accepted, since nothing is left to move.
    if (::rename(saveFile.c_str(), damagedFile.c_str()) != 0 && errno != ENOENT) {
        throw SystemError("Failed to set aside the damaged save file", saveFile);
    }
    std::string warning = "[ZQPersistence] The record " + Platform::EscapedLogText(domainPath) +
                          " does not decode (" + Platform::EscapedLogText(reason) + "): set aside as " +
                          DamagedFolderName + "/" + Platform::EscapedLogText(domainPath) + SaveFileSuffix +
                          ", it starts afresh";
    if (const std::string note = DamageNote(domainPath); !note.empty()) warning += "; " + note;
    Platform::Log::Warning(warning + ".");
    // Set only on this path and never to false, so the caller initializes it.
    if (setAside != nullptr) *setAside = true;
    return nullptr;
}

// Always returns `count` bytes. After a short read the rest stay zero and no error is raised, so
// the callers' own checks have to notice a truncated file.
ValueBytes LocalPersistenceService::ReadBytesFromStream(std::istream& stream, std::size_t count) {
    ValueBytes bytes(count, 0);
    std::size_t total = 0;
    while (total < count && stream) {
        stream.read(reinterpret_cast<char*>(bytes.data() + total),
                    static_cast<std::streamsize>(count - total));
        const std::streamsize got = stream.gcount();
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    return bytes;
}

LocalPersistenceService::ScopesDomains LocalPersistenceService::ReadScopesDomainsNames() {
    const std::string base = ValidBasePath();
    ScopesDomains result;
    // Before the first write there may be no base folder, which means no domains; the iterator
    // below would throw on it.
    if (!fs::is_directory(base)) return result;
    const bool development =
        Platform::Engine::TryCurrent() != nullptr && Platform::Application::IsDevelopmentBuild();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = entry.path().string();
        // Backups count too: after an interrupted write the backup may be the domain's only file.
        if (!file.ends_with(SaveFileSuffix) && !file.ends_with(BackupFileSuffix)) continue;
        std::string scopeName = entry.path().filename().string();
        // Takes the suffix off by dropping one character, so both suffixes must be exactly one
        // character long.
        scopeName.pop_back();
        if (development && !file.starts_with(base)) {
            throw InvalidDataException("Unexpected path \"" + file + "\" does not begin with base path \"" +
                                       base + "\"");
        }
        const std::string folder = entry.path().parent_path().string();
        // The base ends with a slash and a parent folder does not. With the base "/d/R/", a file
        // directly in it has the folder "/d/R", which is shorter and gives an empty domain; the
        // folder "/d/R/user/a" gives "user/a".
        std::string domain = folder.size() > base.size() ? folder.substr(base.size()) : std::string();
        std::replace(domain.begin(), domain.end(), static_cast<char>(fs::path::preferred_separator), '/');
        result[scopeName].insert(std::move(domain));
    }
    return result;
}

}  // namespace Orvex::Persistence
