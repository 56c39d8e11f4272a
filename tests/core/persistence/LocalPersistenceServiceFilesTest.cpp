/*
 * Checks save files of LocalPersistenceService at byte level: what a write leaves on disk, how a
 * read recovers from an interrupted write or reports damage, and how domain and scope become file
 * names. Helpers build whole files from a table or a chosen plaintext, and the tests plant them at
 * paths given by the fixture. Tests that call the static ReadDomain meet damage as an exception,
 * while those that go through a service see the file set aside and the domain start empty. A
 * domain path must stay the same over a round trip, because it is also the pass for encryption.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceExceptions.h"
#include "platform/util/Exceptions.h"

using namespace Orvex::Persistence;
using CorvaTest::ReadFileBytes;
using CorvaTest::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

using Table = LocalPersistenceService::DomainTable;

// Values are stored as their serialized bytes, the same form the service keeps, so tables built
// here compare equal to tables read back. A key given twice keeps its last value.
Table MakeTable(std::initializer_list<std::pair<const std::string, int>> entries) {
    Table table;
    for (const auto& [key, value] : entries) table[key] = SerializeValue(value);
    return table;
}

// A whole save file (header and body) for a table, as WriteDomain writes it.
std::vector<std::uint8_t> FileBytes(const Table& table, const std::string& domainPath) {
    // Six header bytes stand in clear before the body. The first four are the signature that a
    // read checks, and the fifth is the version byte that UnknownFormatVersionIsLoggedAndRead
    // changes.
    std::vector<std::uint8_t> bytes{0x22, 0x02, 0x20, 0x19, 0x01, 0x00};
    // The table needs at least one entry: SerializeDomain returns nullopt for an empty one, and
    // the next line dereferences the result without a check. The salt is drawn anew here, so two
    // calls with equal tables give different bytes; keep the result if it is to be compared later.
    const auto body = LocalPersistenceService::SerializeDomain(&table, domainPath);
    bytes.insert(bytes.end(), body->begin(), body->end());
    return bytes;
}

// Encrypts the given bytes as they are, skipping SerializeDomain. The file then passes the
// signature, length and padding checks, so a test can reach the errors of the decoding step behind
// them.
std::vector<std::uint8_t> FileWithPlaintext(const std::vector<std::uint8_t>& plaintext,
                                            const std::string& domainPath) {
    std::vector<std::uint8_t> bytes{0x22, 0x02, 0x20, 0x19, 0x01, 0x00};
    const auto body = LocalPersistenceService::Encrypt(plaintext, domainPath);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Permission bits alone, without the file type. The struct starts zeroed, so a path that stat
// cannot reach gives 0 and fails a comparison with 0600 or 0700.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

}  // namespace

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class PersistenceFiles : public CorvaTest::PersistenceTest {};

TEST_F(PersistenceFiles, ReadsFileWrittenByIndependentTool) {
    // copy_file does not create folders, so the parent has to exist first. The target must be
    // Settings/d, since the fixture file was encrypted for that path; anywhere else it fails with
    // a padding error, as the "wrong key" case further down shows.
    fs::create_directories(SaveFile("Settings/d").parent_path());
    fs::copy_file(CorvaTest::FixturePath("Settings_ds"), SaveFile("Settings/d"));
    auto& service = NewLocalService();
    EXPECT_EQ(service.Get<int>("count", "Settings"), 42);
    EXPECT_EQ(service.Get<int>("negative", "Settings"), -7);
    // 5000000000 does not fit in 32 bits, so this value needs the 64-bit type to come back whole.
    EXPECT_EQ(service.Get<std::int64_t>("big", "Settings"), 5000000000);
    EXPECT_EQ(service.Get<std::string>("name", "Settings"), "Grüße");
    EXPECT_EQ(service.Get<double>("ratio", "Settings"), 2.5);
    EXPECT_TRUE(service.Get<bool>("enabled", "Settings"));
    EXPECT_EQ(service.Get<std::vector<int>>("levels", "Settings"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((service.Get<std::map<std::string, int>>("limits", "Settings")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The keys are expected in alphabetical order, whatever order the file holds them in.
    EXPECT_EQ(service.GetDomainKeys("Settings", PersistenceScope::Device),
              (std::vector<std::string>{"big", "count", "enabled", "levels", "limits", "name", "negative",
                                        "ratio"}));
}

TEST_F(PersistenceFiles, FileWrittenByServiceDecodesWithIndependentTool) {
    auto& service = NewLocalService();
    service.Set("count", 42, "Export/Nested");
    // No domain is named here, so the value goes to the default domain, stored under "_". It
    // shares the key "name" with the next line, and the two decoded files below show that the
    // domains do not mix.
    service.Set("name", std::string("Grüße"));
    service.Set("name", "Ada", "Export/Nested");
    service.Set("ratio", 2.5, "Export/Nested");
    service.Set("levels", std::vector<int>{1, 2, 3}, "Export/Nested");
    service.Set("enabled", true, "Export/Nested");
    service.SyncPendingChanges();

    int status = 0;
    // The tool is given the domain path as well as the file, because the path is needed to decrypt
    // the body.
    const std::string decoded = CorvaTest::RunSaveFileTool(
        {"decode", "Export/Nested/d", SaveFile("Export/Nested/d").string()}, status);
    ASSERT_EQ(status, 0) << decoded;
    EXPECT_EQ(decoded, R"({"count":42,"enabled":true,"levels":[1,2,3],"name":"Ada","ratio":2.5})");
    EXPECT_EQ(CorvaTest::RunSaveFileTool({"decode", "_/d", SaveFile("_/d").string()}, status),
              R"({"name":"Grüße"})");

    // Files are for the owner alone, and so are the folders, including the intermediate Export
    // folder and the base folder, not just the innermost one.
    EXPECT_EQ(Mode(SaveFile("Export/Nested/d")), 0600u);
    EXPECT_EQ(Mode(SaveFile("Export/Nested/d").parent_path()), 0700u);
    EXPECT_EQ(Mode(SaveFile("Export/Nested/d").parent_path().parent_path()), 0700u);
    EXPECT_EQ(Mode(Base()), 0700u);
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{"Export/Nested/ds", "_/ds"}))
        << "no backup is left behind";
}

// What a reader finds after a process died somewhere inside a write.
TEST_F(PersistenceFiles, ReadAfterInterruptedWriteSeesOneCompleteVersion) {
    // Both files are encrypted for this one path and differ in the level they hold, so the value
    // read back tells which of them was used.
    const std::string path = "Progress/d";
    const auto previous = FileBytes(MakeTable({{"level", 1}}), path);
    const auto newer = FileBytes(MakeTable({{"level", 2}}), path);
    auto torn = newer;
    // 30 bytes are the 6 of the header, the 16 of the salt and 8 of ciphertext, half a block. This
    // content could not be decoded, so the torn cases pass only if the read does not depend on it.
    torn.resize(30);
    struct Case {
        const char* name;
        // For both files nullopt means the file does not exist, while an empty vector means it
        // exists with zero bytes. The difference matters for the backup: an absent one leaves the
        // save file in force, an empty one says there was no earlier version to go back to.
        std::optional<std::vector<std::uint8_t>> save;
        std::optional<std::vector<std::uint8_t>> backup;
        std::optional<int> level;  // none: the domain reads as having no data
    };
    const Case cases[] = {
        {"backup wins over a complete newer save file", newer, previous, 1},
        {"backup wins over a torn save file", torn, previous, 1},
        {"empty backup of a first write means no data yet", torn, std::vector<std::uint8_t>{}, std::nullopt},
        {"backup alone is moved to the save file's name", std::nullopt, previous, 1},
        {"save file alone is read", newer, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Base());
        if (c.save) WriteFileBytes(SaveFile(path), *c.save);
        if (c.backup) WriteFileBytes(BackupFile(path), *c.backup);
        const auto table = LocalPersistenceService::ReadDomain(path);
        // Holds in all five cases: the read itself finishes the recovery, so a second read finds
        // no backup to choose.
        EXPECT_FALSE(fs::exists(BackupFile(path)));
        if (!c.level) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(DeserializeValue<int>(table->at("level")), c.level);
        // Level 1 means the backup was taken, and its bytes must now be under the save file's
        // name, replacing a newer or torn file. Level 2 means the save file was read and left as
        // it was.
        EXPECT_EQ(ReadFileBytes(SaveFile(path)), *c.level == 1 ? previous : newer);
    }
}

TEST_F(PersistenceFiles, WriteKeepsAnExistingBackupAndDeletesItWhenDone) {
    const std::string path = "Progress/d";
    const auto previous = FileBytes(MakeTable({{"level", 1}}), path);
    WriteFileBytes(BackupFile(path), previous);
    // A backup beside a save file of two meaningless bytes is the state an interrupted write can
    // leave. The new write must end with the backup gone: a read prefers a backup, so one left
    // behind would bring back level 1 instead of 3.
    WriteFileBytes(SaveFile(path), {0x01, 0x02});
    const Table table = MakeTable({{"level", 3}});
    LocalPersistenceService::WriteDomain(path, LocalPersistenceService::SerializeDomain(&table, path));
    EXPECT_FALSE(fs::exists(BackupFile(path)));
    EXPECT_EQ(*LocalPersistenceService::ReadDomain(path), table);

    // nullopt is what SerializeDomain returns for an empty table, and WriteDomain takes it as an
    // order to delete the domain's files.
    LocalPersistenceService::WriteDomain(path, std::nullopt);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{}) << "an empty domain has no files";
}

TEST_F(PersistenceFiles, ThreeByteFileFailsTheSignatureCheckAndStaysInPlace) {
    const std::vector<std::uint8_t> bytes{0x22, 0x02, 0x20};
    WriteFileBytes(SaveFile("Short/d"), bytes);
    try {
        (void)LocalPersistenceService::ReadDomain("Short/d");
        // FAIL returns from the test at once, so the check after the catch block runs only when
        // the expected exception was thrown.
        FAIL() << "expected a format error";
    } catch (const FormatException& error) {
        // The file has three bytes but the message shows four: the absent one is printed as 00,
        // which is why it reads 22-02-20-00.
        EXPECT_STREQ(error.what(), "Invalid format version prefix: \"22-02-20-00\"");
    }
    EXPECT_EQ(ReadFileBytes(SaveFile("Short/d")), bytes);
}

// The damage a phone's storage does to a file, through the service: the
// file is set aside (kept once, out of the listing) with one warning, the
// domain reads as having no data, and its next change is written afresh.
TEST_F(PersistenceFiles, DamagedSaveFileIsSetAsideAndTheDomainStartsAfresh) {
    const std::string path = "Settings/d";
    // A fixed file (a random salt would make the damage's effect vary).
    const auto good = ReadFileBytes(CorvaTest::FixturePath("Settings_ds"));
    // 6 + 16 + 7 * 16 = 134. The offsets below rely on this layout: 0 to 5 is the header, 6 to 21
    // the salt, and ciphertext starts at 22. A fixture file of another size would move the damage
    // elsewhere, so the test stops here if it changes.
    ASSERT_EQ(good.size(), 134u);  // header, salt, seven blocks
    const auto flipped = [&](std::size_t offset) {
        auto bytes = good;
        // Toggles a single bit and keeps the length, so the length check cannot be what catches
        // it. For offset 1, 0x02 becomes 0x12, hence the 22-12-20-19 in the expected text.
        bytes[offset] ^= 0x10;
        return bytes;
    };
    const auto cut = [&](std::size_t size) {
        // The size must not exceed that of the good file, as the end iterator is not checked. Half
        // of 134 is 67, leaving 45 bytes after header and salt, which is not a multiple of 16. The
        // last case cuts at 70 instead, leaving exactly three blocks, so it passes the length
        // check and fails on the padding.
        return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
    };
    std::vector<std::uint8_t> noise(good.size());
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on each
    // run and platform. The top byte is taken because the low bits of such a generator repeat
    // after short periods.
    std::uint32_t draw = 12345;
    for (auto& byte : noise) {
        draw = draw * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(draw >> 24);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> save;
        std::string reason;  // empty: no data and nothing set aside
    };
    // The cases follow a read from front to back: signature, block length, padding, then the
    // decoded map. A flip at 22 garbles the start of the plaintext but leaves the padding at the
    // end intact, so it is noticed only when the map is decoded.
    const Case cases[] = {
        {"empty", {}, ""},
        {"cut at half", cut(good.size() / 2), "The input data is not a complete block."},
        {"a bit flipped in the signature", flipped(1), "Invalid format version prefix: \"22-12-20-19\""},
        {"a bit flipped in the salt", flipped(10), "Padding is invalid and cannot be removed."},
        // The last block's padding byte follows the one before it.
        {"a bit flipped in the body", flipped(good.size() - 17), "Padding is invalid and cannot be removed."},
        {"a bit flipped in the body's first block", flipped(22),
         "The domain data is not a map of keys to value bytes."},
        {"all zeros", std::vector<std::uint8_t>(good.size(), 0),
         "Invalid format version prefix: \"00-00-00-00\""},
        {"random bytes of the same length", noise,
         "Invalid format version prefix: \"" +
             [&] {
                 // Four bytes in hex with three dashes take 11 characters and a terminator, so 16
                 // are enough. The expected text is built from the noise itself and stays right if
                 // the seed changes.
                 char text[16];
                 std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X", noise[0], noise[1], noise[2],
                               noise[3]);
                 return std::string(text);
             }() +
             "\""},
        {"a torn save file and no backup", cut(6 + 16 + 48), "Padding is invalid and cannot be removed."},
    };
    // Base() ends in a slash, so the first parent_path merely drops it and the second steps up to
    // the folder that holds zr1. The folder for damaged files is therefore a sibling of the save
    // folder, outside what a listing of domains walks through.
    const fs::path damaged = fs::path(Base()).parent_path().parent_path() / "zr1-damaged" / "Settings" / "ds";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Base());
        // This folder lies outside Base(), so the line above does not clear it. Left in place, a
        // file from the previous round would break the check that the empty case sets nothing
        // aside.
        fs::remove_all(damaged.parent_path().parent_path());
        log.Clear();
        WriteFileBytes(SaveFile(path), c.save);
        auto& service = NewLocalService();
        // This first access loads the domain and so triggers the handling of the damage. The
        // default of -1 cannot be confused with a stored count or with the 0 of an int without a
        // default.
        EXPECT_EQ(service.Get<int>("count", "Settings", PersistenceScope::Device, "", -1), -1);
        EXPECT_EQ(service.GetDomainKeys("Settings", PersistenceScope::Device), std::vector<std::string>{});
        EXPECT_EQ(service.GetDomains(PersistenceScope::Device), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(SaveFile(path)));
        // An empty file counts as no data, not as damage: it disappears without a warning or a
        // kept copy.
        if (c.reason.empty()) {
            EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(damaged));
        } else {
            EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
                      std::vector<std::string>{"[ZQPersistence] The record Settings/d does not decode (" +
                                               c.reason +
                                               "): set aside as zr1-damaged/Settings/ds, it starts afresh."});
            // The file set aside holds the damaged bytes unchanged, and its folder is as private
            // as the save folder.
            EXPECT_EQ(ReadFileBytes(damaged), c.save);
            EXPECT_EQ(Mode(damaged.parent_path()), 0700u);
        }
        service.Set("count", 3, "Settings");
        service.SyncPendingChanges();
        // A second service has nothing in memory, so the 3 must come from the file just written.
        EXPECT_EQ(NewLocalService().Get<int>("count", "Settings"), 3);
        EXPECT_EQ(StoredFiles(), std::vector<std::string>{"Settings/ds"});
    }
    // Damaged again later: the newer damaged file replaces the older one.
    WriteFileBytes(SaveFile(path), {1, 2, 3, 4, 5, 6});
    // At this point the save file was valid and an older damaged file from the last case was still
    // set aside. The read gives 0, the default for int, and the check below finds the six new
    // bytes in the older file's place.
    EXPECT_EQ(NewLocalService().Get<int>("count", "Settings"), 0);
    EXPECT_EQ(ReadFileBytes(damaged), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

// A read that the operating system refuses is no damage: it fails, and
// nothing is moved; the next access tries again.
TEST_F(PersistenceFiles, UnreadableSaveFileFailsAndIsNotSetAside) {
    // Creates a folder under the save file's own name. It exists but cannot be read as a file,
    // which gives a read error without depending on permissions, which root would bypass.
    fs::create_directories(SaveFile("Locked/d"));
    auto& service = NewLocalService();
    // The second attempt shows that the failure was not remembered as an empty domain. Had it
    // been, Get would return 0, and a later Set could replace data that was merely out of reach.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW((void)service.Get<int>("k", "Locked"), fs::filesystem_error);
    }
    EXPECT_TRUE(fs::is_directory(SaveFile("Locked/d")));
    EXPECT_FALSE(fs::exists(fs::path(Base()).parent_path().parent_path() / "zr1-damaged"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(PersistenceFiles, DamagedFilesAreReportedAndLeftInPlace) {
    const std::string path = "Damaged/d";
    const auto good = FileBytes(MakeTable({{"a", 1}}), path);
    auto truncated = good;
    // Five bytes short of whole blocks fails the length check. The 10 bytes of headerOnly are the
    // header and 4 bytes of the salt, so that case fails before there is any ciphertext to look
    // at.
    truncated.resize(good.size() - 5);
    auto headerOnly = good;
    headerOnly.resize(10);
    // Made for another domain path, so the key is wrong (a fixed file: its
    // bad padding does not depend on a random salt).
    const auto otherKey = ReadFileBytes(CorvaTest::FixturePath("Settings_ds"));
    // A map claiming 2^32-1 entries must be refused before anything is reserved for them.
    const std::vector<std::uint8_t> hugeMap{0xdf, 0xff, 0xff, 0xff, 0xff};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string error;
        // True for failures inside decryption, where the domain path is logged as well as the
        // exception thrown. A bad signature is refused before decryption and a bad plaintext after
        // it, so neither logs that line.
        bool decryptLogged;
    };
    const Case cases[] = {
        {"wrong signature",
         {0x50, 0x4b, 0x03, 0x04, 0x01, 0x00},
         "Invalid format version prefix: \"50-4B-03-04\"",
         false},
        {"ciphertext cut short", truncated, "The input data is not a complete block.", true},
        {"body shorter than the salt", headerOnly, "The encrypted data is shorter than its salt.", true},
        {"wrong key", otherKey, "Padding is invalid and cannot be removed.", true},
        {"plaintext is nil", FileWithPlaintext({0xc0}, path),
         "The domain data is not a map of keys to value bytes.", false},
        {"value is not binary", FileWithPlaintext({0x81, 0xa1, 'a', 0x01}, path),
         "The domain data has a value that is not binary.", false},
        {"map larger than the cap", FileWithPlaintext(hugeMap, path),
         "Failed to deserialize the domain: map size overflow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        WriteFileBytes(SaveFile(path), c.file);
        try {
            (void)LocalPersistenceService::ReadDomain(path);
            ADD_FAILURE() << "expected a failure";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.error);
        }
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                  c.decryptLogged ? std::vector<std::string>{"Failed to decrypt Damaged/d"}
                                  : std::vector<std::string>{});
        // ReadDomain only throws here and leaves the file alone; setting it aside happens when the
        // read goes through a service.
        EXPECT_EQ(ReadFileBytes(SaveFile(path)), c.file);
    }
}

TEST_F(PersistenceFiles, UnknownFormatVersionIsLoggedAndRead) {
    const std::string path = "Versioned/d";
    auto bytes = FileBytes(MakeTable({{"a", 7}}), path);
    // This byte comes after the four signature bytes. A different signature makes the read fail,
    // while a different version is logged as an error and the data is still decoded.
    bytes[4] = 2;
    WriteFileBytes(SaveFile(path), bytes);
    const auto table = LocalPersistenceService::ReadDomain(path);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(DeserializeValue<int>(table->at("a")), 7);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{"Data version does not match current zqpersistence version!"});
}

TEST_F(PersistenceFiles, EmptySaveFileIsDeletedAndReadsAsNoData) {
    WriteFileBytes(SaveFile("Empty/d"), {});
    EXPECT_EQ(LocalPersistenceService::ReadDomain("Empty/d"), nullptr);
    EXPECT_FALSE(fs::exists(SaveFile("Empty/d")));
    // A domain that never had a file gives the same nullptr as one whose file was empty, so
    // callers cannot tell the two apart.
    EXPECT_EQ(LocalPersistenceService::ReadDomain("Never/d"), nullptr);
}

TEST_F(PersistenceFiles, EachWriteDrawsANewSalt) {
    const Table table = MakeTable({{"a", 1}, {"b", 2}});
    const auto first = LocalPersistenceService::SerializeDomain(&table, "X/d");
    const auto second = LocalPersistenceService::SerializeDomain(&table, "X/d");
    ASSERT_TRUE(first && second);
    // Equal content gives different bytes because of the salt, so tests compare decoded tables, or
    // take a change of bytes as proof of another write. The size is still a multiple of 16: a
    // 16-byte salt and whole blocks.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->size() % 16, 0u);
    EXPECT_EQ(*LocalPersistenceService::DeserializeDomain(LocalPersistenceService::Decrypt(*first, "X/d")),
              table);
    EXPECT_EQ(*LocalPersistenceService::DeserializeDomain(LocalPersistenceService::Decrypt(*second, "X/d")),
              table);
    const Table empty;
    // An empty table and a null one both give nullopt instead of an encrypted empty map, so a
    // domain without entries ends up without a file.
    EXPECT_EQ(LocalPersistenceService::SerializeDomain(&empty, "X/d"), std::nullopt);
    EXPECT_EQ(LocalPersistenceService::SerializeDomain(nullptr, "X/d"), std::nullopt);
}

TEST_F(PersistenceFiles, ListsDomainsBySanitizedNameAndScope) {
    const Table table = MakeTable({{"a", 1}});
    for (const std::string path : {"a/b/c/d", "_/u_", "x/uplayer-1", "_/d"}) {
        LocalPersistenceService::WriteDomain(path, LocalPersistenceService::SerializeDomain(&table, path));
    }
    // The listing goes by file name and does not open the file: a domain with nothing but an empty
    // backup is listed. notes.txt, which has neither a save file's nor a backup's name, is
    // skipped.
    WriteFileBytes(BackupFile("onlybackup/d"), {});
    WriteFileBytes(fs::path(Base()) / "a" / "notes.txt", {1});
    // The result maps each scope name to its domains. For a/b/c/d the last part is the scope and
    // a/b/c the domain, so a nested folder stays part of the domain name.
    EXPECT_EQ(LocalPersistenceService::ReadScopesDomainsNames(),
              (LocalPersistenceService::ScopesDomains{
                  {"d", {"_", "a/b/c", "onlybackup"}}, {"u_", {"_"}}, {"uplayer-1", {"x"}}}));
}

TEST_F(PersistenceFiles, NamesFilesByDomainAndScope) {
    auto& service = NewLocalService();
    struct Case {
        const char* domain;
        PersistenceScope scope;
        const char* userId;
        const char* domainPath;
    };
    // Device scope ignores the user id. User scope puts "u" before it, and without an id the
    // placeholder "_" stands in, giving u_. An unnamed domain becomes "_" too, so it shares its
    // file with a domain that is really called "_".
    const Case cases[] = {
        {"", PersistenceScope::Device, "", "_/d"},
        {"_", PersistenceScope::Device, "", "_/d"},
        {"ZQInAppPurchases", PersistenceScope::Device, "ignored", "ZQInAppPurchases/d"},
        {"", PersistenceScope::User, "", "_/u_"},
        {"", PersistenceScope::User, "12345", "_/u12345"},
        {"a/b", PersistenceScope::User, "x", "a/b/ux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domainPath);
        EXPECT_EQ(service.GetDomainPath(c.domain, c.scope, c.userId), c.domainPath);
        EXPECT_EQ(SaveFile(c.domainPath).string(), Base() + c.domainPath + "s");
        EXPECT_EQ(BackupFile(c.domainPath).string(), Base() + c.domainPath + "b");
    }
    // The reverse of the naming above: the leading "u" is dropped, so "uplayer" gives "player" and
    // "u_" gives the placeholder. Device scope has no user and gives nullopt.
    EXPECT_EQ(AbstractPersistenceService::GetUserIdFromScopeName("u_"), "_");
    EXPECT_EQ(AbstractPersistenceService::GetUserIdFromScopeName("uplayer"), "player");
    EXPECT_EQ(AbstractPersistenceService::GetUserIdFromScopeName("d"), std::nullopt);
}

TEST_F(PersistenceFiles, MisuseIsReportedWithFixedTexts) {
    try {
        (void)LocalPersistenceService::Encrypt(std::vector<std::uint8_t>{1}, "");
        FAIL();
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'pass')");
    }
    EXPECT_THROW((void)LocalPersistenceService::Decrypt(std::vector<std::uint8_t>(32), ""),
                 Platform::ArgumentNullException);
}

// Without the fixture's base path.
class PersistenceFilesUninitialized : public CorvaTest::CoreTest {};

TEST_F(PersistenceFilesUninitialized, FileOperationsFailUntilTheBasePathIsSet) {
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // The editor flag changes the message alone; the exception type is the same in both
        // rounds.
        GetEngine().App().isEditor = editor;
        LocalPersistenceService service;
        try {
            (void)service.Get<int>("k");
            FAIL();
        } catch (const Platform::InvalidOperationException& error) {
            EXPECT_EQ(
                std::string(error.what()),
                std::string("LocalPersistenceService has not been initialized.") +
                    (editor
                         ? " To use the PersistenceService in editor mode, set VolatilePersistenceService as "
                           "its implementation."
                         : ""));
        }
    }
    // Has to come after the loop, as the path is static and both rounds need it unset. The result
    // ends in a slash, which callers rely on when they append a domain path directly.
    LocalPersistenceService::SetBasePath();
    EXPECT_EQ(LocalPersistenceService::BasePath(),
              fs::absolute(dataDir.Path()).lexically_normal().string() + "/zr1/");
}

TEST_F(PersistenceFiles, ValueDecodingIsBoundedBeforeItAllocates) {
    // An array header claiming 2^32-1 entries, and 100 nested one-element arrays.
    const std::vector<std::uint8_t> hugeArray{0xdd, 0xff, 0xff, 0xff, 0xff};
    // The nesting itself is well formed, so it is refused for its depth. A decoder that recursed
    // without a limit could exhaust the stack on a longer input of this kind.
    std::vector<std::uint8_t> deep(100, 0x91);
    deep.push_back(0x01);
    EXPECT_EQ(DeserializeValue<std::vector<int>>(hugeArray), std::nullopt);
    EXPECT_EQ(DeserializeValue<int>(deep), std::nullopt);
    // The same inputs through the lower-level call: UnpackStored throws, while DeserializeValue
    // turns the failure into nullopt.
    EXPECT_THROW((void)UnpackStored(hugeArray), MessagePackSerializationException);
    EXPECT_THROW((void)UnpackStored(deep), MessagePackSerializationException);
    // The array announces two elements and holds one. With the third byte present, as in the last
    // check, the same start decodes to 1 and 2.
    const std::vector<std::uint8_t> truncated{0x92, 0x01};
    EXPECT_EQ(DeserializeValue<std::vector<int>>(truncated), std::nullopt);
    EXPECT_EQ(DeserializeValue<std::vector<int>>(std::vector<std::uint8_t>{0x92, 0x01, 0x02}),
              (std::vector<int>{1, 2}));
}
