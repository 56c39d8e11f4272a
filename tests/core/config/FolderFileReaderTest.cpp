#include "core/config/FolderFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

using namespace Orvex::Configuration;

TEST(FolderFileReader, ReadsFilesInsideItsFolderOnly) {
    CorvaTest::TempDir root;
    std::filesystem::create_directories(root.Path() / "Configurations" / "sub");
    std::ofstream(root.Path() / "Configurations" / "table_A.json", std::ios::binary) << "[1]";
    std::ofstream(root.Path() / "Configurations" / "sub" / "b.json", std::ios::binary) << "";
    std::ofstream(root.Path() / "secret.json", std::ios::binary) << "secret";

    FolderFileReader reader = FolderFileReader::ForContent(root.Path());
    EXPECT_EQ(reader.ReadFileAsText("table_A.json"), std::optional<std::string>("[1]"));
    EXPECT_EQ(reader.ReadFileAsText("sub/b.json"), std::optional<std::string>(""));
    EXPECT_EQ(reader.ReadFileAsText("missing.json"), std::nullopt);
    EXPECT_EQ(reader.ReadFileAsText("sub"), std::nullopt);
    EXPECT_TRUE(reader.FileExists("table_A.json"));
    EXPECT_FALSE(reader.FileExists("missing.json"));
    EXPECT_TRUE(reader.CanLoadSynchronously("anything.json"));

    auto read = reader.ReadFileAsTextAsync("table_A.json");
    ASSERT_TRUE(read.IsCompletedSuccessfully());
    EXPECT_EQ(read.GetResult(), std::optional<std::string>("[1]"));

    for (const std::string& name : {std::string("../secret.json"), std::string("sub/../../secret.json"),
                                    (root.Path() / "secret.json").string(), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)reader.ReadFileAsText(name), Platform::ArgumentException);
        auto failed = reader.ReadFileAsTextAsync(name);
        EXPECT_TRUE(failed.IsFaulted());
        EXPECT_THROW((void)failed.GetResult(), Platform::ArgumentException);
    }
}

TEST(FolderFileReader, RefusesFilesAboveItsCap) {
    CorvaTest::TempDir root;
    std::ofstream(root.Path() / "big.json", std::ios::binary) << std::string(101, 'x');
    std::ofstream(root.Path() / "fits.json", std::ios::binary) << std::string(100, 'x');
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
