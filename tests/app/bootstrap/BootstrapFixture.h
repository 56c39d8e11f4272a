/*
 * Sets up a small but complete content installation for the bootstrap tests: two one-row tables in
 * a build bundle, a catalog over it, and environment settings that lead to a loopback server.
 * Constructing the fixture registers the tables, then writes the bundle, catalog and router, so a
 * test body starts with content version 12 in place. Tests may replace the build, serve remote
 * versions and announce them through a fake backend handler. What the content code publishes in
 * response is collected as text lines and event copies, and the table contents are read back by
 * row name.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "app/content/ContentMetricEvents.h"
#include "core/config/ConfigurationService.h"
#include "core/config/Table.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "platform/assets/Providers.h"
#include "platform/engine/Resources.h"

namespace BootstrapTest {

using namespace Orvex::Configuration;

// A configuration row: an id and a name.
class NamedRow {
public:
    [[nodiscard]] std::int32_t id() const { return id_; }
    [[nodiscard]] const Text& name() const { return name_; }
    // The table is built on the first call and shared afterwards. The strings are the JSON names
    // that Rows() writes, so a change to one side must be made to the other as well.
    static const EntityFields& Fields() {
        static const EntityFields fields = EntityFields::Of<NamedRow>({
            Field<&NamedRow::id_>("id"),
            Field<&NamedRow::name_>("name"),
        });
        return fields;
    }

private:
    std::int32_t id_ = 0;
    Text name_;
};

// The two tables of the test content, in registry order: "table_TierInfo"
// and "table_Arena".
class TierTable : public Table<std::int32_t, NamedRow> {
public:
    // The third argument is the table's file stem: "table_TierInfo" here matches
    // "Configurations/table_TierInfo.json" in TierKey. If the two differ, the content written
    // under the key no longer belongs to this table.
    static TableSchemaAttribute Schema() {
        return TableSchemaAttribute("TierInfo", typeid(NamedRow), "table_TierInfo", "1.0.0",
                                    TableSchemaAttribute::DataSourceType::Legacy);
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const NamedRow& row) const override { return row.id(); }
};
class ArenaTable : public Table<std::int32_t, NamedRow> {
public:
    static TableSchemaAttribute Schema() {
        return TableSchemaAttribute("Arena", typeid(NamedRow), "table_Arena", "1.0.0",
                                    TableSchemaAttribute::DataSourceType::Legacy);
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const NamedRow& row) const override { return row.id(); }
};

inline constexpr const char* TierKey = "Configurations/table_TierInfo.json";
inline constexpr const char* ArenaKey = "Configurations/table_Arena.json";
// Rows("bronze") gives [{"id":1,"name":"bronze"}]. The name is pasted in unescaped, so it must
// hold no quotes or backslashes. The id is fixed at 1, the row that NameInTable looks up.
inline std::string Rows(const std::string& name) { return R"([{"id":1,"name":")" + name + R"("}])"; }

// The backend client's side of the content versions: keeps the callback and
// announces versions on cue.
class FakeVersionAnnouncer final : public Orvex::Net::IProtoNetworkHandler {
public:
    void RegisterToNewContentVersion(Orvex::Net::NewContentVersionCallback callback) override {
        callback_ = std::move(callback);
    }
    void Announce(std::int32_t version) {
        // Runs the callback directly in the caller. An announcement made before anything has
        // registered is dropped, not kept for later.
        if (callback_) callback_(version);
    }

private:
    Orvex::Net::NewContentVersionCallback callback_;
};

// Every record the content version manager publishes, as lines of text.
class PublishedRecords {
public:
    PublishedRecords() {
        using namespace Corvalis::Content;
        using Orvex::Core::GlobalEventDispatcher;
        // Each handler captures this, so the object must stay at one address for as long as the
        // subscriptions live. All handlers append to the same lines vector, which keeps the order
        // between different kinds of event.
        subscriptions_.push_back(GlobalEventDispatcher::Subscribe<
                                 Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent>(
            [this](const auto&) { lines.push_back("loaded"); }));
        subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationUpdateEvent>(
            [this](const ConfigurationUpdateEvent& e) {
                updates.push_back(e);
                // An update from 12 to 15 with three files reads "update 12->15 files 3". Elapsed
                // time and size are left out of the line and can be read from the copy in updates.
                lines.push_back("update " + std::to_string(e.PreviousVersion) + "->" +
                                std::to_string(e.NextVersion) + " files " +
                                std::to_string(e.FilesDownloaded));
            }));
        subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationRestoreEvent>(
            [this](const ConfigurationRestoreEvent& e) {
                restores.push_back(e);
                lines.push_back("restore " + e.FaultyContentVersion + "->" + e.FallbackContentVersion + " " +
                                e.Success + " " + e.Reason + " " + e.FaultyTableName.value_or("<none>"));
            }));
        subscriptions_.push_back(GlobalEventDispatcher::Subscribe<DownloadedConfigurationKeyMismatchEvent>(
            [this](const DownloadedConfigurationKeyMismatchEvent& e) {
                lines.push_back("mismatch " + e.missingKey + " " + std::to_string(e.currentContentVersion) +
                                " " + std::to_string(e.targetContentVersion));
            }));
        subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationDownloadFailureEvent>(
            [this](const ConfigurationDownloadFailureEvent& e) {
                lines.push_back("download_failure " + std::to_string(e.currentContentVersion) + " " +
                                std::to_string(e.targetContentVersion) + " " + e.reason);
            }));
    }

    std::vector<std::string> lines;
    std::vector<Corvalis::Content::ConfigurationUpdateEvent> updates;
    std::vector<Corvalis::Content::ConfigurationRestoreEvent> restores;

private:
    // Declared after the vectors that the handlers write to, so it is destroyed before them.
    std::vector<Platform::Subscription> subscriptions_;
};

// The content fixture with the two tables in the build (content version 12)
// and the build environment router selecting "Production", whose content
// storage is the loopback server.
class BootstrapContentTest : public CorvaTest::ContentTest {
protected:
    BootstrapContentTest() {
        // GoogleTest builds a new fixture for each test, while the function's static runs its
        // initialiser once per process. The tables are therefore registered a single time, with
        // the tier table before the arena table.
        static const bool registered = [] {
            ConfigurationUtils::RegisterTable<TierTable>();
            ConfigurationUtils::RegisterTable<ArenaTable>();
            return true;
        }();
        (void)registered;
        WriteBuild({{TierKey, Rows("bronze")}, {ArenaKey, Rows("hall")}});
        WriteRouter();
    }
    ~BootstrapContentTest() override {
        // The names were handed to static Resources calls, which do not end with the fixture, so
        // they are withdrawn here to keep one test's router out of the next.
        for (const auto& name : resources_) Platform::Resources::Unregister(name);
    }

    // Replaces the build's content with these files (key to text).
    void WriteBuild(const std::map<std::string, std::string>& files) {
        // The map hands its files over sorted by key, so the arena table comes before the tier
        // table in the bundle, whatever order the caller wrote them in.
        std::vector<std::pair<std::string, std::string>> assets(files.begin(), files.end());
        Write(build.Path() / "Linux" / "configs.bundle", CorvaTest::BundleJson(assets));
        // The bundle has to stay the first entry: the {0} on each text asset below refers to it by
        // position. Each text asset also carries the label "config", which the content manager is
        // set up with.
        std::vector<CorvaTest::CatalogEntry> entries{{{"configs_bundle"},
                                                      "{RuntimePath}/Linux/configs.bundle",
                                                      Platform::Assets::AssetBundleProvider::Id,
                                                      "AssetBundle"}};
        for (const auto& [key, text] : files) {
            entries.push_back(
                {{key, "config"}, key, Platform::Assets::BundledAssetProvider::Id, "TextAsset", {0}});
        }
        Write(build.Path() / "catalog.json", CorvaTest::CatalogJson(entries, "build"));
    }

    // Serves a remote version holding these files in one bundle.
    void ServeVersion(std::int32_t version, const std::map<std::string, std::string>& files) {
        std::vector<std::pair<std::string, std::string>> assets(files.begin(), files.end());
        // Built once and used for both the served file and the size in the catalog, so the two
        // agree to the byte.
        std::string bundle = CorvaTest::BundleJson(assets);
        server.SetFile(RemotePath(version, "configs.bundle"), bundle);
        std::vector<CorvaTest::CatalogEntry> entries{{{"configs_bundle"},
                                                      "{DynamicLoadPath}/Linux/configs.bundle",
                                                      Platform::Assets::AssetBundleProvider::Id,
                                                      "AssetBundle",
                                                      {},
                                                      static_cast<std::int64_t>(bundle.size())}};
        for (const auto& [key, text] : files) {
            entries.push_back(
                {{key, "config"}, key, Platform::Assets::BundledAssetProvider::Id, "TextAsset", {0}});
        }
        ServeCatalog(version, entries);
    }

    // The router and one settings resource per environment; every one points
    // at the loopback content storage and the given backend endpoint.
    void WriteRouter(const std::string& vorlinkEndpoint = "tls://127.0.0.1:1") {
        // Registered before the resources that use this type are added. A second call with another
        // endpoint overwrites the same files.
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        const char* names[] = {"Development", "Testing", "Staging", "Production"};
        std::string list;
        for (const char* name : names) {
            // All four settings share the same display name, storage address and content version
            // 12, so the outcome does not depend on which of them is picked. The default backend
            // endpoint is only an address to fill the field; tests that connect bring their own.
            WriteResource(
                std::string("Boot") + name + "Settings",
                R"({"type":"BuildEnvironmentSettings","data":{"displayName":"Production",)"
                R"("dataStorageEndPoint":")" +
                    server.BaseUrl() + R"(","networkSettings":{"vorlinkEndpoint":")" + vorlinkEndpoint +
                    R"("},"contentProfile":{"identifier":"corva","generationVersion":"g3","contentVersion":12}}})");
            // Builds the quoted, comma-separated list for the router, beginning
            // "BootDevelopmentSettings","BootTestingSettings". The comma is put before every name
            // but the first.
            list += std::string(list.empty() ? "" : ",") + "\"Boot" + name + "Settings\"";
        }
        WriteResource(
            "BuildEnvironmentRouter",
            R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Production","settings":[)" +
                list + "]}}");
        // Added last, when the router and all the settings it names are on disk.
        Platform::Resources::AddDataFolder(resourceFolder_.Path());
    }

    // Before the router's first use: no router resource any more.
    void RemoveRouter() { Platform::Resources::Unregister("BuildEnvironmentRouter"); }

    // Creates missing folders and replaces an existing file whole. Binary mode writes the text
    // byte for byte, without newline translation.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // The text of a loaded table row's name (id 1).
    template <class T>
    std::string NameInTable() {
        // A missing table, a missing row and a row without a name give "<no table>", "<no row>"
        // and an empty string, so a failed comparison shows how far the load got.
        auto table = Orvex::Configuration::ConfigurationService::Get<T>();
        if (!table) return "<no table>";
        auto row = table->Find(1);
        return row == nullptr ? "<no row>" : row->name().value_or("");
    }

    // As a member it subscribes before the constructor's body writes any content, so it hears
    // events from the very start of a test.
    PublishedRecords records;
    FakeVersionAnnouncer backend;

private:
    // The resource's name is the file name without ".json". It is remembered so that the
    // destructor can unregister it.
    void WriteResource(const std::string& name, const std::string& text) {
        std::ofstream(resourceFolder_.Path() / (name + ".json")) << text;
        resources_.push_back(name);
    }

    // Members are destroyed after the destructor's body, so the folder still exists while the
    // names are being unregistered.
    CorvaTest::TempDir resourceFolder_;
    std::vector<std::string> resources_;
};

}  // namespace BootstrapTest
