/*
 * Drives the content version manager from announcement to installed tables: a version is put on
 * the test server, announced through the backend, then downloaded and applied. Outcomes are read
 * from several sides at once: the installed version, a name in a loaded table, the recorded report
 * lines, the log, and the versions remembered as applied or failed. The shipped version is 12, and
 * the tests move to 15 and 16. The content layer and the configuration service are reached through
 * static calls, so their state outlives a manager and has to be undone after a test. Most tests
 * begin with Start; those about a failed or skipped initialisation build their own manager
 * instead.
 */
#include <gtest/gtest.h>

#include "BootstrapFixture.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/install/IFoundationCustomizer.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/ConfigurationService.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"

using namespace BootstrapTest;
using Corvalis::Content::ZQContentVersionManager;
using Orvex::AddressedAssets::ZQAddressedAssets;
using Orvex::Configuration::ConfigurationService;
using Platform::LogLevel;

namespace {

// The trailing space belongs to the prefix. Logged puts it in front of the text, so expectations
// in the tests carry the bare message.
constexpr const char* Prefix = "[ZQContentVersionManager]: ";

class ContentVersions : public BootstrapContentTest {
protected:
    // The manager initialised, the default customiser's loader installed and
    // the build's tables loaded, as the initialising state leaves them.
    void Start() {
        // The manager gets the address of the fixture's backend, which is how a later Announce
        // reaches it. The backend must therefore outlive the manager.
        manager = std::make_unique<ZQContentVersionManager>(
            Corvalis::Content::ZQContentProjectSettings{{"config"}}, &backend);
        auto init = manager->InitializeAsync();
        Await(init);
        ASSERT_TRUE(init.IsCompletedSuccessfully());
        // The loader has to be in place before the preload, because the configuration service
        // loads its tables through it.
        ConfigurationService::Setup(Corvalis::Install::FoundationDefaultCustomizer().CreateConfigLoader());
        auto preload = ConfigurationService::PreloadAllAsync();
        Await(preload);
        ASSERT_TRUE(preload.IsCompletedSuccessfully());
        // Tests compare the whole vector of lines, so whatever initialising and preloading
        // recorded is dropped here. Only lines is cleared; updates and restores keep what they
        // hold.
        records.lines.clear();
    }
    void TearDown() override {
        // The manager goes first, while the backend it points to still exists in the base fixture.
        manager.reset();
        // Tests that never call Start may leave no loader installed, and then there is no cache to
        // clear. Otherwise the loader is removed, so that it does not carry over into the next
        // test of the process.
        if (ConfigurationService::Loader() != nullptr) {
            ConfigurationService::ClearEntireCache();
            ConfigurationService::Setup(nullptr);
        }
        BootstrapContentTest::TearDown();
    }

    // Waits for the whole update. An empty result means the manager started no download or its
    // download threw; if the task itself did not complete, the result is empty too, but the
    // expectation has already failed the test.
    std::optional<Orvex::AddressedAssets::ContentDownloadOperationResult> Apply() {
        auto apply = manager->DownloadAndApplyConfiguration();
        Await(apply);
        EXPECT_TRUE(apply.IsCompletedSuccessfully());
        return apply.IsCompletedSuccessfully() ? apply.GetResult() : std::nullopt;
    }
    // The version is written into the tier row, so version 15 yields the name "v15". Reading that
    // name back shows which version the loaded tables came from.
    void ServeGood(std::int32_t version) {
        ServeVersion(version, {{TierKey, Rows("v" + std::to_string(version))}, {ArenaKey, Rows("hall")}});
    }
    bool Logged(LogLevel level, const std::string& text) { return log.Contains(level, Prefix + text); }

