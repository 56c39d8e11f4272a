/*
 * Exercises an observer asset that resolves its entityKey to a row of the owner table, through
 * Entity() and through EntityAsync(). The fixture content is written first, then the asset is
 * created and given its key, and only then do lookups run. The tests tie the row the observer
 * holds to the table cache and to the observer manager's list.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "core/config/EntityObserver.h"
#include "support/FramePump.h"

using namespace ConfigFixtures;

namespace {

class OwnerObserver final : public EntityObserver<OwnerTable, Owner, std::string> {};

class EntityObserverTest : public ConfigTest {};

}  // namespace

TEST_F(EntityObserverTest, CachesItsRowUntilTheTableCacheIsCleared) {
    WriteFixtureContent();
    auto* observer = GetEngine().CreateAsset<OwnerObserver>("ana");
    observer->entityKey = "ana";
    EXPECT_EQ(OwnerObserver::ObserverOfTableType(), Type::Of<OwnerTable>());

    auto row = observer->Entity();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level(), 3);
    // The same pointer comes back, so the second call hands out the row already held.
    EXPECT_EQ(observer->Entity(), row);
    const auto& observers = EntityObserverManager::Instance().Observers();
    EXPECT_NE(std::find(observers.begin(), observers.end(), observer), observers.end());

    // Cell changes reach the observer through the shared row.
    ConfigurationService::ReplaceValueInTable(Type::Of<OwnerTable>(), std::any(std::string("ana")), "level",
                                              Orvex::Core::Json::Value(8));
    EXPECT_EQ(observer->Entity()->level(), 8);

    ConfigurationService::ClearEntireCache();
    EXPECT_TRUE(EntityObserverManager::Instance().Observers().empty());
    // The next lookup loads the table again: a new row pointer, with level back at the file's 3
    // instead of the replaced 8.
    auto reloaded = observer->Entity();
    EXPECT_NE(reloaded, row);
    EXPECT_EQ(reloaded->level(), 3);
    Platform::Object::DestroyImmediate(observer);
    EXPECT_TRUE(EntityObserverManager::Instance().Observers().empty());
}

TEST_F(EntityObserverTest, AsynchronousLookupAndMissingKey) {
    WriteFixtureContent();
    auto* observer = GetEngine().CreateAsset<OwnerObserver>("ben");
    observer->entityKey = "ben";
    auto entity = observer->EntityAsync();
    // GetResult() is read only after pumped frames have let the task complete.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return entity.IsCompleted(); }));
    ASSERT_NE(entity.GetResult(), nullptr);
    EXPECT_EQ(entity.GetResult()->level(), 5);

    auto* missing = GetEngine().CreateAsset<OwnerObserver>("nobody");
    missing->entityKey = "nobody";
    try {
        (void)missing->Entity();
        // Reached only if the lookup of the unknown key did not throw.
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Key \"nobody\" is not present in the configuration table!");
    }
}
