#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/environment/AddressedAssetsTypes.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/engine/Application.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"

namespace CorvaTest {

// Records every listener call as a line of text.
class RecordingListener final : public Orvex::AddressedAssets::IGlobalAddressedAssetsListener {
public:
    void OnInitialized(std::int32_t version, bool fastMode) override {
        calls.push_back("initialized " + std::to_string(version) + (fastMode ? " fast" : ""));
    }
    void OnStartedCheckingForUpdates() override { calls.push_back("checking"); }
    void OnFinishedCheckingForUpdates(bool available, std::int32_t version) override {
        calls.push_back(std::string("checked ") + (available ? "new " : "none ") + std::to_string(version));
    }
    void OnDownloadProgress(std::int32_t version, const std::string& asset, float progress) override {
        calls.push_back("progress " + std::to_string(version) + " " + asset + " " + std::to_string(progress));
    }
    void OnContentDownloadFinished(
        const Orvex::AddressedAssets::ContentDownloadOperationResult& result) override {
        calls.push_back("downloaded " + std::to_string(result.Version));
    }
    void OnNewContentInstalled(std::int32_t version) override {
        calls.push_back("installed " + std::to_string(version));
    }

    [[nodiscard]] std::size_t CountStartingWith(const std::string& prefix) const {
        std::size_t count = 0;
        for (const auto& c : calls) count += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    std::vector<std::string> calls;
};

// One location of a catalog written by a test.
struct CatalogEntry {
    CatalogEntry(std::vector<std::string> keys, std::string internalId, std::string provider,
                 std::string type, std::vector<int> dependencies = {}, std::int64_t size = 0,
                 bool raw = false)
        : keys(std::move(keys)),
          internalId(std::move(internalId)),
          provider(std::move(provider)),
          type(std::move(type)),
          dependencies(std::move(dependencies)),
          size(size),
          raw(raw) {}

    std::vector<std::string> keys;
    std::string internalId;
    std::string provider;
    std::string type;
    std::vector<int> dependencies;
    std::int64_t size = 0;
    bool raw = false;
    std::string hash;
    std::string decryptionKey;
};

std::string CatalogJson(const std::vector<CatalogEntry>& entries, const std::string& locatorId = "test");
std::string BundleJson(const std::vector<std::pair<std::string, std::string>>& assets);

// An engine with the content layer configured on a build folder written by
// the test, and a loopback server standing in for the remote storage.
//
// The build (content version 12, generation "g3", environment "Production",
// application version 1.2.0) ships "catalog.json" with one bundle
// "Linux/configs.bundle" holding "Configurations/table_TierInfo.json".
// Remote versions live at <server>/g3/<N>/Linux/.
class ContentTest : public CoreTest {
protected:
    static constexpr std::int32_t BuildVersion = 12;
    static constexpr const char* BuildTierText = R"([{"id":1,"name":"bronze"}])";

    ContentTest();
    void TearDown() override;

    [[nodiscard]] Orvex::AddressedAssets::EnvironmentContext Context() const;
    // Writes zq_settings.json (with an optional local server address).
    void WriteRuntimeSettings(const std::string& endpointOverride = "");
    // Puts catalog_<version>.json on the server.
    void ServeCatalog(std::int32_t version, const std::vector<CatalogEntry>& entries);
    // A remote version with its own bundle holding table_TierInfo.json = `tierText`.
    void ServeTierVersion(std::int32_t version, const std::string& tierText);
    [[nodiscard]] std::string RemotePath(std::int32_t version, const std::string& file) const {
        return "/g3/" + std::to_string(version) + "/Linux/" + file;
    }

    // Runs zero-length frames until the task completes (real I/O may be involved).
    template <class T>
    void Await(const Platform::Task<T>& task) {
        ASSERT_TRUE(PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }))
            << "the task never completed";
    }
    // Initialises the layer for Context() and waits for it.
    std::int32_t Initialize();
    // The text of an addressed text asset, loaded and released.
    std::string LoadText(const std::string& key);

    TempDir build;
    // This test's own client (the layer borrows it).
    std::unique_ptr<Platform::Http::CurlHttpClient> http = std::make_unique<Platform::Http::CurlHttpClient>();
    LoopbackHttpServer server;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

}  // namespace CorvaTest