    std::unique_ptr<ZQContentVersionManager> manager;
};

TEST_F(ContentVersions, WithoutAnAnnouncedVersionNothingIsDownloaded) {
    Start();
    // -1 stands for no version here, as it does for the last failed version further down.
    EXPECT_EQ(manager->LatestContentVersion(), -1);
    EXPECT_EQ(Apply(), std::nullopt);
    EXPECT_TRUE(
        Logged(LogLevel::Error, "Failed to download new configuration. Invalid latest content version!"));
    // No request at all shows that the manager refuses before it touches the network.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(records.lines.empty());
}

TEST_F(ContentVersions, TheRunningVersionIsNotDownloadedAgain) {
    Start();
    // 12 is the version already running, so the announcement is noted but leaves nothing to fetch.
    backend.Announce(12);
    EXPECT_TRUE(Logged(LogLevel::Info, "New content version detected: 12"));
    EXPECT_EQ(Apply(), std::nullopt);
    EXPECT_TRUE(
        Logged(LogLevel::Info,
               "Nothing new to download. The current content version is the same as the latest (12)"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ContentVersions, AnAnnouncedVersionIsInstalledReloadedAndRememberedAsApplied) {
    Start();
    ServeGood(15);
    backend.Announce(15);
    Frames(3, 0.5);  // the update's time runs on the game clock
    auto result = Apply();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Success());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    EXPECT_EQ(NameInTable<TierTable>(), "v15");
    EXPECT_EQ(manager->GetLastContentVersionAppliedSuccessfully(), 15);
    EXPECT_EQ(manager->GetLastFailedContentVersion(), -1);
    // The order counts: the tables are reloaded before the update is reported. The file count
    // comes from the result, so the expectation does not depend on how many files the test server
    // splits a version into.
    EXPECT_EQ(records.lines,
              (std::vector<std::string>{"loaded", "update 12->15 files " + std::to_string(result->Count)}));
    ASSERT_EQ(records.updates.size(), 1u);
    EXPECT_EQ(records.updates[0].FilesSize, result->Size);
    EXPECT_GE(records.updates[0].Time, 0.0f);
    EXPECT_TRUE(Logged(LogLevel::Info, "Installing new content..."));
    EXPECT_TRUE(Logged(LogLevel::Info, "New content downloaded finished. Waiting for install command."));
    EXPECT_TRUE(Logged(LogLevel::Info, "New content installed. Current version is now: 15"));
    EXPECT_FALSE(manager->PendingUpdatesReadyToInstall());
}

TEST_F(ContentVersions, AVersionThatFailedUnderThisApplicationVersionIsSkippedUntilAnUpdate) {
    Start();
    ServeGood(15);
    // Marks the version directly instead of provoking a failure, so only the skipping is under
    // test.
    manager->SaveFailedContentVersion(15);
    backend.Announce(15);
    EXPECT_EQ(Apply(), std::nullopt);
    EXPECT_TRUE(Logged(
        LogLevel::Error,
        "The content version \"15\" failed to load in previous runs with the current application binary "
        "version \"1.2.0\". Skipping this content version."));
    EXPECT_TRUE(server.Requests().empty());

    // A new application binary starts with no remembered versions.
    Platform::Application::SetVersion("1.3.0");
    EXPECT_EQ(manager->GetLastFailedContentVersion(), -1);
    // The announcement of 15 still stands. The failure mark belongs to 1.2.0, so under 1.3.0 the
    // same version is downloaded and applied.
    auto result = Apply();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    EXPECT_EQ(manager->GetLastContentVersionAppliedSuccessfully(), 15);
    Platform::Application::SetVersion("1.2.0");
    // Back under 1.2.0 the old mark is still there, and the success under 1.3.0 does not count:
    // both memories are kept per application version.
    EXPECT_EQ(manager->GetLastFailedContentVersion(), 15);
    EXPECT_EQ(manager->GetLastContentVersionAppliedSuccessfully(), 12)
        << "none remembered: the shipped version";
}

TEST_F(ContentVersions, ACatalogWithoutATableFileIsReportedRememberedAsFailedAndNotInstalled) {
    Start();
    // The arena table is left out of the served version. The manager finds this after the download
    // but before the install.
    ServeVersion(15, {{TierKey, Rows("v15")}});
    backend.Announce(15);
    auto result = Apply();
    // A result is returned although nothing was installed, so a present result proves only that
    // the download ran.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 12);
    EXPECT_EQ(NameInTable<TierTable>(), "bronze");
    EXPECT_EQ(manager->GetLastFailedContentVersion(), 15);
    EXPECT_EQ(records.lines, (std::vector<std::string>{"mismatch Configurations/table_Arena.json 12 15"}));
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Missing Configuration key \"Configurations/table_Arena.json\" in new downloaded "
                       "catalog version 15"));
    EXPECT_TRUE(manager->PendingUpdatesReadyToInstall()) << "the download waits; nothing installed it";
}

