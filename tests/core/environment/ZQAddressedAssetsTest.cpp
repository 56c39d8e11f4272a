/*
 * Drives the addressed-content layer end to end through its static interface: a build catalog on
 * disk, remote versions served over loopback HTTP, and the cached catalogs, stored bundles and
 * saved version that carry state from one call to the next. A typical test calls Initialize, puts
 * a version on the server, starts an asynchronous operation, pumps frames with Await until its
 * task completes, then checks the current version, the request counts and the listener's lines.
 * Later groups cover auto-released loads, encrypted raw files built with OpenSSL, and downloads
 * whose asset system is gone before the answer arrives. That last group replaces the server with a
 * held HTTP client, so the test decides when a response is delivered.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <set>

#include "ContentFixture.h"
#include "core/environment/TextAssetProvider.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/environment/ZQAddressedAssetsRuntimeSettings.h"
#include "platform/assets/Providers.h"
#include "platform/engine/PlayerPrefs.h"

using namespace Orvex::AddressedAssets;
using namespace Platform::Assets;
using CorvaTest::BundleJson;
using CorvaTest::CatalogEntry;

namespace {

class ContentCatalog : public CorvaTest::ContentTest {
protected:
    // Turns a task's outcome into text by letting GetResult rethrow the stored failure. The
    // placeholder returned on success makes a comparison with an expected message fail readably
    // instead of matching an empty string.
    template <class T>
    std::string FailureOf(const Platform::Task<T>& task) {
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no failure>";
    }
    // The key is built from the environment name, application version and generation of the
    // fixture's build, so it has to change together with them.
    static constexpr const char* VersionPreference = "Production_1.2.0_g3___zr_catalog_version__";
};

TEST_F(ContentCatalog, ContentVersionOperationsFailBeforeInitialisation) {
    // Zero stands for no version installed yet; the build's version is 12, so the two cannot be
    // confused.
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 0);
    try {
        (void)ZQAddressedAssets::KeyExists("Configurations/table_TierInfo.json");
        // Reached only if KeyExists did not throw. The synchronous call throws directly, while the
        // asynchronous ones below carry the same message in their task.
        FAIL();
    } catch (const AddressedAssetsNotInitializedException& e) {
        EXPECT_STREQ(e.what(), "Please Initialize ZQAddressedAssets Before Any API Calls");
    }
    auto install = ZQAddressedAssets::LoadAndInstallCatalogAsync(15);
    // There is no Await before this check: the refusal has to be in the task as soon as the call
    // returns, without a frame being run.
    ASSERT_TRUE(install.IsFaulted());
    EXPECT_EQ(FailureOf(install), "Please Initialize ZQAddressedAssets Before Any API Calls");
    auto download = ZQAddressedAssets::DownloadCatalogContentAsync(15, {"config"});
    EXPECT_TRUE(download.IsFaulted());
    EXPECT_EQ(FailureOf(download), "Please Initialize ZQAddressedAssets Before Any API Calls");
}

TEST_F(ContentCatalog, FirstStartInstallsTheBuildCatalog) {
    EXPECT_EQ(Initialize(), BuildVersion);
    // Comparing the whole list also proves that installing the build catalog produces no
    // "installed" or "checking" line.
    EXPECT_EQ(listener->calls, std::vector<std::string>{"initialized 12"});
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), BuildVersion);
    EXPECT_TRUE(ZQAddressedAssets::KeyExists("Configurations/table_TierInfo.json"));
    EXPECT_FALSE(ZQAddressedAssets::KeyExists("Configurations/table_Missing.json"));
    EXPECT_EQ(LoadText("Configurations/table_TierInfo.json"), BuildTierText);
    // The build's own version is never cached and nothing was fetched.
    EXPECT_FALSE(std::filesystem::exists(ZQAddressedAssets::CachedCatalogPath(BuildVersion)));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(ZQAddressedAssets::IsPollingLatest());
    // An empty optional means that no check has answered yet, which differs from the false
    // expected once the watcher has found nothing new.
    EXPECT_EQ(ZQAddressedAssets::IsNewContentAvailable(), std::nullopt);
}

TEST_F(ContentCatalog, InstallsAServedCatalogThenRevertsAFailingNewerOneAndReportsTheFailure) {
    Initialize();
    // The text differs from the build's, so loading the same key later tells which version's
    // bundle supplied it.
    ServeTierVersion(15, "[\"v15\"]");
    auto install = ZQAddressedAssets::LoadAndInstallCatalogAsync(15);
    Await(install);
    // FailureOf is evaluated only when the assertion fails, so it adds the cause to the report and
    // costs nothing otherwise.
    ASSERT_TRUE(install.IsCompletedSuccessfully()) << FailureOf(install);
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    // The installed version is remembered in the preferences and its catalog in the cache;
    // together they let a later SetEnvironmentAsync restore it.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(VersionPreference), 15);
    EXPECT_TRUE(std::filesystem::exists(ZQAddressedAssets::CachedCatalogPath(15)));
    EXPECT_EQ(LoadText("Configurations/table_TierInfo.json"), "[\"v15\"]");
    EXPECT_EQ(listener->CountStartingWith("installed 15"), 1u);

    // Version 16 names a provider this build does not have: its catalog
    // loads, but its installation fails.
    ServeCatalog(16, {{{"Configurations/table_TierInfo.json"},
                       "{DynamicLoadPath}/Linux/table_TierInfo.json",
                       "Test.ProviderThisBuildLacks",
                       "TextAsset"}});
    auto failing = ZQAddressedAssets::LoadAndInstallCatalogAsync(16);
    Await(failing);
    ASSERT_TRUE(failing.IsFaulted());
    // The task carries only this general message. The cause, with the catalog's address and the
    // provider's name, goes to the error log checked next.
    EXPECT_EQ(FailureOf(failing), "Failed to install catalog content version 16!");
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "Installing content version 16 failed: The catalog " +
                                                    server.Url(RemotePath(16, "catalog_16.json")) +
                                                    " names unknown providers: Test.ProviderThisBuildLacks"));

    // From here on, everything the failed installation could have touched must still belong to
    // version 15: the current version, the load path, the loaded text and the preference.
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    // Location ids start with this property: with /g3/15, "{DynamicLoadPath}/Linux/x" becomes
    // /g3/15/Linux/x, the same path RemotePath(15, "x") gives. Left at /g3/16, it would send
    // version 15's loads to the wrong folder.
    EXPECT_EQ(ZQAddressedAssets::System().Manager().Properties().GetPropertyValue("DynamicLoadPath"),
              server.Url("/g3/15"));
    EXPECT_EQ(LoadText("Configurations/table_TierInfo.json"), "[\"v15\"]");
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(VersionPreference), 15);
    // A catalog that loaded but could not be installed must not stay in the cache, where a later
    // start could pick it up.
    EXPECT_FALSE(std::filesystem::exists(ZQAddressedAssets::CachedCatalogPath(16)));
    EXPECT_EQ(listener->CountStartingWith("installed 16"), 0u);
}

TEST_F(ContentCatalog, AnInstalledVersionComesBackFromTheCacheAndFromTheServerOnceTheCacheIsGone) {
    Initialize();
    ServeTierVersion(15, "[\"v15\"]");
    auto install = ZQAddressedAssets::LoadAndInstallCatalogAsync(15);
    Await(install);
    ASSERT_TRUE(install.IsCompletedSuccessfully());
    std::string catalogPath = RemotePath(15, "catalog_15.json");
    // Baseline for the counts below: the first installation fetched the catalog once.
    EXPECT_EQ(server.RequestCount(catalogPath), 1u);

    // The last-installed version is restored from the cached catalog.
    auto again = ZQAddressedAssets::SetEnvironmentAsync(Context());
    Await(again);
    ASSERT_TRUE(again.IsCompletedSuccessfully()) << FailureOf(again);
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    // Still one request, so the second SetEnvironmentAsync read the catalog from the cache.
    EXPECT_EQ(server.RequestCount(catalogPath), 1u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "Trying to load an already loaded content! [content version: 15]"));

    // Only the cached file goes away; the preference still names 15, so the layer has to ask the
    // server for that version's catalog again.
    std::filesystem::remove(ZQAddressedAssets::CachedCatalogPath(15));
    auto fromServer = ZQAddressedAssets::SetEnvironmentAsync(Context());
    Await(fromServer);
    ASSERT_TRUE(fromServer.IsCompletedSuccessfully()) << FailureOf(fromServer);
    // One request from the first installation and one from this restart make two.
    EXPECT_EQ(server.RequestCount(catalogPath), 2u);
    EXPECT_EQ(LoadText("Configurations/table_TierInfo.json"), "[\"v15\"]");
}

TEST_F(ContentCatalog, InvalidAndMissingVersionsFailWithTheirMessages) {
    Initialize();
    auto invalid = ZQAddressedAssets::LoadAndInstallCatalogAsync(-1);
    Await(invalid);
    EXPECT_EQ(FailureOf(invalid), "The requested content version to load is invalid!");

    // Unlike an installation, a download of version -1 is no error: the task succeeds at once, and
    // its result reports version -1 and no success. Callers therefore have to look at the result
    // as well as the task.
    auto none = ZQAddressedAssets::DownloadCatalogContentAsync(-1, {"config"});
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(none.GetResult().Version, -1);
    EXPECT_FALSE(none.GetResult().Success());

    // Nothing is served for version 20, so the catalog request itself fails.
    auto missing = ZQAddressedAssets::LoadAndInstallCatalogAsync(20);
    Await(missing);
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), BuildVersion);
    // The key is checked separately from its value so that a missing preference is told apart from
    // a wrong one. After the failure it must still name the build's version.
    EXPECT_EQ(Platform::PlayerPrefs::HasKey(VersionPreference), true);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(VersionPreference), BuildVersion);
}

TEST_F(ContentCatalog, DownloadReportsProgressPerFinishedOperationAndInstallsLater) {
    Initialize();
    std::string first = BundleJson({{"a.json", "A"}});
    std::string second = BundleJson({{"b.json", "B"}});
    server.SetFile(RemotePath(15, "first.bundle"), first);
    server.SetFile(RemotePath(15, "second.bundle"), second);
    // The last number of each text asset is a position in this list: a.json depends on entry 0,
    // first_bundle, and b.json on entry 1, second_bundle. Only the text assets carry the "config"
    // key, so the download has to reach the bundles through these dependencies.
    ServeCatalog(15, {{{"first_bundle"},
                       "{DynamicLoadPath}/Linux/first.bundle",
                       AssetBundleProvider::Id,
                       "AssetBundle",
                       {},
                       static_cast<std::int64_t>(first.size())},
                      {{"second_bundle"},
                       "{DynamicLoadPath}/Linux/second.bundle",
                       AssetBundleProvider::Id,
                       "AssetBundle",
                       {},
                       static_cast<std::int64_t>(second.size())},
                      {{"a.json", "config"}, "a.json", BundledAssetProvider::Id, "TextAsset", {0}},
                      {{"b.json", "config"}, "b.json", BundledAssetProvider::Id, "TextAsset", {1}}});

    // The callback below captures this list by reference, so the list has to stay alive until the
    // download has completed.
    std::vector<ContentDownloadProgress> reports;
    auto download = ZQAddressedAssets::DownloadCatalogContentAsync(
        15, {"config"}, [&](const ContentDownloadProgress& p) { reports.push_back(p); });
    Await(download);
    ASSERT_TRUE(download.IsCompletedSuccessfully()) << FailureOf(download);
    ContentDownloadOperationResult result = download.GetResult();
    EXPECT_TRUE(result.Success());
    EXPECT_EQ(result.Version, 15);
    // Count and Size cover the two bundles, not the two text assets inside them; Size is the sum
    // of the sizes written in the catalog.
    EXPECT_EQ(result.Count, 2);
    EXPECT_EQ(result.Size, static_cast<std::int64_t>(first.size() + second.size()));

    // The empty raw-file load, the two bundles, then the dependency download.
    ASSERT_EQ(reports.size(), 4u);
    std::vector<float> progress;
    for (const auto& r : reports) progress.push_back(r.Progress);
    // Four operations finish, so each adds a quarter. Quarters are exact in binary floating point,
    // which is why comparing with plain equality works here.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(reports[0].DownloadedAsset, "LoadAssets");
    // The two bundles may finish in either order, so their names are compared as a set, while the
    // first and last reports have fixed places.
    std::set<std::string> bundles{reports[1].DownloadedAsset, reports[2].DownloadedAsset};
    EXPECT_EQ(bundles, (std::set<std::string>{"first_bundle", "second_bundle"}));
    EXPECT_EQ(reports[3].DownloadedAsset, "DownloadDependencies");
    // The listener hears the same four steps as the callback, and the end of the download once.
    EXPECT_EQ(listener->CountStartingWith("progress 15 "), 4u);
    EXPECT_EQ(listener->CountStartingWith("downloaded 15"), 1u);

    // Downloading installs nothing; the result's catalog does, later, and the
    // stored bundles are not fetched again.
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), BuildVersion);
    // A successful download leaves its catalog in the cache although the build's version is still
    // the current one.
    EXPECT_TRUE(std::filesystem::exists(ZQAddressedAssets::CachedCatalogPath(15)));
    std::vector<std::string> keys = result.GetKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "b.json"), keys.end());
    // The result holds the downloaded catalog, so installing needs no version number.
    auto install = result.InstallContent();
    Await(install);
    ASSERT_TRUE(install.IsCompletedSuccessfully()) << FailureOf(install);
    EXPECT_EQ(ZQAddressedAssets::CurrentContentVersion(), 15);
    EXPECT_EQ(LoadText("b.json"), "B");
    // Loading b.json opened second.bundle, yet the count is still one: the bundle came from the
    // store that the download filled.
    EXPECT_EQ(server.RequestCount(RemotePath(15, "second.bundle")), 1u);
}

TEST_F(ContentCatalog, AFailedDownloadCarriesNoCatalogAndCachesNothing) {
    Initialize();
    // Only the bundle answers with 503. The catalog is still served, so the failure happens after
    // the catalog has loaded and the bundle is known.
    server.Fail(RemotePath(15, "configs.bundle"), 503);
    ServeTierVersion(15, "[]");
    auto download = ZQAddressedAssets::DownloadCatalogContentAsync(15, {"config"});
    Await(download);
    // A failed transfer does not fault the task; it shows only in Success(). Count is still 1,
    // since it tells how many bundles the download covered, not how many arrived.
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    EXPECT_FALSE(download.GetResult().Success());
    EXPECT_EQ(download.GetResult().Count, 1);
    EXPECT_FALSE(std::filesystem::exists(ZQAddressedAssets::CachedCatalogPath(15)));
    EXPECT_EQ(listener->CountStartingWith("downloaded"), 0u);
    // The failed bundle must leave no entry in the store, or a later load could take it for a
    // stored one.
    EXPECT_EQ(ZQAddressedAssets::System().Store().Count(), 0u);
}

TEST_F(ContentCatalog, RawTextFilesAreFetchedOnceAndKeptInTheRawCache) {
    Initialize();
    server.SetFile(RemotePath(15, "table_Raw.json"), "[\"raw\"]");
    // The size 7 is the length of ["raw"] in bytes, and the final true marks the entry as a raw
    // file. The second entry lacks the "config" key, so the download passes over its unusable
    // address.
    ServeCatalog(15, {{{"Configurations/table_Raw.json", "config"},
                       "{DynamicLoadPath}/Linux/table_Raw.json",
                       TextAssetProvider::Id,
                       "TextAsset",
                       {},
                       7,
                       true},
                      {{"bad_path"}, "ftp://example/x.json", TextAssetProvider::Id, "TextAsset"}});
    auto download = ZQAddressedAssets::DownloadCatalogContentAsync(15, {"config"});
    Await(download);
    ASSERT_TRUE(download.IsCompletedSuccessfully());
    ASSERT_TRUE(download.GetResult().Success());
    auto install = download.GetResult().InstallContent();
    Await(install);
    ASSERT_TRUE(install.IsCompletedSuccessfully()) << FailureOf(install);
    EXPECT_EQ(LoadText("Configurations/table_Raw.json"), "[\"raw\"]");
    // Download, installation and load together made one request, so the load was answered from the
    // raw cache.
    EXPECT_EQ(server.RequestCount(RemotePath(15, "table_Raw.json")), 1u);

    // The key is found in the installed catalog, so the failure comes from the provider, which
    // refuses the path's scheme.
    auto bad = ZQAddressedAssets::LoadAssetAsync<TextAsset>("bad_path");
    auto done = bad.WhenDone();
    Await(done);
    ASSERT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(FailureOf(bad.GetTask()), "Invalid path in TextAssetProvider : 'ftp://example/x.json'.");
    // A failed load still hands out a handle, and that handle has to be released like a successful
    // one.
    ZQAddressedAssets::Release(bad);
}

TEST_F(ContentCatalog, AnUnreachableLocalServerKeepsTheRemoteEndpointAndDoesNotPoll) {
    // The settings have to be written before Initialize, which reads them. Nothing is expected to
    // listen on this port, so the attempt to reach the server fails.
    WriteRuntimeSettings("http://127.0.0.1:1/");
    Initialize();
    EXPECT_FALSE(ZQAddressedAssets::IsPollingLatest());
    auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason in brackets is left out of the comparison because it depends on how the
    // connection failed.
    EXPECT_EQ(errors[0].rfind("Local content server http://127.0.0.1:1/ did not answer (", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("keeping the endpoint " + server.BaseUrl()), std::string::npos) << errors[0];
}

TEST_F(ContentCatalog, TheWatcherOfALocalServerReportsANewVersionOnce) {
    // The settings below name the server's root as the local content server, so the root needs an
    // answer; without one the layer would keep the remote endpoint and not poll.
    server.SetFile("/", "ok");
    // The line break is deliberate input: the version has to be read as 16 despite it. Version 17
    // is written without one further down.
    server.SetFile("/g3/latest.txt", "16\n");
    WriteRuntimeSettings(server.Url("/"));
    Initialize();
    ASSERT_TRUE(ZQAddressedAssets::IsPollingLatest());

    // Pumps frames until at least this many answers have come in. The prefix "checked" does not
    // match the "checking" lines that mark the start of a check.
    auto checked = [&](std::size_t count) {
        return CorvaTest::PumpFramesUntil(GetEngine(),
                                          [&] { return listener->CountStartingWith("checked") >= count; });
    };
    // The answers in order. After a positive one the next check starts at
    // once on a worker, so its "checking" may already follow.
    auto answers = [&] {
        std::vector<std::string> found;
        for (const auto& c : listener->calls) {
            if (c.rfind("checked", 0) == 0) found.push_back(c);
        }
        return found;
    };
    // A positive answer is followed at once by the next check.
    ASSERT_TRUE(checked(2));
    // The second check reads 16 again but finds nothing new, because that version has already been
    // reported.
    EXPECT_EQ(answers(), (std::vector<std::string>{"checked new 16", "checked none 16"}));
    // The value follows the latest answer, so the second check has turned it from true to false.
    EXPECT_EQ(ZQAddressedAssets::IsNewContentAvailable(), false);

    // The next check waits five seconds of real time.
    ASSERT_TRUE(
        CorvaTest::PumpFramesUntil(GetEngine(), [&] { return GetEngine().PendingTimerCount() == 1; }));
    // The file changes only once the wait timer is pending. Changed earlier, it could be read by a
    // check still under way, and the waiting time would go untested.
    server.SetFile("/g3/latest.txt", "17");
    Frames(200);  // 4 s
    // A frame of zero length lets finished work be delivered without moving the clock past 4
    // seconds.
    GetEngine().RunFrame(0);
    EXPECT_EQ(listener->CountStartingWith("checked"), 2u);
    // 200 frames make 4 seconds, so a frame lasts 20 ms and these 60 add 1.2 seconds. The total of
    // 5.2 seconds passes the five-second wait.
    Frames(60);
    ASSERT_TRUE(checked(3));
    // The check after the positive answer may have come back already: it finds nothing new.
    auto found = answers();
    // Only the first three answers are fixed. A fourth may already have arrived, so later ones are
    // checked separately and must find nothing new.
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 3),
              (std::vector<std::string>{"checked new 16", "checked none 16", "checked new 17"}));
    for (std::size_t i = 3; i < found.size(); ++i) EXPECT_EQ(found[i], "checked none 17");
}

}  // namespace

namespace {

TEST_F(ContentCatalog, AutoReleasedLoadsAreSharedAndDroppedWhenAnInstallMovesTheirKey) {
    Initialize();
    auto first =
        ZQAddressedAssets::LoadAutoReleasedAssetAsync<TextAsset>("Configurations/table_TierInfo.json");
    auto again =
        ZQAddressedAssets::LoadAutoReleasedAssetAsync<TextAsset>("Configurations/table_TierInfo.json");
    // Both calls must give the same handle, so the second joins the first load instead of starting
    // another.
    EXPECT_TRUE(first == again);
    auto done = first.WhenDone();
    Await(done);
    ASSERT_TRUE(first.IsDone());
    ASSERT_NE(first.Result(), nullptr) << "the load gave no asset";
    EXPECT_EQ(first.Result()->Text(), BuildTierText);

    ServeTierVersion(15, "[]");
    auto install = ZQAddressedAssets::LoadAndInstallCatalogAsync(15);
    Await(install);
    ASSERT_TRUE(install.IsCompletedSuccessfully());
    // Version 15 supplies the key from another place, so the installation drops the shared handle.
    // Keeping it would go on serving the build's text under a key that now means something else.
    EXPECT_FALSE(first.IsValid());
    auto fresh =
        ZQAddressedAssets::LoadAutoReleasedAssetAsync<TextAsset>("Configurations/table_TierInfo.json");
    EXPECT_FALSE(fresh == first);
}

}  // namespace

namespace {

// The content pipeline's side: IV, then AES-128-CBC with PKCS#7 padding.
std::string Encrypt(const std::string& plain, const std::string& key, const std::string& iv) {
    // The deleter is part of the pointer's type, so the context is freed on return.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    // OpenSSL gets bare pointers without lengths and reads 16 bytes from each, so both the key and
    // the IV must hold at least 16 bytes.
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    std::string out = iv;
    // PKCS#7 padding adds between 1 and 16 bytes, so 16 spare bytes are enough for any plain text.
    out.resize(iv.size() + plain.size() + 16);
    int written = 0;
    int last = 0;
    // Taken after the resize, which may move the string's buffer and would leave an earlier
    // pointer dangling.
    auto* target = reinterpret_cast<unsigned char*>(out.data() + iv.size());
    EVP_EncryptUpdate(context.get(), target, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context.get(), target + written, &last);
    // Cuts the buffer to what was written. For the 12 bytes of {"secret":1}, the update writes
    // nothing, the final call writes one block of 16, and the result is 16 + 16 = 32 bytes out of
    // the 44 reserved.
    out.resize(iv.size() + static_cast<std::size_t>(written + last));
    return out;
}

TEST_F(ContentCatalog, RawFilesWithADecryptionKeyAreDeciphered) {
    Initialize();
    const std::string key = "0123456789abcdef";  // 16 bytes; the catalog carries them in hex
    std::string hexKey;
    // Each byte becomes two digits, high half first: '0' is 0x30 and gives "30", 'a' is 0x61 and
    // gives "61". The unsigned type keeps the shifted index from going negative.
    for (unsigned char c : key) {
        static constexpr char Hex[] = "0123456789abcdef";
        hexKey += Hex[c >> 4];
        hexKey += Hex[c & 0xF];
    }
    auto path = build.Path() / "secret.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first load reads it.
    std::ofstream(path, std::ios::binary) << Encrypt("{\"secret\":1}", key, "fedcba9876543210");

    struct Case {
        std::string key;
        bool succeeds;
    };
    // The cases are the key used above, a well-formed key other than that one, and text that is
    // not hex.
    const Case cases[] = {{hexKey, true}, {std::string(32, '0'), false}, {"not hex", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The location is built by hand and passed to the load directly, so no catalog has to be
        // served or installed for each key.
        auto location =
            std::make_shared<ResourceLocation>("secret", path.string(), TextAssetProvider::Id, "TextAsset",
                                               std::vector<LocationPtr>{}, LocationData{0, "", true, c.key});
        auto load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(location);
        auto done = load.WhenDone();
        Await(done);
        if (c.succeeds) {
            ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
            EXPECT_EQ(load.Result()->Text(), "{\"secret\":1}");
        } else {
            ASSERT_EQ(load.Status(), AsyncOperationStatus::Failed);
            // A wrong key and a malformed one end in the same message, which names the file but
            // not the key.
            EXPECT_EQ(FailureOf(load.GetTask()),
                      "Unable to load asset of type TextAsset from location " + path.string() + ".");
        }
        ZQAddressedAssets::Release(load);
    }
}

}  // namespace

namespace {

// Answers each request only when the test says, on the test's thread.
class HeldHttpClient final : public Platform::Http::IHttpClient {
public:
    // Records the address and returns the task of a new, unanswered completion source, so the
    // request stays pending until AnswerAll runs.
    Platform::Task<Platform::Http::HttpResponse> SendAsync(Platform::Http::HttpRequest request) override {
        urls.push_back(request.url);
        return waiting.emplace_back().GetTask();
    }
    // Completes each waiting request with the same 200 response, then empties the list so that the
    // next case counts its own requests from zero.
    void AnswerAll(const std::string& body) {
        Platform::Http::HttpResponse response;
        response.status = 200;
        response.body = body;
        for (auto& answer : waiting) answer.TrySetResult(response);
        waiting.clear();
    }
    std::vector<std::string> urls;
    std::vector<Platform::TaskCompletionSource<Platform::Http::HttpResponse>> waiting;
};

// A download still running when its asset system (and with it the raw cache
// the layer hands the text provider) is destroyed stores what it fetched in
// the folder the system was made with; it never writes through a dead store.
class DownloadsOutlivingTheirSystem : public CorvaTest::CoreTest {
protected:
    // No connection is made, since the held client answers in place of a server. The address also
    // serves as the key under which the fetched content is looked up in the store.
    static constexpr const char* Address = "http://127.0.0.1:9/v1/remote.file";

    // The store folder lies under dataDir, so it outlasts the system and can be inspected after
    // the system is destroyed.
    std::unique_ptr<Platform::Assets::AssetSystem> MakeSystem() {
        auto system = std::make_unique<Platform::Assets::AssetSystem>(
            Platform::Assets::AssetSystemSettings{build.Path(), dataDir.Path() / "store", &http});
        system->Release(system->InitializeAsync());
        return system;
    }

    CorvaTest::TempDir build;
    // Systems receive a pointer to this client. As a fixture member it outlives the systems, which
    // are locals of the test.
    HeldHttpClient http;
};

TEST_F(DownloadsOutlivingTheirSystem, StoreWhatTheyFetchedInTheirFolder) {
    using namespace Platform::Assets;
    struct Case {
        const char* name;
        const char* provider;
        const char* type;
        const char* body;
        std::filesystem::path folder;
    };
    // Each kind of download has its own destination: a bundle goes to the system's store, a raw
    // text file to the raw cache handed to the text provider.
    const std::vector<Case> cases{
        {"bundle", AssetBundleProvider::Id, AssetBundle::TypeName, R"({"format":1,"assets":{"r.json":"R"}})",
         dataDir.Path() / "store"},
        {"raw text", TextAssetProvider::Id, TextAsset::TypeName, "[\"raw\"]", dataDir.Path() / "raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder makes sure that an entry found at the end was written by
        // this case.
        std::filesystem::remove_all(c.folder);
        auto system = MakeSystem();
        auto rawCache = std::make_shared<ContentStore>(dataDir.Path() / "raw");
        system->Manager().AddProvider(std::make_shared<TextAssetProvider>(http, rawCache));
        auto location = std::make_shared<ResourceLocation>("remote", Address, c.provider, c.type);
        auto load = system->Manager().ProvideResource(location, c.type);
        // The load must have sent its request and still be waiting. Otherwise the steps below
        // would not test a download in flight.
        ASSERT_EQ(http.waiting.size(), 1u);
        system->Release(load);
        rawCache.reset();
        // With the load released, the test's reference to the cache dropped and the system
        // destroyed, only the pending download is left to do the storing.
        system.reset();

        http.AnswerAll(c.body);
        // A store newly opened on the folder finds the entry, so the content reached the disk and
        // not just the memory of the old store.
        EXPECT_TRUE(ContentStore(c.folder).Contains(Address));
    }
}

}  // namespace
