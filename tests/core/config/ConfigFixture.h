#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "FixtureTables.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "core/config/JsonConfigurationLoader.h"
#include "support/CoreFixture.h"

namespace ConfigFixtures {

// A folder reader that counts reads per file, can hold chosen files back
// until the test releases them, and can refuse synchronous loading.
class ScriptedReader final : public IFileReader {
public:
    explicit ScriptedReader(std::filesystem::path folder) : inner_(std::move(folder)) {}

    std::optional<std::string> ReadFileAsText(const std::string& fileName) override {
        Count(fileName);
        return inner_.ReadFileAsText(fileName);
    }
    bool FileExists(const std::string& fileName) override {
        ++existenceChecks;
        return inner_.FileExists(fileName);
    }
    std::optional<std::vector<std::string>> ListFileNames() override {
        ++listings;
        if (!listable.load()) return std::nullopt;
        return inner_.ListFileNames();
    }
    Platform::Task<std::optional<std::string>> ReadFileAsTextAsync(const std::string& fileName) override {
        Count(fileName);
        {
            std::lock_guard lock(mutex_);
            if (held_.contains(fileName)) {
                Platform::TaskCompletionSource<std::optional<std::string>> gate;
                gates_[fileName].push_back(gate);
                waiting_.notify_all();
                return gate.GetTask();
            }
        }
        return inner_.ReadFileAsTextAsync(fileName);
    }
    bool CanLoadSynchronously(const std::string&) override { return synchronous.load(); }

    // Reads of `fileName` wait until Release.
    void Hold(const std::string& fileName) {
        std::lock_guard lock(mutex_);
        held_.insert(fileName);
    }
    // Blocks until `count` reads of `fileName` are waiting (false after 30 s,
    // a guard against a hung test).
    bool WaitUntilWaiting(const std::string& fileName, std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        return waiting_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return gates_[fileName].size() >= count; });
    }
    // Later reads of `fileName` pass; waiting ones keep waiting.
    void StopHolding(const std::string& fileName) {
        std::lock_guard lock(mutex_);
        held_.erase(fileName);
    }
    // Completes the waiting reads of `fileName` with the file's text, on the
    // calling thread.
    void ReleaseWaiting(const std::string& fileName) {
        std::vector<Platform::TaskCompletionSource<std::optional<std::string>>> gates;
        {
            std::lock_guard lock(mutex_);
            gates.swap(gates_[fileName]);
        }
        for (auto& gate : gates) gate.TrySetResult(inner_.ReadFileAsText(fileName));
    }
    void Release(const std::string& fileName) {
        StopHolding(fileName);
        ReleaseWaiting(fileName);
    }
    int Reads(const std::string& fileName) {
        std::lock_guard lock(mutex_);
        return reads_[fileName];
    }
    int TotalReads() {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [name, count] : reads_) total += count;
        return total;
    }

    std::atomic<bool> synchronous{true};
    // Whether ListFileNames answers (else none, as for a reader that cannot list).
    std::atomic<bool> listable{true};
    std::atomic<int> existenceChecks{0};
    std::atomic<int> listings{0};

private:
    void Count(const std::string& fileName) {
        std::lock_guard lock(mutex_);
        ++reads_[fileName];
    }

    FolderFileReader inner_;
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::set<std::string> held_;
    std::map<std::string, std::vector<Platform::TaskCompletionSource<std::optional<std::string>>>> gates_;
    std::map<std::string, int> reads_;
};

// Records every notification as text: "processed FixtureItems", "clear",
// "modified" ("processed -" for a load that yielded no table).
class RecordingPlugin final : public IConfigurationPlugin {
public:
    void OnProcessedTable(const std::shared_ptr<ITable>& table, const std::optional<TableRuntimeInfo>& info,
                          const std::shared_ptr<IFileReader>&) override {
        Record("processed " + (table != nullptr && info ? info->Schema.TableName : std::string("-")));
    }
    void OnTablesCacheClear() override { Record("clear"); }
    void OnTableDataModified() override { Record("modified"); }

    std::vector<std::string> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    void Record(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// Collects a preload's progress reports; WaitFor blocks until `count` have
// arrived (false after 30 s, a guard against a hung test).
class ProgressLog {
public:
    ProgressCallback Callback() {
        return [this](int percentage) {
            std::lock_guard lock(mutex_);
            reports_.push_back(percentage);
            arrived_.notify_all();
        };
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return reports_.size() >= count; });
    }
    std::vector<int> Reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int> reports_;
};

// The bundled fixture content (tests/fixtures/content).
inline std::filesystem::path BundledContent() {
    return std::filesystem::path(CORVA_FIXTURES_DIR) / "content";
}

// An engine with a temporary content folder, a recording plugin and a loader
// over a scripted reader installed in ConfigurationService.
class ConfigTest : public CorvaTest::CoreTest {
protected:
    ConfigTest() {
        RegisterFixtureTables();
        std::filesystem::create_directories(Folder());
        reader = std::make_shared<ScriptedReader>(Folder());
        loader = std::make_shared<JsonConfigurationLoader>(reader);
        ConfigurationService::Setup(loader);
        ConfigurationService::AddPlugin(plugin);
    }
    void TearDown() override {
        ConfigurationService::Remove(plugin);
        ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }

    // The folder of the table files.
    [[nodiscard]] std::filesystem::path Folder() const {
        return dataDir.Path() / "content" / "Configurations";
    }
    void Write(const std::string& fileName, const std::string& text) const {
        std::ofstream(Folder() / fileName, std::ios::binary) << text;
    }
    // Copies every bundled fixture table file into the content folder.
    void WriteFixtureContent() const {
        for (const auto& entry :
             std::filesystem::directory_iterator(BundledContent() / FolderFileReader::ConfigurationsFolder)) {
            if (entry.path().extension() == ".json") {
                std::filesystem::copy_file(entry.path(), Folder() / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }

    std::shared_ptr<ScriptedReader> reader;
    std::shared_ptr<JsonConfigurationLoader> loader;
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
};

}  // namespace ConfigFixtures
