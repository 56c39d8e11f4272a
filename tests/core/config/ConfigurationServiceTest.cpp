/*
 * Tests how the configuration service and its JSON loader load, cache, share and drop tables.
 * Calls go from the static service to the installed loader, which takes its text from a
 * ScriptedReader and reports to the plugins. A test freezes a load by holding its file, acts while
 * it hangs, releases it, and then checks read counts and recorded events. The order is to hold,
 * start the load, wait until the read is waiting, act, release and only then await; awaiting
 * earlier would block the test. The service is shared state, so tests that add plugins of their
 * own also take them out again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "core/config/BaseConfigurationLoader.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/ConfigurationService.h"
#include "core/config/ListedFileReader.h"
#include "platform/tasks/Tasks.h"

using namespace ConfigFixtures;
using Orvex::Core::Json::Value;

namespace {

class ConfigurationServiceTest : public ConfigTest {};

// Wait only blocks until the task has ended; the failure of a faulted task is thrown by GetResult.
// Tests that expect a failure therefore call the two separately.
template <class T>
T Await(const Platform::Task<T>& task) {
    task.Wait();
    return task.GetResult();
}

void Await(const Platform::Task<void>& task) {
    task.Wait();
    task.GetResult();
}

// Names as the reader sees them, with the extension. The schemas name the same files without it,
// as in "table_FixtureTags".
const std::string TagsFile = "table_FixtureTags.json";
const std::string OwnersFile = "table_FixtureOwners.json";

// Incompatible generator versions: Legacy tables of them yield no table,
// LiveOps tables load anyway.
class TooOldTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() {
        return TableSchemaAttribute("TooOld", typeid(Tag), "table_FixtureTags", "0.4",
                                    TableSchemaAttribute::DataSourceType::Legacy);
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};
class TooNewTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() {
        return TableSchemaAttribute("TooNew", typeid(Tag), "table_FixtureTags", "2.0.0",
                                    TableSchemaAttribute::DataSourceType::Legacy);
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};
// Its version, 0.3, is even lower than that of TooOldTable, so only the LiveOps source type can
// explain that it loads.
class LiveOpsTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() {
        return TableSchemaAttribute("LiveOps", typeid(Tag), "table_FixtureTags", "0.3",
                                    TableSchemaAttribute::DataSourceType::LiveOps);
    }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};

// Fails every OnProcessedTable.
class FailingPlugin final : public IConfigurationPlugin {
public:
    void OnProcessedTable(const std::shared_ptr<ITable>&, const std::optional<TableRuntimeInfo>&,
                          const std::shared_ptr<IFileReader>&) override {
        // Thrown inside the loader's notification, so it reaches whoever asked for the table.
        throw std::runtime_error("plugin failed");
    }
    void OnTablesCacheClear() override {}
    void OnTableDataModified() override {}
};

// Adds a plugin from inside a notification.
class MeddlingPlugin final : public IConfigurationPlugin {
public:
    void OnProcessedTable(const std::shared_ptr<ITable>&, const std::optional<TableRuntimeInfo>&,
                          const std::shared_ptr<IFileReader>&) override {}
    void OnTablesCacheClear() override {
        ConfigurationService::AddPlugin(std::make_shared<RecordingPlugin>());
    }
    void OnTableDataModified() override {}
};

// Looks for a companion file "<table file>.extra" of each processed table, as
// an overlay plug-in does, and records the tables that have one.
class CompanionPlugin final : public IConfigurationPlugin {
public:
    void OnProcessedTable(const std::shared_ptr<ITable>&, const std::optional<TableRuntimeInfo>& info,
                          const std::shared_ptr<IFileReader>& reader) override {
        // Kept only to compare addresses. The reader handed over for a batch may be a different
        // object from the loader's own.
        lastReader = reader.get();
        if (info && reader->FileExists(info->Schema.FileName + ".extra"))
            found.push_back(info->Schema.TableName);
    }
    void OnTablesCacheClear() override {}
    void OnTableDataModified() override {}

    std::vector<std::string> found;
    const IFileReader* lastReader = nullptr;
};

// Tests pick tables from this list by index, so its order matters: 0 items, 1 tags, 2 owners, 3
// pairs, and 4 to 7 the numbered tables. It is also the order in which a full preload is expected
// to notify the plugins.
const std::vector<Type>& AllFixtureTypes() {
    static const std::vector<Type> types = {Type::Of<ItemTable>(),        Type::Of<TagTable>(),
                                            Type::Of<OwnerTable>(),       Type::Of<PairTable>(),
                                            Type::Of<NumberedTable<1>>(), Type::Of<NumberedTable<2>>(),
                                            Type::Of<NumberedTable<3>>(), Type::Of<NumberedTable<4>>()};
    return types;
}

}  // namespace

TEST_F(ConfigurationServiceTest, PreloadAllLoadsEveryTableOnceAndReportsProgressToHundred) {
    WriteFixtureContent();
    ProgressLog progress;
    Await(ConfigurationService::PreloadAllAsync(progress.Callback()));

    // Eight tables give a share of 100 / 8 = 12.5, counted as 12. Eight steps end at 96, and a
    // closing report brings the 100.
    EXPECT_EQ(progress.Reports(), (std::vector<int>{12, 24, 36, 48, 60, 72, 84, 96, 100}));
    for (const Type& type : AllFixtureTypes()) EXPECT_TRUE(loader->IsLoaded(type)) << type.FullName();
    EXPECT_EQ(plugin->Events(), (std::vector<std::string>{"processed FixtureItems", "processed FixtureTags",
                                                          "processed FixtureOwners", "processed FixturePairs",
                                                          "processed Numbered1", "processed Numbered2",
                                                          "processed Numbered3", "processed Numbered4"}));
    // One read for each of the eight tables. The count is checked again below to show that later
    // reads come from the cache and that following a row's tag reads no file.
    EXPECT_EQ(reader->TotalReads(), 8);

    auto items = ConfigurationService::Get<ItemTable>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items, ConfigurationService::Get<ItemTable>());
    EXPECT_EQ((*items)["sword"].tag().Val().name(), Text("weapon"));
    EXPECT_EQ(reader->TotalReads(), 8);
}

TEST_F(ConfigurationServiceTest, ProgressAddsEachTablesShareAndEndsAtHundred) {
    WriteFixtureContent();
    const auto& all = AllFixtureTypes();
    struct Case {
        std::vector<Type> types;
        std::vector<int> expected;
    };
    // The share is rounded to a whole number: 33.3 becomes 33, 16.7 becomes 17 and 12.5 becomes
    // 12. Three tables reach 99 and need a closing 100. Six would reach 6 * 17 = 102, so the last
    // report is 100 instead. An empty list still reports 100 once.
    const Case cases[] = {
        {{all[4], all[5], all[6]}, {33, 66, 99, 100}},
        {{all[0], all[1], all[2], all[3], all[4], all[5]}, {17, 34, 51, 68, 85, 100}},
        {all, {12, 24, 36, 48, 60, 72, 84, 96, 100}},
        {{all[3]}, {100}},
        {{}, {100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types.size());
        // Without this the tables loaded for the previous case would still be cached and would not
        // be loaded again.
        loader->ClearEntireCache();
        ProgressLog progress;
        Await(loader->PreloadAsync(false, c.types, progress.Callback()));
        EXPECT_EQ(progress.Reports(), c.expected);
    }
}

TEST_F(ConfigurationServiceTest, JoinedLoadsCountInTheShareButAddNothing) {
    WriteFixtureContent();
    reader->Hold(OwnersFile);
    // This load starts first and owns the read of the owners file, so the preload below has to
    // join it.
    auto joined = loader->GetAsync(Type::Of<OwnerTable>());
    ASSERT_TRUE(reader->WaitUntilWaiting(OwnersFile));

    ProgressLog progress;
    const auto& all = AllFixtureTypes();
    auto preload = loader->PreloadAsync(false, {all[1], all[2], all[4], all[5]}, progress.Callback());
    // Four tables give a share of 25. The three that the preload loads itself report 25, 50 and
    // 75; the joined one reports nothing, and the 100 comes when the whole preload ends.
    ASSERT_TRUE(progress.WaitFor(3));
    EXPECT_FALSE(preload.IsCompleted());
    EXPECT_EQ(progress.Reports(), (std::vector<int>{25, 50, 75}));

    reader->Release(OwnersFile);
    Await(preload);
    EXPECT_EQ(progress.Reports(), (std::vector<int>{25, 50, 75, 100}));
    // Both callers end up with the same table object, from a single read of the file.
    EXPECT_EQ(Await(joined), loader->Get(Type::Of<OwnerTable>()));
    EXPECT_EQ(reader->Reads(OwnersFile), 1);
}

TEST_F(ConfigurationServiceTest, SynchronousReadDuringAPreloadThrowsAndAsynchronousReadWaits) {
    WriteFixtureContent();
    // One held file is enough to keep the whole preload open, and with it the "being loaded" state
    // of the tags.
    reader->Hold(TagsFile);
    auto preload = ConfigurationService::PreloadAllAsync();
    ASSERT_TRUE(reader->WaitUntilWaiting(TagsFile));

    const std::string message =
        "The table type ConfigFixtures.TagTable was accessed while the configuration was being loaded, "
        "please "
        "use the async API to do this.";
    try {
        (void)ConfigurationService::Get<TagTable>();
        FAIL() << "the main-thread read did not throw";
    } catch (const ConfigurationAccessDuringConfigurationLoadException& e) {
        EXPECT_EQ(e.what(), message);
    }
    // A worker could afford to wait, yet the synchronous call refuses there too. The exception is
    // stored in the task and comes out at GetResult.
    auto fromWorker = Platform::Tasks::Run([] { return ConfigurationService::Get<TagTable>(); });
    fromWorker.Wait();
    try {
        (void)fromWorker.GetResult();
        FAIL() << "the worker read did not throw";
    } catch (const ConfigurationAccessDuringConfigurationLoadException& e) {
        EXPECT_EQ(e.what(), message);
    }

    // The asynchronous read joins the load in progress, which is why the tags file is still read
    // only once at the end.
    auto waiting = ConfigurationService::GetAsync<TagTable>();
    EXPECT_FALSE(waiting.IsCompleted());
    reader->Release(TagsFile);
    Await(preload);
    auto tags = Await(waiting);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags, ConfigurationService::Get<TagTable>());
    EXPECT_EQ(reader->Reads(TagsFile), 1);
}

TEST_F(ConfigurationServiceTest, AnAsynchronousReadJoiningAPreloadEndsOnlyOnceThePreloadCachedTheTable) {
    WriteFixtureContent();
    // Two files are held so that one can finish while the other keeps the preload from reaching
    // the step that fills the cache.
    reader->Hold(TagsFile);
    reader->Hold(OwnersFile);
    auto preload = ConfigurationService::PreloadAllAsync();
    ASSERT_TRUE(reader->WaitUntilWaiting(TagsFile));
    ASSERT_TRUE(reader->WaitUntilWaiting(OwnersFile));
    auto waiting = ConfigurationService::GetAsync<TagTable>();

    // The tags are read, but the preload caches its tables only once all of
    // them are: the joined read must not end with an empty cache meanwhile.
    reader->Release(TagsFile);
    EXPECT_FALSE(waiting.IsCompleted());
    reader->Release(OwnersFile);
    Await(preload);
    auto tags = Await(waiting);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags, ConfigurationService::Get<TagTable>());
    EXPECT_EQ(reader->Reads(TagsFile), 1);
}

TEST_F(ConfigurationServiceTest, SynchronousReadOnTheMainThreadLoadsOnceAndNotifiesOnce) {
    WriteFixtureContent();
    auto first = ConfigurationService::Get<TagTable>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ConfigurationService::Get<TagTable>(), first);
    EXPECT_EQ(reader->Reads(TagsFile), 1);
    EXPECT_EQ(plugin->Events(), std::vector<std::string>{"processed FixtureTags"});
    // Tag is a row type, not a table. The synchronous read answers null for it, while GetAsync
    // fails with an ArgumentException.
    EXPECT_EQ(ConfigurationService::Get<Tag>(), nullptr);
}

TEST_F(ConfigurationServiceTest, MainThreadReadThatCannotLoadAtOnceGivesNothingAndLeavesNoLoad) {
    WriteFixtureContent();
    // The reader now says that it cannot load at once, so the main-thread read gives up before
    // touching the file: no read is counted and no plugin is told.
    reader->synchronous = false;
    EXPECT_EQ(ConfigurationService::Get<TagTable>(), nullptr);
    EXPECT_FALSE(ConfigurationService::IsLoaded<TagTable>());
    EXPECT_EQ(reader->Reads(TagsFile), 0);
    EXPECT_TRUE(plugin->Events().empty());

    // The asynchronous read does not depend on that flag. It also proves that the refused read
    // left no load behind, since it would otherwise join one that never ends.
    EXPECT_NE(Await(ConfigurationService::GetAsync<TagTable>()), nullptr);
    // Off the main thread the read always loads.
    auto owners = Await(Platform::Tasks::Run([] { return ConfigurationService::Get<OwnerTable>(); }));
    EXPECT_NE(owners, nullptr);
}

TEST_F(ConfigurationServiceTest, AsynchronousReadJoinsASynchronousReadInProgress) {
    WriteFixtureContent();
    reader->Hold(TagsFile);
    // Holding works only on the reader's asynchronous method, so reaching the wait below shows
    // that a synchronous read off the main thread uses it as well.
    auto fromWorker = Platform::Tasks::Run([] { return ConfigurationService::Get<TagTable>(); });
    ASSERT_TRUE(reader->WaitUntilWaiting(TagsFile));
    auto joined = ConfigurationService::GetAsync<TagTable>();
    EXPECT_FALSE(joined.IsCompleted());
    reader->Release(TagsFile);
    auto tags = Await(fromWorker);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(Await(joined), tags);
    EXPECT_EQ(reader->Reads(TagsFile), 1);
}

TEST_F(ConfigurationServiceTest, AsynchronousReadLoadsDirectDependenciesAfterTheTable) {
    WriteFixtureContent();
    auto items = Await(ConfigurationService::GetAsync<ItemTable>());
    ASSERT_NE(items, nullptr);
    // The items come first, followed by the tables they refer to directly. Pairs is not among them
    // and stays unloaded.
    EXPECT_EQ(plugin->Events(), (std::vector<std::string>{"processed FixtureItems", "processed FixtureTags",
                                                          "processed FixtureOwners"}));
    EXPECT_TRUE(ConfigurationService::IsLoaded<TagTable>());
    EXPECT_TRUE(ConfigurationService::IsLoaded<OwnerTable>());
    EXPECT_FALSE(ConfigurationService::IsLoaded<PairTable>());

    auto notATable = ConfigurationService::GetAsync<Tag>();
    notATable.Wait();
    EXPECT_THROW((void)notATable.GetResult(), Platform::ArgumentException);
}

TEST_F(ConfigurationServiceTest, FailedPreloadCachesNothingAndASecondOneStartsEveryLoadAgain) {
    WriteFixtureContent();
    // "first" cannot be converted to the int32 column "rank", so exactly one of the eight tables
    // fails.
    Write("table_FixturePairs.json", R"([{"group": "a", "rank": "first"}])");
    auto failed = ConfigurationService::PreloadAllAsync();
    failed.Wait();
    try {
        failed.GetResult();
        FAIL();
    } catch (const TableLoadingException& e) {
        EXPECT_EQ(e.TableName(), "FixturePairs");
        EXPECT_EQ(e.Reason(),
                  "Failed to convert field \"rank\" value! FormatException: The text \"first\" is not a "
                  "valid int32.");
    }
    // Tables are cached and announced only after the whole batch has loaded, so one bad file keeps
    // the seven good tables out as well.
    for (const Type& type : AllFixtureTypes()) EXPECT_FALSE(loader->IsLoaded(type)) << type.FullName();
    EXPECT_TRUE(plugin->Events().empty());

    // Puts the valid pairs file back over the broken one.
    WriteFixtureContent();
    Await(ConfigurationService::PreloadAllAsync());
    for (const Type& type : AllFixtureTypes()) EXPECT_TRUE(loader->IsLoaded(type)) << type.FullName();
    // 8 reads in the failed preload and 8 in this one: no text or table is kept from the failure.
    EXPECT_EQ(reader->TotalReads(), 16);
    EXPECT_EQ(reader->Reads(TagsFile), 2);
}

TEST_F(ConfigurationServiceTest, IncompatibleLegacySchemaYieldsNoTableWithoutReadingTheFile) {
    WriteFixtureContent();
    // The synchronous read gives null and caches nothing, so the table does not count as loaded
    // afterwards.
    EXPECT_EQ(ConfigurationService::Get<TooOldTable>(), nullptr);
    EXPECT_FALSE(ConfigurationService::IsLoaded<TooOldTable>());

    EXPECT_EQ(Await(ConfigurationService::GetAsync<TooOldTable>()), nullptr);
    EXPECT_EQ(Await(ConfigurationService::GetAsync<TooNewTable>()), nullptr);
    // The asynchronous read does cache its empty result. IsLoaded is therefore true for a table
    // whose Get returns null, and callers must check the pointer as well.
    EXPECT_TRUE(ConfigurationService::IsLoaded<TooOldTable>());
    EXPECT_TRUE(ConfigurationService::IsLoaded<TooNewTable>());
    EXPECT_EQ(ConfigurationService::Get<TooNewTable>(), nullptr);
    EXPECT_EQ(reader->Reads(TagsFile), 0);
    // Four reads of the two tables bring only two notifications, each without a table.
    EXPECT_EQ(plugin->Events(), (std::vector<std::string>{"processed -", "processed -"}));

    auto liveOps = Await(ConfigurationService::GetAsync<LiveOpsTable>());
    ASSERT_NE(liveOps, nullptr);
    EXPECT_EQ(liveOps->Count(), 3u);
}

TEST_F(ConfigurationServiceTest, CellReplacementNotifiesPluginsUnlessBatched) {
    WriteFixtureContent();
    auto tags = ConfigurationService::Get<TagTable>();
    plugin->Clear();

    ConfigurationService::ReplaceValueInTable(Type::Of<TagTable>(), std::any(Value(1)), "name", Value("one"));
    // The cell is changed in the cached table itself, so a pointer fetched before the replacement
    // shows the new value.
    EXPECT_EQ((*tags)[1].name(), Text("one"));
    EXPECT_EQ(plugin->Events(), std::vector<std::string>{"modified"});

    // The last argument marks the change as part of a batch: the value is replaced at once, but
    // the plugins hear nothing until TriggerOnTableDataModifiedEvent. Two batched changes thus end
    // in one event, for a total of two.
    ConfigurationService::ReplaceValueInTable(Type::Of<TagTable>(), std::any(Value(2)), "name", Value("two"),
                                              true);
    ConfigurationService::ReplaceValueInTable(Type::Of<TagTable>(), std::any(Value(7)), "name", Value("7"),
                                              true);
    EXPECT_EQ((*tags)[2].name(), Text("two"));
    EXPECT_EQ(plugin->Events().size(), 1u);
    loader->TriggerOnTableDataModifiedEvent();
    EXPECT_EQ(plugin->Events().size(), 2u);

    // A table that is not cached is left alone; the plugins still hear of it.
    ConfigurationService::ReplaceValueInTable(Type::Of<OwnerTable>(), std::any(Value("ana")), "level",
                                              Value(9));
    EXPECT_FALSE(ConfigurationService::IsLoaded<OwnerTable>());
    EXPECT_EQ(plugin->Events(), (std::vector<std::string>{"modified", "modified", "modified"}));
}

TEST_F(ConfigurationServiceTest, ClearingTheCacheDropsEveryTableAndTellsPluginsOnce) {
    WriteFixtureContent();
    Await(ConfigurationService::PreloadAllAsync());
    auto oldTags = ConfigurationService::Get<TagTable>();
    // Drops the events of the preload, so that only those of the clear are compared below.
    plugin->Clear();

    ConfigurationService::ClearEntireCache();
    for (const Type& type : AllFixtureTypes()) EXPECT_FALSE(loader->IsLoaded(type)) << type.FullName();
    EXPECT_EQ(plugin->Events(), std::vector<std::string>{"clear"});

    auto newTags = ConfigurationService::Get<TagTable>();
    EXPECT_NE(newTags, oldTags);
    // Clearing only makes the loader forget its tables. A table fetched earlier stays readable for
    // its holder, while the next Get reads the file again and builds a new object.
    EXPECT_EQ((*oldTags)[1].name(), Text("weapon"));
    EXPECT_EQ(reader->Reads(TagsFile), 2);
}

TEST_F(ConfigurationServiceTest, PreloadThatFinishesAfterAClearFailsWhenTheTableIsAlreadyCachedAgain) {
    WriteFixtureContent();
    reader->Hold(TagsFile);
    const auto& all = AllFixtureTypes();
    auto early = loader->PreloadAsync(false, {all[1]}, {});
    ASSERT_TRUE(reader->WaitUntilWaiting(TagsFile));
    // The clear also forgets the load in progress. Otherwise the second preload would join the
    // held read and the Await below would never return.
    ConfigurationService::ClearEntireCache();
    // Only later reads pass now; the first preload's read keeps waiting, so the second preload can
    // overtake it.
    reader->StopHolding(TagsFile);
    Await(loader->PreloadAsync(false, {all[1]}, {}));
    auto cached = ConfigurationService::Get<TagTable>();

    // The first preload now gets its text and tries to add a table that is already there. Adding a
    // duplicate fails instead of replacing, so users of the newer table keep the object they have.
    reader->ReleaseWaiting(TagsFile);
    early.Wait();
    try {
        early.GetResult();
        FAIL();
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(),
                     "An item with the same key has already been added. Key: ConfigFixtures.TagTable");
    }
    EXPECT_EQ(ConfigurationService::Get<TagTable>(), cached);
}

TEST_F(ConfigurationServiceTest, PluginFailureEndsTheOperationAndLeavesNoLoadInProgress) {
    WriteFixtureContent();
    auto failing = std::make_shared<FailingPlugin>();
    ConfigurationService::AddPlugin(failing);

    const auto& all = AllFixtureTypes();
    // The first notification throws, so the second table of the batch is never announced. Its load
    // must still be marked as ended.
    auto preload = loader->PreloadAsync(false, {all[1], all[2]}, {});
    preload.Wait();
    EXPECT_THROW(preload.GetResult(), std::runtime_error);
    EXPECT_THROW((void)ConfigurationService::Get<PairTable>(), std::runtime_error);
    // The table had been read when the plugin threw, but a failed notification keeps it out of the
    // cache.
    EXPECT_FALSE(ConfigurationService::IsLoaded<PairTable>());

    // The failing plugin has to go first, or the two reads below would throw again.
    ConfigurationService::Remove(failing);
    // Neither the preload's second table nor the failed synchronous read is
    // left "being loaded": both read normally now.
    EXPECT_NE(ConfigurationService::Get<OwnerTable>(), nullptr);
    EXPECT_NE(ConfigurationService::Get<PairTable>(), nullptr);
}

TEST_F(ConfigurationServiceTest, CompanionFileChecksOfABatchShareOneFolderListing) {
    WriteFixtureContent();
    // The companion's name is the schema's file name without ".json" plus ".extra". Its content
    // does not matter, because only its existence is checked.
    Write("table_FixtureTags.extra", "");
    Write("table_Numbered3.extra", "");
    auto companions = std::make_shared<CompanionPlugin>();
    ConfigurationService::AddPlugin(companions);

    Await(ConfigurationService::PreloadAllAsync());
    EXPECT_EQ(companions->found, (std::vector<std::string>{"FixtureTags", "Numbered3"}));
    // All eight checks were answered from the one listing, so the reader itself was never asked.
    EXPECT_EQ(reader->existenceChecks.load(), 0);
    EXPECT_EQ(reader->listings.load(), 1);

    // The next batch lists the folder afresh: a file that appeared is found.
    Write("table_Numbered4.extra", "");
    companions->found.clear();
    loader->ClearEntireCache();
    Await(ConfigurationService::PreloadAllAsync());
    EXPECT_EQ(companions->found, (std::vector<std::string>{"FixtureTags", "Numbered3", "Numbered4"}));
    EXPECT_EQ(reader->listings.load(), 2);

    // A reader that cannot list is asked for each table.
    reader->listable = false;
    reader->existenceChecks = 0;
    companions->found.clear();
    loader->ClearEntireCache();
    Await(ConfigurationService::PreloadAllAsync());
    EXPECT_EQ(companions->found, (std::vector<std::string>{"FixtureTags", "Numbered3", "Numbered4"}));
    // Without a listing each of the eight tables costs one question to the reader, and the result
    // is the same.
    EXPECT_EQ(reader->existenceChecks.load(), 8);

    // A single table is handed the loader's own reader.
    loader->ClearEntireCache();
    (void)Await(loader->GetAsync(Type::Of<PairTable>()));
    EXPECT_EQ(companions->lastReader, reader.get());
    ConfigurationService::Remove(companions);

    // Names with a folder part, and names the reader refuses, stay the reader's.
    reader->listable = true;
    ListedFileReader listed(reader);
    // A plain name is looked up in the listing. A name with a folder part goes to the reader,
    // which finds no such file, and one that leaves the folder makes the reader throw.
    EXPECT_FALSE(listed.FileExists("first.json"));
    EXPECT_TRUE(listed.FileExists("table_Numbered4.extra"));
    EXPECT_FALSE(listed.FileExists("sub/table_Numbered4.extra"));
    EXPECT_THROW((void)listed.FileExists("../table_Numbered4.extra"), Platform::ArgumentException);
}

TEST_F(ConfigurationServiceTest, PluginsAreKeptInOrderAndMustNotChangeDuringANotification) {
    auto second = std::make_shared<RecordingPlugin>();
    ConfigurationService::AddPlugin(second);
    // Adding the same plugin twice keeps two entries and Remove takes out one, so it is still
    // registered below and hears of the clear once.
    ConfigurationService::AddPlugin(second);
    ConfigurationService::Remove(second);
    auto plugins = ConfigurationService::Plugins();
    ASSERT_GE(plugins.size(), 2u);
    EXPECT_EQ(plugins.back(), second);

    ConfigurationService::ClearEntireCache();
    EXPECT_EQ(second->Events(), std::vector<std::string>{"clear"});
    ConfigurationService::Remove(second);

    auto meddling = std::make_shared<MeddlingPlugin>();
    ConfigurationService::AddPlugin(meddling);
    // The plugin list may not change while it is being walked, so an addition from inside the
    // notification ends the clear with an exception.
    EXPECT_THROW(ConfigurationService::ClearEntireCache(), Platform::InvalidOperationException);
    ConfigurationService::Remove(meddling);
    // The plugin added during the notification did get into the list despite the exception. It is
    // now the last entry and must be removed, or it would stay for later tests.
    ConfigurationService::Remove(ConfigurationService::Plugins().back());
}

TEST_F(ConfigurationServiceTest, EveryCallFailsWithoutALoaderAndSetupReplacesTheCache) {
    WriteFixtureContent();
    auto before = ConfigurationService::Get<TagTable>();
    // The cache belongs to the loader, not to the service: a new loader starts empty even though
    // it shares the reader.
    ConfigurationService::Setup(std::make_shared<JsonConfigurationLoader>(reader));
    EXPECT_FALSE(ConfigurationService::IsLoaded<TagTable>());
    EXPECT_NE(ConfigurationService::Get<TagTable>(), before);

    ConfigurationService::Setup(nullptr);
    EXPECT_EQ(ConfigurationService::Loader(), nullptr);
    EXPECT_THROW((void)ConfigurationService::Get<TagTable>(), Platform::NullReferenceException);
    // Starting a preload without a loader throws directly from the call, whereas GetAsync below
    // returns a task that has already failed.
    EXPECT_THROW((void)ConfigurationService::PreloadAllAsync(), Platform::NullReferenceException);
    EXPECT_THROW(ConfigurationService::ClearEntireCache(), Platform::NullReferenceException);
    auto read = ConfigurationService::GetAsync<TagTable>();
    EXPECT_TRUE(read.IsFaulted());
    EXPECT_THROW((void)read.GetResult(), Platform::NullReferenceException);
}
