/*
 * Tests a reader that serves files from a single folder, using a temporary directory per test. The
 * cases cover which names are accepted, what a listing contains and when it is renewed, and the
 * size cap. A missing file is an ordinary result, nullopt, while a name that leads out of the
 * folder or a file above the cap raises an exception.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/config/FolderFileReader.h"
#include "support/EngineFixture.h"

using namespace Orvex::Configuration;

TEST(FolderFileReader, ReadsFilesInsideItsFolderOnly) {
    CorvaTest::TempDir root;
    std::filesystem::create_directories(root.Path() / "Configurations" / "sub");
    std::ofstream(root.Path() / "Configurations" / "table_A.json", std::ios::binary) << "[1]";
    std::ofstream(root.Path() / "Configurations" / "sub" / "b.json", std::ios::binary) << "";
    std::ofstream(root.Path() / "secret.json", std::ios::binary) << "secret";

    // ForContent() takes the root, yet names are resolved inside its Configurations folder, so
    // secret.json lies one level above what the reader serves.
    FolderFileReader reader = FolderFileReader::ForContent(root.Path());
    EXPECT_EQ(reader.ReadFileAsText("table_A.json"), std::optional<std::string>("[1]"));
    // An empty file gives an engaged optional holding "", unlike the nullopt for a missing file or
    // a folder.
    EXPECT_EQ(reader.ReadFileAsText("sub/b.json"), std::optional<std::string>(""));
    EXPECT_EQ(reader.ReadFileAsText("missing.json"), std::nullopt);
    EXPECT_EQ(reader.ReadFileAsText("sub"), std::nullopt);
    EXPECT_TRUE(reader.FileExists("table_A.json"));
    EXPECT_FALSE(reader.FileExists("missing.json"));
    EXPECT_TRUE(reader.CanLoadSynchronously("anything.json"));

    auto read = reader.ReadFileAsTextAsync("table_A.json");
    // The task is already complete when it is returned, so the result can be read without pumping
    // frames.
    ASSERT_TRUE(read.IsCompletedSuccessfully());
    EXPECT_EQ(read.GetResult(), std::optional<std::string>("[1]"));

    // Refused are a step up, a path that enters sub and then climbs two levels, an absolute path
    // and an empty name.
    for (const std::string& name : {std::string("../secret.json"), std::string("sub/../../secret.json"),
                                    (root.Path() / "secret.json").string(), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)reader.ReadFileAsText(name), Platform::ArgumentException);
        // The asynchronous form does not throw at the call; the exception is kept in the task and
        // comes out of GetResult().
        auto failed = reader.ReadFileAsTextAsync(name);
        EXPECT_TRUE(failed.IsFaulted());
        EXPECT_THROW((void)failed.GetResult(), Platform::ArgumentException);
    }
}

TEST(FolderFileReader, ListsTheRegularFilesDirectlyInsideItsFolder) {
    CorvaTest::TempDir root;
    std::filesystem::create_directories(root.Path() / "sub");
    std::ofstream(root.Path() / "a.json", std::ios::binary) << "";
    std::ofstream(root.Path() / "sub" / "b.json", std::ios::binary) << "";
    // A link to a regular file is listed like a file, while the folder sub and the file within it
    // are not.
    std::filesystem::create_symlink(root.Path() / "a.json", root.Path() / "link.json");

    std::optional<std::vector<std::string>> names = FolderFileReader(root.Path()).ListFileNames();
    ASSERT_TRUE(names);
    // Sorted because directory iteration has no specified order.
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "link.json"}));
    // A folder that does not exist gives an empty list, not nullopt.
    EXPECT_EQ(FolderFileReader(root.Path() / "missing").ListFileNames(), std::vector<std::string>{});
}

TEST(FolderFileReader, AKeptListingIsTakenAfreshOnceTheFolderChanges) {
    CorvaTest::TempDir root;
    std::ofstream(root.Path() / "a.json", std::ios::binary) << "";
    // A folder last changed long ago: its listing is kept.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // Must come after a.json is written, because creating an entry sets the folder's modification
    // time to the present.
    ASSERT_EQ(::utimensat(AT_FDCWD, root.Path().c_str(), old, 0), 0);
    FolderFileReader reader(root.Path());
    const auto sorted = [&] {
        std::vector<std::string> names = reader.ListFileNames().value();
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(sorted(), (std::vector<std::string>{"a.json"}));
    EXPECT_EQ(sorted(), (std::vector<std::string>{"a.json"}));

    // Creating or removing an entry changes the folder's modification time, and the same reader
    // must then show the new content.
    std::ofstream(root.Path() / "b.json", std::ios::binary) << "";
    EXPECT_EQ(sorted(), (std::vector<std::string>{"a.json", "b.json"}));
    std::filesystem::remove(root.Path() / "a.json");
    EXPECT_EQ(sorted(), (std::vector<std::string>{"b.json"}));
}

TEST(FolderFileReader, RefusesFilesAboveItsCap) {
    CorvaTest::TempDir root;
    std::ofstream(root.Path() / "big.json", std::ios::binary) << std::string(101, 'x');
    std::ofstream(root.Path() / "fits.json", std::ios::binary) << std::string(100, 'x');
    // The cap is inclusive: 100 bytes are read, 101 are refused.
    FolderFileReader reader(root.Path(), 100);
    EXPECT_EQ(reader.ReadFileAsText("fits.json")->size(), 100u);
    try {
        (void)reader.ReadFileAsText("big.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "The file \"" + (root.Path() / "big.json").string() +
                                             "\" has 101 bytes, more than the 100 allowed.");
    }
}
