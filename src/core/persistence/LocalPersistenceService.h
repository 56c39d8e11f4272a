#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/persistence/AbstractPersistenceService.h"
#include "platform/util/EventSource.h"

namespace Orvex::Persistence {

// Keeps every domain as an in-memory table of encoded values, reads a
// domain's file the first time the domain is used and writes changed domains
// from worker tasks, one encrypted file per domain and scope.
//
// Writes: the first change of a quiet period starts a sync SyncPeriod later
// (on the engine's real-time clock); focus and pause changes, quit,
// StopBulkSave and being replaced as the facade's implementation start one at
// once. A sync writes every pending domain, one file at a time under a disk
// lock shared by all instances. A domain that fails to encode or write does
// not hold up the others; it is queued again RetryPeriod later with the
// content current then. Nothing waits for the writes at quit.
//
// Every instance has its own cache: use each domain through one instance.
// BasePath and the disk lock are shared by all instances.
class LocalPersistenceService final : public AbstractPersistenceService {
public:
    // ---- file format ---------------------------------------------------
    // A save file is: the 4-byte signature, the format version (16 bits,
    // little-endian), a 16-byte random salt, then AES-128-CBC ciphertext with
    // PKCS#7 padding. Key and IV are the 32 bytes PBKDF2-HMAC-SHA1 derives
    // (1,000 iterations) from the UTF-8 domain path and the salt. The
    // plaintext is one MessagePack map from key (string) to value bytes
    // (binary, each the value's own MessagePack encoding).
    //
    // DataFormatVersion: bump only when the layout after the version field
    // changes. Readers log a version other than theirs and still read the
    // file with their own layout, so a new layout must also change the
    // signature if older readers must not misread it.
    static constexpr const char* RootFolderName = "zr1";
    // Beside RootFolderName: the damaged save files that were set aside,
    // under their own relative paths, one (the newest) per domain path.
    static constexpr const char* DamagedFolderName = "zr1-damaged";
    static constexpr const char* SaveFileSuffix = "s";
    static constexpr const char* BackupFileSuffix = "b";
    static constexpr const char* InternalDomain = "zqpersistence";
    static constexpr const char* VersionKey = "v";
    static constexpr std::uint16_t DataFormatVersion = 1;
    static constexpr std::array<std::uint8_t, 4> DataFormatVersionPrefix{0x22, 0x02, 0x20, 0x19};
    static constexpr std::size_t HeaderBytes = 6;
    static constexpr std::size_t SaltBytes = 16;
    static constexpr int Pbkdf2Iterations = 1000;
    // Caps on what a reader accepts (and a writer produces): larger files and
    // tables are refused before anything is allocated for them.
    static constexpr std::uint64_t MaxSaveFileBytes = std::uint64_t{256} << 20;
    static constexpr std::size_t MaxDomainEntries = std::size_t{1} << 20;

    static constexpr std::chrono::milliseconds SyncPeriod{1000};
    static constexpr std::chrono::milliseconds RetryPeriod{60000};

    static constexpr const char* NotInitializedMessage = "LocalPersistenceService has not been initialized.";
    static constexpr const char* EditorNotInitializedHint =
        " To use the PersistenceService in editor mode, set VolatilePersistenceService as its "
        "implementation.";
    static constexpr const char* VersionMismatchMessage =
        "Data version does not match current zqpersistence version!";

    // Key -> value bytes. Shared between the cache and the pending map: what
    // a sync writes is the table's content when it encodes it.
    using DomainTable = std::map<std::string, ValueBytes>;
    // Scope name -> sanitized domain names.
    using ScopesDomains = std::map<std::string, std::set<std::string>>;

    LocalPersistenceService();
    ~LocalPersistenceService() override;

    // ---- IPersistenceService ---------------------------------------------
    // A domain's file is read on first use with ReadDomainOrSetAside: a
    // damaged file is set aside and the domain reads as having no data (the
    // next change writes it afresh). A failure of the operating system reading
    // the file reaches the caller; the domain stays uncached, so the next
    // access reads the file again.
    void StartBulkSave() override;
    void StopBulkSave() override;
    void Delete(const std::string& key, const std::string& domain = "",
                PersistenceScope scope = PersistenceScope::Device, const std::string& userId = "") override;
    void DeleteDomain(const std::string& domain = "", PersistenceScope scope = PersistenceScope::Device,
                      const std::string& userId = "") override;
    PersistedReadStatus GetValue(const std::string& key, const std::string& domain, PersistenceScope scope,
                                 const std::string& userId, IValueReader& reader) override;
    void SetValue(const std::string& key, std::shared_ptr<const PersistedValue> value,
                  const std::string& domain, PersistenceScope scope, const std::string& userId) override;
    // Writes the domain's pending change on the calling thread, also during
    // a bulk save, after any write of it already running; a failed write is
    // retried as a sync's is.
    void SyncDomainNow(const std::string& domain, PersistenceScope scope, const std::string& userId) override;
    // Set aside by this instance's reads.
    [[nodiscard]] bool WasSetAside(const std::string& domain, PersistenceScope scope,
                                   const std::string& userId) override;

