/*
 * Feeds JSON documents to the static DataAssetRegistry, as text or as a folder of files, and
 * checks what can be looked up afterwards and which errors are logged. The fixture registers one
 * item type and one collection type under the names its documents use, and notes identifiers so
 * that TearDown can take them out of the registry again. Adding a document and building its
 * objects are separate steps: documents can replace each other until a lookup builds the
 * collection, and a built collection stays as it is until it is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Assets;

namespace {

class Label final : public DataAssetItem {
public:
    // A missing "text" gives an empty string, but a value of another kind, such as the number 5,
    // makes value() throw. The test of unreadable data relies on that throw.
    void ReadData(const nlohmann::json& data) override { text = data.value("text", std::string()); }
    std::string text;
};

class Labels final : public DataAssetCollection {};

constexpr const char* LabelsId = "0badc0de0badc0de0badc0de0badc0de";

class DataAssetRegistryTest : public CorvaTest::EngineTest {
protected:
    DataAssetRegistryTest() {
        // This runs again for each test, since the framework makes a new fixture object every
        // time, so registering the same name repeatedly has to work.
        DataAssetRegistry::RegisterItemType<Label>("TestLabel");
        DataAssetRegistry::RegisterCollectionType<Labels>("TestLabels");
    }
    void TearDown() override {
        // The list may hold identifiers that were refused, already removed or noted several times
        // ("c1" is noted once per malformed case), so Remove has to accept identifiers it does not
        // know.
        for (const std::string& identifier : added) DataAssetRegistry::Remove(identifier);
        EngineTest::TearDown();
    }
    bool Add(const std::string& identifier, const std::string& text) {
        // Noted before the text is added, so that the clean-up also covers a document that a test
        // wrongly expected to be refused. The identifier serves the clean-up only; the registry
        // gets nothing but the text and the source name "test", which its error messages repeat.
        added.push_back(identifier);
        return DataAssetRegistry::AddCollectionText(text, "test");
    }
    bool AddLabels(const std::string& items) {
        // The argument is the inside of the item array: objects separated by commas, without the
        // brackets. Each call uses the same collection identifier, so a second call in a test
        // replaces the first document.
        return Add(LabelsId,
                   std::string(R"({"identifier": ")") + LabelsId +
                       R"(", "name": "Labels", "collectionType": "TestLabels", "itemType": "TestLabel",
                                      "items": [)" +
                       items + "]}");
    }

    std::vector<std::string> added;
};

TEST_F(DataAssetRegistryTest, MalformedDocumentsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The cases go from the outermost check to the innermost. An empty identifier counts as a
    // missing one, and items are numbered from zero in the messages.
    const std::vector<Case> cases = {
        {"{", "[DataAssets] Refused test: it is not JSON."},
        {"[1, 2]", "[DataAssets] Refused test: it is not a JSON object."},
        {R"({"items": []})", "[DataAssets] Refused test: it has no identifier."},
        {R"({"identifier": "", "items": []})", "[DataAssets] Refused test: it has no identifier."},
        {R"({"identifier": "c1"})", "[DataAssets] Refused test: it has no item list."},
        {R"({"identifier": "c1", "items": [{"name": "x"}]})",
         "[DataAssets] Refused test: item 0 has no identifier."},
        {R"({"identifier": "c1", "items": [{"identifier": "a"}, {"identifier": "a"}]})",
         "[DataAssets] Refused test: the item identifier a is used twice."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case because the comparison below wants exactly one error. That one
        // entry covers both calls, so the question and the add together may report the reason only
        // once.
        log.Clear();
        EXPECT_FALSE(DataAssetRegistry::IsCollectionDocument(c.text));
        EXPECT_FALSE(Add("c1", c.text));
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.logged});
    }
    EXPECT_EQ(DataAssetRegistry::FindCollection("c1"), nullptr);
}

TEST_F(DataAssetRegistryTest, ACollectionIsBuiltOnceWithItsItemsInFileOrder) {
    ASSERT_TRUE(AddLabels(R"({"identifier": "i1", "name": "First", "data": {"text": "one"}},
                             {"identifier": "i2", "name": "Second", "data": {"text": "two"}},
                             {"identifier": "i3", "name": "First", "data": {"text": "three"}})"));
    auto* labels = DataAssetRegistry::FindCollection<Labels>(LabelsId);
    ASSERT_NE(labels, nullptr);
    // The untyped lookup must give the object that the typed one gave; a second build would show
    // up as another pointer.
    EXPECT_EQ(DataAssetRegistry::FindCollection(LabelsId), labels);
    EXPECT_EQ(labels->Name(), "Labels");
    std::vector<std::string> texts;
    for (Label* label : labels->ItemsOf<Label>()) texts.push_back(label->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));

    Label* second = DataAssetRegistry::FindItem<Label>(LabelsId, "i2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Second");
    EXPECT_EQ(second->Collection(), labels);
    // Items i1 and i3 share the name "First". The search by name gives the earlier one, "one",
    // while i3 can still be reached by its identifier.
    EXPECT_EQ(static_cast<Label*>(labels->FindItemByName("First"))->text, "one");
    EXPECT_EQ(DataAssetRegistry::FindItem<Label>(LabelsId, "nope"), nullptr);
    EXPECT_EQ(DataAssetIndirectReference<Label>(LabelsId, "i3").Get()->text, "three");
}

// A text added again is not parsed again, but it still replaces what came
// under its identifier since, and comes back after a removal.
TEST_F(DataAssetRegistryTest, ATextAddedAgainReplacesALaterDocumentAndComesBackAfterARemoval) {
    const std::string one = R"({"identifier": "i1", "data": {"text": "one"}})";
    const std::string two = R"({"identifier": "i1", "data": {"text": "two"}})";
    ASSERT_TRUE(AddLabels(one));
    ASSERT_TRUE(AddLabels(two));
    // The first text comes a second time here. If the registry merely skipped a text it had seen
    // before, "two" would stay in force.
    ASSERT_TRUE(AddLabels(one));
    ASSERT_NE(DataAssetRegistry::FindItem<Label>(LabelsId, "i1"), nullptr);
    EXPECT_EQ(DataAssetRegistry::FindItem<Label>(LabelsId, "i1")->text, "one");
    // Counts the entries instead of asking whether there is one, so that a document listed twice
    // after being added again would be noticed.
    const auto listed = [] {
        const std::vector<std::string> identifiers = DataAssetRegistry::Identifiers();
        return std::count(identifiers.begin(), identifiers.end(), LabelsId);
    };
    DataAssetRegistry::Remove(LabelsId);
    EXPECT_EQ(listed(), 0);
    ASSERT_TRUE(AddLabels(one));
    EXPECT_EQ(listed(), 1);
}

TEST_F(DataAssetRegistryTest, ItemsOfUnknownKindsOrUnreadableDataAreLeftOut) {
    // i1 names no type and gets the collection's "TestLabel"; i2 overrides it with an unregistered
    // one; i3 has a number where ReadData wants a string. The document is accepted all the same,
    // and only i1 is built.
    ASSERT_TRUE(AddLabels(R"({"identifier": "i1", "data": {"text": "kept"}},
                             {"identifier": "i2", "type": "NoSuchKind"},
                             {"identifier": "i3", "data": {"text": 5}})"));
    auto* labels = DataAssetRegistry::FindCollection<Labels>(LabelsId);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->Count(), 1u);
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "[DataAssets] Unknown item type \"NoSuchKind\" of item i2 in test; the item is left out.");
    // rfind with position 0 tests for a prefix. The words after the bracket are left open, so the
    // test does not depend on how the reason is phrased.
    EXPECT_EQ(errors[1].rfind("[DataAssets] The data of item i3 in test does not read (", 0), 0u)
        << errors[1];
}

TEST_F(DataAssetRegistryTest, FixedItemsAreKeptAndFoundAgainOnceTheirCollectionIsGone) {
    ASSERT_TRUE(AddLabels(R"({"identifier": "i1", "data": {"text": "one"}})"));
    FixedDataAsset<Label> fixed(LabelsId, "i1");
    Label* first = fixed.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fixed.Get(), first);

    // A document added after the build does not change the built collection.
    ASSERT_TRUE(AddLabels(R"({"identifier": "i1", "data": {"text": "replaced"}})"));
    EXPECT_EQ(fixed.Get()->text, "one");

    // The collection goes first because it is reached through the item. With both gone, the next
    // Get has to build again, and it then reads the document added in the meantime.
    Object::DestroyImmediate(first->Collection());
    Object::DestroyImmediate(first);
    GetEngine().RunFrame();
    Label* again = fixed.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text, "replaced");
}

TEST_F(DataAssetRegistryTest, AFolderAddsEveryJsonFileAndSkipsTheRest) {
    CorvaTest::TempDir folder;
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the folder is read.
    std::ofstream(folder.Path() / "b.json")
        << R"({"identifier": "f2f2f2f2", "collectionType": "TestLabels", "itemType": "TestLabel", "items": []})";
    std::ofstream(folder.Path() / "a.json") << "not json";
    std::ofstream(folder.Path() / "c.txt") << R"({"identifier": "f3f3f3f3", "items": []})";
    // These documents do not pass through Add, so their identifiers are noted by hand, including
    // the one that is expected to be skipped.
    added = {"f2f2f2f2", "f3f3f3f3"};
    // Only b.json counts: a.json is refused with an error, and c.txt is passed over without one
    // although its content is valid.
    EXPECT_EQ(DataAssetRegistry::AddDataFolder(folder.Path()), 1u);
    EXPECT_NE(DataAssetRegistry::FindCollection<Labels>("f2f2f2f2"), nullptr);
    EXPECT_EQ(DataAssetRegistry::FindCollection("f3f3f3f3"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[DataAssets] Refused a.json: it is not JSON."});
}

}  // namespace
