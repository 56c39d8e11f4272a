/*
 * Checks that AtomicFile replaces a file as a whole or leaves the path as it was, and that a read
 * reports its outcome as a status. Each test works in a temporary folder of its own, made in the
 * constructor and removed in the destructor. Besides the file's text, the tests compare the names
 * in the folder, which is how a leftover temporary file would show.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/util/AtomicFile.h"

namespace fs = std::filesystem;
using Platform::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        // mkdtemp writes the final name over the X characters in place, so it needs a writable
        // string. If it fails, folder stays empty, and the tests stop at their first assertion.
        std::string pattern = (fs::temp_directory_path() / "corva-atomic-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
    }
    ~AtomicFileTest() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, where the other one would
        // throw out of a destructor.
        fs::remove_all(folder, ec);
    }
    static std::string Text(const fs::path& path) {
        // A file that cannot be opened gives an empty string, the same as an empty file.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in a folder: a write leaves no temporary file behind.
    static std::vector<std::string> Names(const fs::path& at) {
        std::vector<std::string> names;
        // The iteration order is unspecified, so comparing the result with a fixed list suits
        // folders with a single entry.
        for (const auto& entry : fs::directory_iterator(at))
            names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path folder;
};

}  // namespace

TEST_F(AtomicFileTest, AWriteCreatesItsFolderAndReplacesTheFileLeavingNothingElse) {
    ASSERT_FALSE(folder.empty());
    const fs::path path = folder / "deep" / "er" / "prefs.json";
    EXPECT_EQ(AtomicFile::Write(path, "first"), std::nullopt);
    EXPECT_EQ(Text(path), "first");
    EXPECT_EQ(AtomicFile::Write(path, "the second, longer"), std::nullopt);
    EXPECT_EQ(AtomicFile::Write(path, ""), std::nullopt);
    // Text would also be empty for a missing file, so the check of the names below is what shows
    // that the file exists.
    EXPECT_EQ(Text(path), "");
    EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"prefs.json"});
}

// A failed write says why, keeps what was at the path and removes its
// temporary file.
TEST_F(AtomicFileTest, AFailedWriteKeepsWhatWasThereAndSaysWhy) {
    ASSERT_FALSE(folder.empty());
    const fs::path busy = folder / "busy";
    // A folder at the target path cannot be replaced by a file, which makes the last step of the
    // write fail.
    fs::create_directories(busy / "inside");
    const auto failure = AtomicFile::Write(busy, "text");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("cannot replace " + busy.string()), std::string::npos) << *failure;
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"busy"});

    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the next call.
    std::ofstream(folder / "file") << "x";
    const auto noFolder = AtomicFile::Write(folder / "file" / "below.json", "text");
    ASSERT_TRUE(noFolder.has_value());
    // Searching backwards from position 0 can match at the start alone, so the message has to
    // begin with this text.
    EXPECT_EQ(noFolder->rfind("cannot create " + (folder / "file").string(), 0), 0u) << *noFolder;
    EXPECT_EQ(Text(folder / "file"), "x");
}

TEST_F(AtomicFileTest, AReadGivesTheWholeFileUpToItsCapAndTellsEachOtherOutcome) {
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(AtomicFile::Write(folder / "ten", "0123456789"), std::nullopt);
    fs::create_directories(folder / "dir");
    struct Case {
        const char* name;
        fs::path path;
        // The cap is inclusive: ten bytes pass with a cap of 10, while a cap of 9 gives TooLarge
        // and no text, not the first nine bytes.
        std::size_t cap;
        AtomicFile::ReadStatus status;
        const char* text;
    };
    const Case cases[] = {
        {"at the cap", folder / "ten", 10, AtomicFile::ReadStatus::Read, "0123456789"},
        {"under the cap", folder / "ten", 1 << 20, AtomicFile::ReadStatus::Read, "0123456789"},
        {"a byte over", folder / "ten", 9, AtomicFile::ReadStatus::TooLarge, ""},
        {"missing", folder / "none", 10, AtomicFile::ReadStatus::Missing, ""},
        {"a folder", folder / "dir", 10, AtomicFile::ReadStatus::Unreadable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AtomicFile::ReadResult read = AtomicFile::Read(c.path, c.cap);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
    }
}