TEST_F(ContentVersions, APreloadFailureAfterAnInstallRestoresTheLastAppliedVersion) {
    ExpectLoggedExceptions();
    Start();
    ServeGood(15);
    backend.Announce(15);
    ASSERT_TRUE(Apply().has_value());
    // The arena file exists this time, so the check for missing keys passes and the fault shows
    // only when the tables are preloaded, after 16 has been installed.
    ServeVersion(16, {{TierKey, Rows("v16")}, {ArenaKey, "not a table"}});
    backend.Announce(16);
    records.lines.clear();
    auto result = Apply();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    EXPECT_EQ(NameInTable<TierTable>(), "v15");
    EXPECT_EQ(manager->GetLastFailedContentVersion(), 16);
    EXPECT_EQ(manager->GetLastContentVersionAppliedSuccessfully(), 15);
    // The exception's type name is cut to 20 characters, which drops the final "n". The last field
    // is the table that failed.
    EXPECT_EQ(records.lines, (std::vector<std::string>{"restore 16->15 True TableLoadingExceptio Arena"}));
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed to preload configuration files from content version \"16\""));
    EXPECT_TRUE(
        Logged(LogLevel::Info, "Initiating configuration restore.. From content version \"16\" to \"15\""));
    EXPECT_TRUE(Logged(LogLevel::Info, "Configuration restored successfully to version \"15\""));
}

TEST_F(ContentVersions, ARestoreFromTheLastAppliedVersionItselfGoesToTheShippedVersion) {
    Start();
    ServeGood(15);
    backend.Announce(15);
    ASSERT_TRUE(Apply().has_value());
    records.lines.clear();
    // The running version 15 is also the last one applied, so going back to it would change
    // nothing. The restore falls through to 12.
    auto restore = manager->RestoreLastConfigurationAppliedSuccessfully(std::make_exception_ptr(
        Orvex::Configuration::TableLoadingException("AVeryLongTableNameOfTheGame", "broken")));
    Await(restore);
    ASSERT_TRUE(restore.IsCompletedSuccessfully());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 12);
    EXPECT_EQ(NameInTable<TierTable>(), "bronze");
    // Both names are cut to 20 characters: the 27 of the table name end after "Of".
    EXPECT_EQ(records.lines,
              (std::vector<std::string>{"restore 15->12 True TableLoadingExceptio AVeryLongTableNameOf"}));
}

TEST_F(ContentVersions, ARestoreWithNothingRememberedGoesToTheShippedVersion) {
    Start();
    ServeGood(15);
    // Installing behind the manager's back changes the current version but leaves its memory of
    // applied versions empty.
    auto installed = ZQAddressedAssets::LoadAndInstallCatalogAsync(15);  // not through the manager
    Await(installed);
    ASSERT_TRUE(installed.IsCompletedSuccessfully());
    auto restore = manager->RestoreLastConfigurationAppliedSuccessfully(
        std::make_exception_ptr(std::runtime_error("loader gone")));
    Await(restore);
    ASSERT_TRUE(restore.IsCompletedSuccessfully());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 12);
    EXPECT_EQ(records.lines, (std::vector<std::string>{"restore 15->12 True runtime_error <none>"}));
}

TEST_F(ContentVersions, AFailedRestoreIsReportedAndReachesTheCaller) {
    Start();
    ServeGood(15);
    backend.Announce(15);
    ASSERT_TRUE(Apply().has_value());
    // The shipped content is gone from the build: the way back cannot load.
    WriteBuild({{TierKey, Rows("bronze")}});
    // Without this the tables already in memory could hide that the arena file is gone.
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    // A null exception pointer is accepted and recorded with the reason "none".
    auto restore = manager->RestoreLastConfigurationAppliedSuccessfully(nullptr);
    Await(restore);
    EXPECT_TRUE(restore.IsFaulted());
    ASSERT_EQ(records.restores.size(), 1u);
    EXPECT_EQ(records.restores[0].Success, "False");
    EXPECT_EQ(records.restores[0].Reason, "none");
}

