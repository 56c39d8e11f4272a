#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/persistence/DefaultUserService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "support/CoreFixture.h"

namespace CorvaTest {

// The engine of CoreTest with the save-file base path set to its temporary
// data folder. Installed service implementations are put back to the
// defaults at teardown, after the workers of the services it made are done.
class PersistenceTest : public CoreTest {
protected:
    PersistenceTest();
    void TearDown() override;

    // A service owned by the fixture (kept until teardown).
    Orvex::Persistence::LocalPersistenceService& NewLocalService();
    Orvex::User::DefaultUserService& NewUserService();
    // Steps frames covering `seconds` of engine time (real-time clock
    // included), then waits for the syncs those frames started.
    void Advance(double seconds);
    void WaitForWrites();

    [[nodiscard]] std::string Base() const { return Orvex::Persistence::LocalPersistenceService::BasePath(); }
    // The save and backup files of a domain path ("Settings/d").
    [[nodiscard]] std::filesystem::path SaveFile(const std::string& domainPath) const;
    [[nodiscard]] std::filesystem::path BackupFile(const std::string& domainPath) const;
    // Every regular file under the base folder, relative to it, sorted.
    [[nodiscard]] std::vector<std::string> StoredFiles() const;

    std::vector<std::unique_ptr<Orvex::Persistence::LocalPersistenceService>> localServices;
    std::vector<std::unique_ptr<Orvex::User::DefaultUserService>> userServices;
};

[[nodiscard]] std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::filesystem::path FixturePath(const std::string& name);

// Runs the independent save-file tool (tests/fixtures/persistence/savefile.py)
// with `arguments`; returns its output with the trailing newline removed, and
// its exit status in `status`.
[[nodiscard]] std::string RunSaveFileTool(const std::vector<std::string>& arguments, int& status);

}  // namespace CorvaTest
