/*
 * Tests reading configuration text through addressed assets, where the calling thread decides the
 * path. A main-thread read answers inside the call and gets text only if the bundle is already
 * loaded, while a worker read is served by main-thread frames and may wait for its load. The
 * fixture's catalog holds one table with its bundle and one table whose provider never answers.
 * The base path is shared by all readers, so each test constructs its own reader first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ContentFixture.h"
#include "core/config/AddressedAssetReader.h"
#include "core/config/SyncBundledAssetProvider.h"
#include "platform/assets/Providers.h"
#include "platform/tasks/Tasks.h"

using namespace Orvex::AddressedAssets;
using namespace Orvex::Configuration;
using namespace Platform::Assets;

namespace {

// Accepts every request and never answers it (until the test ends).
class NeverFinishingProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Test.NeverFinishingProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    // Keeping the handle leaves the load open, and the length of the list tells a test that its
    // request has arrived.
    void Provide(const ProvideHandle& handle) override { pending.push_back(handle); }
    std::vector<ProvideHandle> pending;
};

class AddressedReader : public CorvaTest::ContentTest {
protected:
    // The catalog file and the stalled provider are both in place before Initialize, so that the
    // stalled entry can be matched to its provider by id.
    AddressedReader() {
        WriteCatalogWithStalledFile();
        ZQAddressedAssets::ResourceManager().AddProvider(stalled);
        Initialize();
    }
    // Answers the held requests before the base class shuts down, so that no load is still open at
    // that point.
    void TearDown() override {
        for (const auto& handle : stalled->pending) handle.Complete(nullptr, false);
        stalled->pending.clear();
        ContentTest::TearDown();
    }

    // The build catalog plus one file whose load never finishes.
    void WriteCatalogWithStalledFile() {
        std::ofstream(build.Path() / "catalog.json", std::ios::trunc) << CorvaTest::CatalogJson(
            {{{"configs_bundle"},
              "{RuntimePath}/Linux/configs.bundle",
              AssetBundleProvider::Id,
              "AssetBundle"},
             {{"Configurations/table_TierInfo.json"},
              "Configurations/table_TierInfo.json",
              BundledAssetProvider::Id,
              "TextAsset",
              {0}},
             {{"Configurations/table_Stalled.json"}, "stalled", NeverFinishingProvider::Id, "TextAsset"}},
            "build");
    }

    // Runs `work` on a worker thread while the main thread keeps running
    // frames of zero length, and returns its result.
    template <class F>
    auto OnWorker(F work) {
        // The main thread must not simply block on this task: the reads inside it need main-thread
        // frames to finish, and Await supplies them.
        auto task = Platform::Tasks::Run(std::move(work));
        Await(task);
        return task.GetResult();
    }

    std::shared_ptr<NeverFinishingProvider> stalled = std::make_shared<NeverFinishingProvider>();
};

TEST_F(AddressedReader, KeysJoinTheSharedBasePathAndFileName) {
    struct Case {
        std::string basePath;
        std::string fileName;
        std::string key;
    };
    // One slash is put in where the base path lacks it, an empty base adds none, and an absolute
    // file name replaces the base altogether.
    const Case cases[] = {
        {"Configurations", "table_TierInfo.json", "Configurations/table_TierInfo.json"},
        {"Configurations/", "table_TierInfo.json", "Configurations/table_TierInfo.json"},
        {"", "table_TierInfo.json", "table_TierInfo.json"},
        {"Configurations", "/abs/table.json", "/abs/table.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basePath + " + " + c.fileName);
        // Constructing the reader is what sets the shared base path; the static KeyOf below then
        // picks it up.
        AddressedAssetReader reader(c.basePath);
        EXPECT_EQ(AddressedAssetReader::KeyOf(c.fileName), c.key);
    }

    // The last reader's base path counts for every reader.
    AddressedAssetReader first("Configurations");
    EXPECT_TRUE(first.FileExists("table_TierInfo.json"));
    // From here on the first reader also looks for "Other/table_TierInfo.json", a key the catalog
    // does not have.
    AddressedAssetReader second("Other");
    EXPECT_FALSE(first.FileExists("table_TierInfo.json"));
    EXPECT_EQ(AddressedAssetReader::BasePath(), "Other");
}

TEST_F(AddressedReader, AMainThreadReadWithoutItsBundleYieldsNoTextAtOnce) {
    AddressedAssetReader reader("Configurations");
    EXPECT_FALSE(reader.CanLoadSynchronously("table_TierInfo.json"));
    // With the bundle not loaded the main thread gets an empty result instead of a wait or an
    // exception. The asynchronous form does the same: its task is already complete and successful
    // when it is returned.
    EXPECT_EQ(reader.ReadFileAsText("table_TierInfo.json"), std::nullopt);
    auto async = reader.ReadFileAsTextAsync("table_TierInfo.json");
    ASSERT_TRUE(async.IsCompletedSuccessfully());
    EXPECT_EQ(async.GetResult(), std::nullopt);
}

TEST_F(AddressedReader, AMainThreadReadCompletesInsideTheCallWhenTheBundleIsLoaded) {
    AddressedAssetReader reader("Configurations");
    // The handle is kept until the end of the test, so the bundle stays loaded for all the reads
    // below.
    auto bundle = ZQAddressedAssets::LoadAssetAsync<AssetBundle>("configs_bundle");
    auto loaded = bundle.WhenDone();
    Await(loaded);
    ASSERT_EQ(bundle.Status(), AsyncOperationStatus::Succeeded);

    ASSERT_TRUE(reader.CanLoadSynchronously("table_TierInfo.json"));
    auto location = reader.GetResourceLocationForMainThread("table_TierInfo.json");
    ASSERT_NE(location, nullptr);
    // The main-thread location keeps the catalog's key and its one dependency, but names the
    // synchronous provider where the catalog names BundledAssetProvider.
    EXPECT_EQ(location->ProviderId(), "Orvex.Configuration.SyncBundledAssetProvider");
    EXPECT_EQ(location->PrimaryKey(), "Configurations/table_TierInfo.json");
    ASSERT_EQ(location->Dependencies().size(), 1u);

    // An unchanged frame count at the end shows that neither read needed a frame to finish.
    auto frame = GetEngine().Clock().frameCount;
    EXPECT_EQ(reader.ReadFileAsText("table_TierInfo.json"), std::optional<std::string>(BuildTierText));
    auto async = reader.ReadFileAsTextAsync("table_TierInfo.json");
    ASSERT_TRUE(async.IsCompletedSuccessfully());
    EXPECT_EQ(async.GetResult(), std::optional<std::string>(BuildTierText));
    EXPECT_EQ(GetEngine().Clock().frameCount, frame);
    ZQAddressedAssets::Release(bundle);
}

TEST_F(AddressedReader, WorkerReadsGoThroughTheMainThread) {
    AddressedAssetReader reader("Configurations");
    // Nothing has loaded the bundle here. A worker read, unlike one on the main thread, can wait
    // while its bundle is brought in.
    EXPECT_EQ(OnWorker([&] { return reader.ReadFileAsText("table_TierInfo.json"); }),
              std::optional<std::string>(BuildTierText));
    EXPECT_TRUE(OnWorker([&] { return reader.FileExists("table_TierInfo.json"); }));
    EXPECT_FALSE(OnWorker([&] { return reader.FileExists("table_Missing.json"); }));
    // A key the content does not have loads nothing and fails the read.
    auto missing = Platform::Tasks::Run([&] { return reader.ReadFileAsTextAsync("table_Missing.json"); });
    Await(missing);
    EXPECT_TRUE(missing.IsFaulted());
}

TEST_F(AddressedReader, AWorkerReadThatNeverLoadsFailsAfterFiveSecondsAndReleasesTheLoad) {
    AddressedAssetReader reader("Configurations");
    // Taken before the read, so that the later counts show only what this read opens and gives
    // back.
    std::size_t baseline = ZQAddressedAssets::ResourceManager().ActiveResourceCount();
    auto read = Platform::Tasks::Run([&] { return reader.ReadFileAsTextAsync("table_Stalled.json"); });
    // Frames run until the provider holds the request, so the time steps below are counted against
    // a load that has begun.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return stalled->pending.size() == 1; }));
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), baseline + 1);

    // 245 * 0.02 = 4.9 s is still inside the limit of 5 s; the ten frames after it bring the total
    // to 5.1 s.
    Frames(245);  // 4.9 s
    EXPECT_FALSE(read.IsCompleted());
    Frames(10);
    ASSERT_TRUE(read.IsFaulted());
    try {
        read.GetResult();
        FAIL();
    } catch (const Platform::TimeoutException& e) {
        EXPECT_STREQ(e.what(),
                     "The operation has timed out. Loading addressed asset Configurations/table_Stalled.json "
                     "timed out "
                     "after 5 seconds");
    }
    // The count is back at the baseline although the provider still has not answered: the timeout
    // itself released the load.
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), baseline);
}

TEST_F(AddressedReader, TheSynchronousProviderFailsWithoutItsBundle) {
    AddressedAssetReader reader("Configurations");
    // This location is built by hand without dependencies, so the provider has no bundle to read
    // from. The status is checked with no frame in between, which means the failure must arise
    // inside the load call.
    auto location = std::make_shared<ResourceLocation>("key", "Configurations/table_TierInfo.json",
                                                       SyncBundledAssetProvider::Id, "TextAsset");
    auto load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(location);
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Failed);
    try {
        std::rethrow_exception(load.OperationException());
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "Unable to load dependent bundle from location Configurations/table_TierInfo.json");
    }
    // A failed load still has a handle that must be released.
    ZQAddressedAssets::Release(load);
}

}  // namespace