TEST_F(ContentVersions, ADownloadThatFailsIsReportedAndNothingIsRemembered) {
    Start();
    // The failure is set before the version is served, and serving it does not lift the failure.
    server.Fail(RemotePath(15, "configs.bundle"), 503);
    ServeGood(15);
    backend.Announce(15);
    auto result = Apply();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->Success());
    EXPECT_EQ(records.lines, (std::vector<std::string>{"download_failure 12 15 operation_failed"}));
    // A failed download says nothing about the content itself, so the version is not marked as
    // failed and a later attempt is not skipped on that account.
    EXPECT_EQ(manager->GetLastFailedContentVersion(), -1);
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 12);
}

TEST_F(ContentVersions, AResultTheManagerWasNotToldOfIsInstalledNotReportedAsApplied) {
    Start();
    ServeGood(15);
    auto download = ZQAddressedAssets::DownloadCatalogContentAsync(15, {"config"});
    Await(download);
    ASSERT_TRUE(download.GetResult().Success());
    // A second manager: the layer reports downloads to the first one only.
    ZQContentVersionManager other(Corvalis::Content::ZQContentProjectSettings{{"config"}}, nullptr);
    ASSERT_FALSE(other.PendingUpdatesReadyToInstall());
    // The result is handed over directly, so the install does not depend on the manager having a
    // pending update of its own.
    auto applied = other.InstallCatalogAndReloadConfiguration(download.GetResult(), 0);
    Await(applied);
    ASSERT_TRUE(applied.IsCompletedSuccessfully());
    EXPECT_TRUE(applied.GetResult());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    EXPECT_EQ(NameInTable<TierTable>(), "v15");
}

TEST_F(ContentVersions, AnInitialisationFailureIsLoggedAndReachesTheCaller) {
    // Start cannot be used here, because it asserts that initialisation succeeds.
    RemoveRouter();
    ZQContentVersionManager lonely(Corvalis::Content::ZQContentProjectSettings{{"config"}}, &backend);
    auto init = lonely.InitializeAsync();
    Await(init);
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "ZQAddressedAssets initialization failed: BuildEnvironment Settings not found."));
}

TEST_F(ContentVersions, ADownloadErrorIsLoggedAndReportedByItsTypeName) {
    ExpectLoggedExceptions();
    // Not initialised: the content layer refuses the download.
    ZQContentVersionManager early(Corvalis::Content::ZQContentProjectSettings{{"config"}}, &backend);
    backend.Announce(15);
    auto apply = early.DownloadAndApplyConfiguration();
    Await(apply);
    ASSERT_TRUE(apply.IsCompletedSuccessfully()) << "a download error does not reach the caller";
    // A download that throws gives the same empty result as having nothing to download; the log
    // and the recorded line tell the two apart.
    EXPECT_EQ(apply.GetResult(), std::nullopt);
    // With no content layer initialised the running version is reported as 0. The type name
    // appears in full here, unlike the shortened one in a restore line.
    EXPECT_EQ(records.lines,
              (std::vector<std::string>{"download_failure 0 15 AddressedAssetsNotInitializedException"}));
    EXPECT_TRUE(Logged(LogLevel::Exception, "Please Initialize ZQAddressedAssets Before Any API Calls"));
    EXPECT_EQ(early.GetLastFailedContentVersion(), -1);
}

TEST_F(ContentVersions, InstallingWithNothingDownloadedOnlyWarns) {
    Start();
    // The call completes normally with nothing pending; the warning is its only trace here.
    auto install = manager->InstallPendingUpdates();
    Await(install);
    EXPECT_TRUE(install.IsCompletedSuccessfully());
    EXPECT_TRUE(
        Logged(LogLevel::Warning,
               "InstallPendingUpdates called when there is no pending updates. \nIgnored, but this shouldn't "
               "happen. Check PendingUpdatesReadyToInstall first."));
}

}  // namespace
