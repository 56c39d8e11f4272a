/*
 * Covers two dictionaries meant for serialized data. SerializableDictionary copies its map into
 * parallel key and value lists and rebuilds it from them, while InspectorDictionary indexes a list
 * of entries that carry their own keys. Both are also fed malformed input: the first throws, the
 * second logs an error and carries on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/InspectorDictionary.h"
#include "core/util/SerializableDictionary.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

TEST(SerializableDictionary, ListsRoundTripInInsertionOrder) {
    SerializableDictionary<std::string, int> dictionary;
    dictionary.Add("zeta", 1);
    dictionary.Add("alpha", 2);
    dictionary.Add("mid", 3);
    // Overwriting keeps the original position, so "zeta" still comes first, now with 10.
    dictionary.Set("zeta", 10);
    dictionary.Remove("alpha");
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keys, (std::vector<std::string>{"zeta", "mid"}));
    EXPECT_EQ(dictionary.values, (std::vector<int>{10, 3}));

    SerializableDictionary<std::string, int> restored;
    restored.keys = dictionary.keys;
    restored.values = dictionary.values;
    restored.OnAfterDeserialize();
    ASSERT_EQ(restored.Count(), 2u);
    EXPECT_EQ(restored.At("zeta"), 10);
    EXPECT_EQ(*restored.TryGetValue("mid"), 3);
    EXPECT_EQ(restored.TryGetValue("alpha"), nullptr);
}

TEST(SerializableDictionary, MalformedListsAreRefusedAndLeaveTheMapEmpty) {
    SerializableDictionary<std::string, int> dictionary;
    // Two keys with one value fail on length; the next pair of lists has equal lengths but repeats
    // a key. After that failure not even the first "a" may stay in the map.
    dictionary.keys = {"a", "b"};
    dictionary.values = {1};
    EXPECT_THROW(dictionary.OnAfterDeserialize(), std::invalid_argument);
    dictionary.keys = {"a", "a"};
    dictionary.values = {1, 2};
    EXPECT_THROW(dictionary.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(dictionary.Count(), 0u);
    // Just the keys are cleared here, and the call is still expected to succeed with an empty map.
    dictionary.keys.clear();
    dictionary.OnAfterDeserialize();
    EXPECT_EQ(dictionary.Count(), 0u);
}

struct Sample final : IInspectorDictionaryEntry<std::shared_ptr<std::string>> {
    Sample(std::shared_ptr<std::string> key, int volume) : key_(std::move(key)), volume(volume) {}
    std::shared_ptr<std::string> Key() const override { return key_; }
    std::string ToString() const override { return "Sample(" + std::to_string(volume) + ")"; }
    std::shared_ptr<std::string> key_;
    int volume;
};

class SampleDictionary final
    : public InspectorDictionary<SampleDictionary, std::shared_ptr<std::string>, Sample> {
public:
    // Supplies the key text for the error about a missing entry, such as "miss", and copes with a
    // null key.
    static std::string KeyToString(const std::shared_ptr<std::string>& key) { return key ? *key : "null"; }
};

class InspectorDictionaryTest : public CorvaTest::EngineTest {};

TEST_F(InspectorDictionaryTest, LooksEntriesUpByKeyAndLogsWhatItCannotUse) {
    // Comparing shared_ptr keys compares addresses, not strings, so lookups reuse these same
    // pointers.
    auto hit = std::make_shared<std::string>("hit");
    auto miss = std::make_shared<std::string>("miss");
    auto first = std::make_shared<Sample>(hit, 1);
    auto later = std::make_shared<Sample>(hit, 2);
    auto keyless = std::make_shared<Sample>(nullptr, 3);

    auto* dictionary = GetEngine().CreateAsset<SampleDictionary>("AudioSamples");
    // The null and the keyless entry are skipped with an error each. Of two entries under one key
    // the later wins, without a message.
    dictionary->SetEntries({first, nullptr, keyless, later});
    dictionary->Initialize();

    EXPECT_EQ((*dictionary)[hit], later);
    EXPECT_TRUE(dictionary->ContainsKey(hit));
    EXPECT_EQ((*dictionary)[miss], nullptr);
    // Asked twice on purpose: each failed lookup logs again.
    EXPECT_EQ((*dictionary)[miss], nullptr);
    EXPECT_EQ(dictionary->GetKey(*first), hit);
    // This entry has a key but is not in the dictionary, so there is no result, and no error is
    // logged either.
    EXPECT_EQ(dictionary->GetKey(Sample(miss, 9)), std::nullopt);
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Error),
        (std::vector<std::string>{"Entry is null, ignoring it", "Entry Sample(3) has null Key, ignoring it",
                                  "AudioSamples does not contain an entry for miss",
                                  "AudioSamples does not contain an entry for miss"}));
}

}  // namespace
}  // namespace Orvex::Core