    // ---- AbstractPersistenceService --------------------------------------
    // Stored under VersionKey in InternalDomain, device scope; -1 until set.
    [[nodiscard]] int DataVersion() override;
    void SetDataVersion(int version) override;
    // The listings build an index of the files on first use (after writing
    // what is pending, on the calling thread) and keep it up to date.
    [[nodiscard]] std::vector<std::string> GetDomains(PersistenceScope scope,
                                                      const std::string& userId = "") override;
    [[nodiscard]] std::vector<std::string> GetDomainKeys(const std::string& domain, PersistenceScope scope,
                                                         const std::string& userId = "") override;
    [[nodiscard]] std::vector<std::string> GetPersistedUserIds() override;

    // Subscribes to the application's focus, pause and quit notifications.
    void OnSetAsImplementation(Core::IServiceImplementation* previous) override;
    // Drops those subscriptions and starts a sync at once.
    void OnRemovedAsImplementation() override;
    // Any focus or pause change: starts a sync at once.
    void ApplicationEvent(bool value);

    // ---- syncing ------------------------------------------------------------
    // Starts a worker task that waits `initialDelay` on the engine's
    // real-time clock, then runs SyncPendingChanges.
    void TrySyncPendingChanges(std::chrono::milliseconds initialDelay);
    // Writes every pending domain on the calling thread (nothing during a
    // bulk save). Failures are not thrown: each failed domain is retried.
    void SyncPendingChanges();
    // Blocks until every sync already running or queued on a worker has
    // finished; syncs still waiting for their delay are not waited for.
    // Never needs the main thread.
    void WaitForRunningSyncs() const;

    // ---- files (shared by all instances) ----------------------------------
    // BasePath: the absolute persistent data folder + "/zr1/". Set once at
    // start-up before any other persistence call; cleared when the engine goes.
    static void SetBasePath();
    // Registers SetBasePath as an engine load hook (idempotent).
    static void RegisterLoadHook();
    [[nodiscard]] static std::string BasePath();
    // InvalidOperationException (NotInitializedMessage) when BasePath is unset.
    static void AssertValidBasePath();
    [[nodiscard]] static std::string GetSaveFilePath(const std::string& domainPath);
    [[nodiscard]] static std::string GetBackupFilePath(const std::string& domainPath);

    // The file body (salt and ciphertext) of a table; nothing for an absent
    // or empty table.
    [[nodiscard]] static std::optional<ValueBytes> SerializeDomain(const DomainTable* table,
                                                                   const std::string& password);
    // Salt followed by ciphertext. ArgumentNullException ("pass") for an
    // empty password.
    [[nodiscard]] static ValueBytes Encrypt(std::span<const std::uint8_t> plaintext, const std::string& pass);
    // CryptographicException for a body shorter than the salt, a ciphertext
    // that is not whole blocks, or bad padding.
    [[nodiscard]] static ValueBytes Decrypt(std::span<const std::uint8_t> body, const std::string& pass);
    // The table encoded in a plaintext; null for an empty map;
    // MessagePackSerializationException when it is not a map of strings to binaries.
    [[nodiscard]] static std::shared_ptr<DomainTable> DeserializeDomain(
        std::span<const std::uint8_t> plaintext);

    // Writes the domain's save file, keeping the last complete version in the
    // backup file until the write has finished; no body deletes both files.
    // Folders are created 0700, files 0600. Failures are thrown as they come.
    static void WriteDomain(const std::string& domainPath, const std::optional<ValueBytes>& domainBytes);
    // The domain's table, or null when it has no data. A backup file
    // replaces the save file first. Throws FormatException (bad signature),
    // CryptographicException (logged with the domain path) and
    // MessagePackSerializationException; the file is left in place (the
    // service reads through ReadDomainOrSetAside).
    [[nodiscard]] static std::shared_ptr<DomainTable> ReadDomain(const std::string& domainPath);
    // ReadDomain, except that a file that does not decode (FormatException,
    // InvalidCiphertextException, MessagePackSerializationException,
    // InvalidDataException) is set aside: moved to the damaged folder
    // (replacing an older damaged copy of the same domain path), with one
    // warning naming the domain path, the reason and what the domain's note
    // (SetDamageNote) says is lost; the domain then has no data (and
    // `setAside`, when given, is set). Failures of the operating system or of
    // the cryptography library are thrown and nothing is moved.
    [[nodiscard]] static std::shared_ptr<DomainTable> ReadDomainOrSetAside(const std::string& domainPath,
                                                                           bool* setAside = nullptr);
    // Where ReadDomainOrSetAside keeps the damaged save file of a domain path.
    [[nodiscard]] static std::string GetDamagedFilePath(const std::string& domainPath);
    // What the warning of a damaged domain adds about what the player loses
    // with it ("the sign-in: ..."); empty clears it. Shared by all instances.
    static void SetDamageNote(const std::string& domainPath, std::string note);
    // `count` bytes, zero past the end of the stream.
    [[nodiscard]] static ValueBytes ReadBytesFromStream(std::istream& stream, std::size_t count);
    // What is stored: scope name -> domains with a save or backup file.
    [[nodiscard]] static ScopesDomains ReadScopesDomainsNames();

private:
    struct State;

    // BasePath, or the AssertValidBasePath failure.
    [[nodiscard]] static std::string ValidBasePath();

    std::shared_ptr<State> state_;
    Platform::Subscription focused_;
    Platform::Subscription paused_;
    Platform::Subscription quitting_;
};

}  // namespace Orvex::Persistence
