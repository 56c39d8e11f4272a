/*
 * Checks the two ways of wiping local data against a real temporary folder. One empties the
 * persistent data folder only; the other also runs the installed download cleaner and drops the
 * player preferences. The expected warnings name each step in the order it is logged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PersistenceTestSupport.h"
#include "core/persistence/PersistenceUtils.h"
#include "platform/engine/PlayerPrefs.h"

using Orvex::Persistence::PersistenceUtils;
namespace fs = std::filesystem;

class PersistenceUtilsTest : public CorvaTest::PersistenceTest {};

TEST_F(PersistenceUtilsTest, EmptiesTheFolderWithoutFollowingLinks) {
    CorvaTest::TempDir outside;
    // Sits behind the link made below: the link itself must go, but a cleaner that walked through
    // it would delete this file.
    CorvaTest::WriteFileBytes(outside.Path() / "keep.txt", {1});
    const fs::path root = dataDir.Path();
    CorvaTest::WriteFileBytes(root / "zr1" / "_" / "ds", {1});
    CorvaTest::WriteFileBytes(root / "top.txt", {1});
    fs::create_directory_symlink(outside.Path(), root / "link");

    PersistenceUtils::CleanPersistentData();
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Warning),
        std::vector<std::string>{"[ZQPersistence] Cleaning Persistent Data Path \"" + root.string() + "\""});
    // Emptying a folder that does not exist must return without throwing.
    PersistenceUtils::EmptyDirectory((root / "missing").string());
}

TEST_F(PersistenceUtilsTest, CleanAllLocalDataAlsoClearsDownloadsAndPreferences) {
    int cleaned = 0;
    PersistenceUtils::SetDownloadedContentCleaner([&cleaned] { ++cleaned; });
    Platform::PlayerPrefs::SetInt("rate_prompt_count", 2);
    PersistenceUtils::CleanAllLocalData();
    // The cleaner holds a reference to the local counter, so it is taken out before the counter
    // goes out of scope.
    PersistenceUtils::SetDownloadedContentCleaner(nullptr);
    EXPECT_EQ(cleaned, 1);
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("rate_prompt_count"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "[ZQPersistence] Cleaning Persistent Data Path \"" + dataDir.Path().string() + "\"",
                  "[ZQPersistence] Cleaning all cached downloaded content",
                  "[ZQPersistence] Deleting all player preferences"}));
}
