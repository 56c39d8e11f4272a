/*
 * Gives the persistence tests a fixture and file helpers. Services made through the fixture are
 * kept in its vectors, so WaitForWrites can reach the local ones and wait for the syncs they have
 * running. Tests step time with Advance or sync a service themselves, then look at the files
 * through the path and byte helpers. RunSaveFileTool puts a Python script's view of a save file
 * beside the one of the C++ code.
 */
#include "PersistenceTestSupport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"

namespace CorvaTest {

namespace fs = std::filesystem;
using Orvex::Persistence::LocalPersistenceService;

PersistenceTest::PersistenceTest() { LocalPersistenceService::SetBasePath(); }

void PersistenceTest::TearDown() {
    // The facades let go of the test's services first, then running syncs finish while the data
    // folder is still there. The second wait covers syncs started during the base teardown.
    Orvex::User::UserService::SetImplementation(nullptr);
    Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
    WaitForWrites();
    CoreTest::TearDown();
    WaitForWrites();
}

LocalPersistenceService& PersistenceTest::NewLocalService() {
    localServices.push_back(std::make_unique<LocalPersistenceService>());
    return *localServices.back();
}

Orvex::User::DefaultUserService& PersistenceTest::NewUserService() {
    userServices.push_back(std::make_unique<Orvex::User::DefaultUserService>());
    return *userServices.back();
}

void PersistenceTest::Advance(double seconds) {
    constexpr double FrameSeconds = 0.1;
    // Rounds up to whole frames, so at least the asked time passes: 0.25 seconds gives 2.5, hence
    // 3 frames and 0.3 seconds.
    Frames(static_cast<int>(std::ceil(seconds / FrameSeconds)), FrameSeconds);
    WaitForWrites();
}

void PersistenceTest::WaitForWrites() {
    for (const auto& service : localServices) service->WaitForRunningSyncs();
}

fs::path PersistenceTest::SaveFile(const std::string& domainPath) const {
    return LocalPersistenceService::GetSaveFilePath(domainPath);
}

fs::path PersistenceTest::BackupFile(const std::string& domainPath) const {
    return LocalPersistenceService::GetBackupFilePath(domainPath);
}

std::vector<std::string> PersistenceTest::StoredFiles() const {
    std::vector<std::string> files;
    // A base folder that was never created counts as holding no files; the directory iterator
    // would throw on it.
    if (!fs::is_directory(Base())) return files;
    for (const auto& entry : fs::recursive_directory_iterator(Base())) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(Base()).string());
    }
    // Directory iteration has no fixed order, so sorting makes the list comparable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, just like an empty file.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // Creates the parent folders first, because opening an output stream does not create them.
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path FixturePath(const std::string& name) { return fs::path(CORVA_PERSISTENCE_FIXTURES) / name; }

namespace {
// Single quotes for the shell; the arguments are the tests' own texts.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Closes the quoted text, adds an escaped quote and opens it again: it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
}  // namespace

std::string RunSaveFileTool(const std::vector<std::string>& arguments, int& status) {
    std::string command =
        Quoted(CORVA_PERSISTENCE_PYTHON) + " " + Quoted(FixturePath("savefile.py").string());
    for (const auto& argument : arguments) command += " " + Quoted(argument);
    // Error output joins the normal output, so a Python traceback appears in the returned text.
    command += " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return "could not start: " + command;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int raw = ::pclose(pipe);
    // A shell that did not exit normally gives -1, the same status as a pipe that could not be
    // opened.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

}  // namespace CorvaTest
