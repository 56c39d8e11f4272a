/*
 * Exercises the table layer from the bottom up: version text, composite keys, then the schema
 * registry, loaded tables and the foreign keys between them. Small table classes declared here
 * carry deliberate schema faults or a particular field layout, while the remaining rows and tables
 * come from the fixture. Most table tests write JSON, load it through ConfigurationService::Get
 * and check the result. Loaded tables are cached, so a test that changes a file afterwards clears
 * the cache before expecting the new text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ConfigFixture.h"
#include "core/config/ComposedPrimaryKey.h"
#include "core/config/Table.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/config/Version.h"

using namespace ConfigFixtures;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;

namespace {

class TableModel : public ConfigTest {};

// A row with two foreign keys into one table, and one with none.
class TwinRef {
public:
    // The declaration order matters here: the dependency test expects Tag, Tag, Owner, which is
    // the order of the three marked fields. first_id has no ForeignKey mark and so adds no
    // dependency.
    static const EntityFields& Fields() {
        static const EntityFields fields = EntityFields::Of<TwinRef>({
            Field<&TwinRef::firstId_>("first_id"),
            Field<&TwinRef::first_>("first", FieldMarks::ForeignKey),
            Field<&TwinRef::second_>("second", FieldMarks::ForeignKey),
            Field<&TwinRef::owner_>("owner", FieldMarks::ForeignKey),
        });
        return fields;
    }

private:
    std::int32_t firstId_ = 0;
    ForeignKeyValue<Tag, TagTable, std::int32_t> first_;
    ForeignKeyValue<Tag, TagTable, std::int32_t> second_;
    ForeignKeyValue<Owner, OwnerTable, Text> owner_;
};

class TwinRefTable : public Table<std::int32_t, TwinRef> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("TwinRefs", typeid(TwinRef)); }
    // A constant key would make a second row a duplicate. That does not matter here, because the
    // test reads only the declaration and adds no rows.
    [[nodiscard]] std::int32_t GetPrimaryKey(const TwinRef&) const override { return 0; }
};

// The mismatch is deliberate: the base class stores Tag rows while the schema names Owner. Making
// the two agree would remove the failure that the declaration test expects.
class WrongRowTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("WrongRows", typeid(Owner)); }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};

// The version "1" has a single component, which Version::Parse refuses, so reading this table's
// type throws ArgumentException.
class BadVersionTable : public Table<std::int32_t, Tag> {
public:
    static TableSchemaAttribute Schema() { return FixtureSchema("BadVersion", typeid(Tag), "1"); }
    [[nodiscard]] std::int32_t GetPrimaryKey(const Tag& row) const override { return row.id(); }
};

// Cuts std::hash down to 32 bits so that expected values can be combined in the same unsigned,
// wrapping arithmetic as the key's hash. The expectations are computed rather than written as
// literals because std::hash differs between standard libraries.
std::uint32_t StringHash(const std::string& text) {
    return static_cast<std::uint32_t>(std::hash<std::string>()(text));
}

}  // namespace

TEST(Version, ParsesTwoToFourComponentsAndOrdersMissingOnesFirst) {
    const Version parsed = Version::Parse("1.0.2");
    EXPECT_EQ(parsed.Major(), 1);
    EXPECT_EQ(parsed.Minor(), 0);
    EXPECT_EQ(parsed.Build(), 2);
    // An absent component reads as -1, below any written one, so "0.4" sorts before "0.4.0".
    EXPECT_EQ(parsed.Revision(), -1);
    EXPECT_EQ(parsed.ToString(), "1.0.2");
    EXPECT_LT(Version::Parse("0.4"), Version::Parse("0.4.0"));
    EXPECT_LT(Version::Parse("0.4.0"), Version::Parse("0.4.0.0"));
    // Components compare as numbers from the left: 0 against 1 decides this, and the 10 is not
    // reached.
    EXPECT_LT(Version::Parse("0.10"), Version::Parse("1.0"));
    EXPECT_EQ(Version::Parse("2.0.0.7"), Version(2, 0, 0, 7));

    // Rejected are too few or too many components, empty ones, letters, signs, surrounding spaces
    // and a number too large for 32 bits.
    for (const char* text :
         {"", "1", "1.", ".1", "1.2.3.4.5", "a.b", "-1.0", "1.+2", " 1.0", "1.0 ", "99999999999.0"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)Version::Parse(text), Platform::ArgumentException);
    }
}

TEST(ComposedPrimaryKey, EqualsByValueAndHashesByTheFormula) {
    using Key2 = ComposedPrimaryKey<Text, std::int32_t>;
    const Key2 a1(Text("a"), 1);
    EXPECT_TRUE(a1.Equals(Key2(Text("a"), 1)));
    EXPECT_EQ(a1.GetHashCode(), Key2(Text("a"), 1).GetHashCode());
    EXPECT_FALSE(a1.Equals(Key2(Text("a"), 2)));
    EXPECT_FALSE(a1.Equals(Key2(Text("b"), 1)));
    // For two parts the hash is hash(second) ^ (hash(first) + 17). An int hashes to itself, which
    // gives the literal 1.
    EXPECT_EQ(static_cast<std::uint32_t>(a1.GetHashCode()), 1u ^ (StringHash("a") + 17u));

    // Wrapping arithmetic: a component hash near the top of the range.
    const ComposedPrimaryKey<std::int32_t, std::int32_t> wrapping(-1, 5);
    // -1 is 4294967295 unsigned. Adding 17 wraps to 16, and 5 ^ 16 gives 21.
    EXPECT_EQ(static_cast<std::uint32_t>(wrapping.GetHashCode()), 5u ^ 16u);

    const ComposedPrimaryKey<std::string, std::string, std::string> three("x", "y", "z");
    // With three parts the second goes in without an offset, the first with 17 and the third with
    // 31, so swapping parts normally changes the hash.
    EXPECT_EQ(static_cast<std::uint32_t>(three.GetHashCode()),
              StringHash("y") ^ (StringHash("x") + 17u) ^ (StringHash("z") + 31u));
    EXPECT_EQ(three.ToString(), "(x, y, z)");

    // An absent text component: hashing fails, and comparing fails when it is
    // the asked key's own.
    const Key2 absent(std::nullopt, 1);
    EXPECT_THROW((void)absent.GetHashCode(), Platform::NullReferenceException);
    // The result depends on which side is asked: the absent part throws as the receiver's own, but
    // as the argument it merely compares unequal.
    EXPECT_THROW((void)absent.Equals(a1), Platform::NullReferenceException);
    EXPECT_FALSE(a1.Equals(absent));
}

TEST_F(TableModel, RegistryListsTablesOnceInRegistrationOrder) {
    // False reports that the table was already registered. The list below shows that the repeated
    // call neither adds a second entry nor moves the first.
    EXPECT_FALSE(ConfigurationUtils::RegisterTable<TagTable>());
    const std::vector<std::string> expected = {"table_FixtureItems.json",  "table_FixtureTags.json",
                                               "table_FixtureOwners.json", "table_FixturePairs.json",
                                               "table_Numbered1.json",     "table_Numbered2.json",
                                               "table_Numbered3.json",     "table_Numbered4.json"};
    EXPECT_EQ(TableRuntimeInfo::GetTableFilenames(), expected);

    std::optional<TableRuntimeInfo> info;
    ASSERT_TRUE(TableRuntimeInfo::TryGetTableRuntimeInfoFromType<TagTable>(info));
    EXPECT_EQ(info->Schema.TableName, "FixtureTags");
    EXPECT_EQ(info->Schema.SchemaVersion, Version(1, 0, 2));
    EXPECT_EQ(*info, TableRuntimeInfo(Type::Of<TagTable>()));
    // Tag is a row class, not a table. The failed lookup also empties info, which still held
    // TagTable's entry from the call above.
    EXPECT_FALSE(TableRuntimeInfo::TryGetTableRuntimeInfoFromType<Tag>(info));
    EXPECT_FALSE(info.has_value());
    EXPECT_THROW(ConfigurationUtils::RegisterTable(Type::Of<Tag>()), Platform::InvalidOperationException);
}

TEST_F(TableModel, UnreadableDeclarationsFailWhenRead) {
    EXPECT_THROW((void)Type::Of<BadVersionTable>(), Platform::ArgumentException);
    // The message is compared as well as the type, so the exception is caught by hand. FAIL() ends
    // the test if Type::Of returns normally.
    try {
        (void)Type::Of<WrongRowTable>();
        FAIL();
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "The table schema of (anonymous namespace).WrongRowTable names the row type "
                     "ConfigFixtures::Owner, but the table's rows are ConfigFixtures::Tag.");
    }
}

TEST_F(TableModel, DependenciesFollowForeignKeysInFieldOrder) {
    const std::vector<Type> twin = TableRuntimeInfo(Type::Of<TwinRefTable>()).GetTableDependencies();
    // TagTable appears twice because two fields point to it. Dependencies are not merged, so a
    // caller that needs distinct tables must handle repeats.
    EXPECT_EQ(twin, (std::vector<Type>{Type::Of<TagTable>(), Type::Of<TagTable>(), Type::Of<OwnerTable>()}));
    EXPECT_TRUE(TableRuntimeInfo(Type::Of<TagTable>()).GetTableDependencies().empty());
}

TEST_F(TableModel, TableKeepsLoadOrderAndRefusesDuplicateKeys) {
    // The ids are unsorted on purpose: a table that sorted its keys would give 2, 5, 9 and fail
    // the order check. Row 5 leaves out its name, which must load as nullopt.
    Write("table_FixtureTags.json", R"([{"id": 9, "name": "nine"}, {"id": 2, "name": "two"}, {"id": 5}])");
    auto tags = ConfigurationService::Get<TagTable>();
    ASSERT_NE(tags, nullptr);
    std::vector<std::int32_t> order;
    for (const auto& [key, row] : *tags) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::int32_t>{9, 2, 5}));
    EXPECT_EQ((*tags)[2].name(), Text("two"));
    EXPECT_EQ((*tags)[5].name(), std::nullopt);
    EXPECT_FALSE(tags->ContainsKey(3));
    EXPECT_THROW((void)tags->At(3), KeyNotFoundException);

    try {
        // Adds a copy of row 9, so it is the key that collides and not the row object.
        tags->AddEntity(EntityHandle(std::make_shared<Tag>(*tags->At(9))));
        FAIL();
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: 9");
    }
    // The refused row must leave the table as it was, with three entries.
    EXPECT_EQ(tags->Count(), 3u);
    EXPECT_THROW(tags->AddEntity(EntityHandle(std::make_shared<Owner>())), InvalidCastException);
}

TEST_F(TableModel, IndexFindsEveryRowAsTheTableGrows) {
    NumberedTable<1> table;
    const FieldInfo* id = Numbered::Fields().Find("id");
    ASSERT_NE(id, nullptr);
    for (std::int32_t key = 0; key < 1000; ++key) {
        auto row = std::make_shared<Numbered>();
        // Spreads the keys out of order: 12 gives 95028, while 13 gives 102947 - 100003 = 2944.
        // The modulus is prime and larger than the loop count, so no key repeats and AddEntity has
        // no duplicate to refuse.
        id->SetValue(row.get(), Value(key * 7919 % 100003));
        table.AddEntity(row);
    }
    ASSERT_EQ(table.Count(), 1000u);
    for (std::int32_t key = 0; key < 1000; ++key) {
        const std::int32_t stored = key * 7919 % 100003;
        ASSERT_TRUE(table.ContainsKey(stored)) << stored;
        // Position follows insertion, not key value, and must survive the index growing.
        EXPECT_EQ(table.Entries()[static_cast<std::size_t>(key)].Key, stored);
        EXPECT_EQ(table[stored].id(), stored);
    }
    // Stored keys lie between 0 and 100002, so neither of these can be present. Find answers a
    // missing key with null, where At throws.
    EXPECT_FALSE(table.ContainsKey(-1));
    EXPECT_EQ(table.Find(100004), nullptr);
}

TEST_F(TableModel, ParsePrimaryKeyTakesOneColumnOrTheCompositeColumns) {
    WriteFixtureContent();
    auto tags = ConfigurationService::Get<TagTable>();
    ASSERT_NE(tags, nullptr);
    // With a single key column the result holds the column's Value as given. It is not yet the
    // table's int32 key; ReplaceValue accepts this form and converts it.
    std::any key = tags->ParsePrimaryKey(Map{{"id", Value(7)}});
    EXPECT_EQ(std::any_cast<Value>(key), Value(7));
    // A single-column key needs exactly one column, so both none and two are refused.
    EXPECT_THROW((void)tags->ParsePrimaryKey(Map{}), Platform::InvalidOperationException);
    EXPECT_THROW((void)tags->ParsePrimaryKey(Map{{"id", Value(7)}, {"name", Value("x")}}),
                 Platform::InvalidOperationException);

    auto pairs = ConfigurationService::Get<PairTable>();
    ASSERT_NE(pairs, nullptr);
    // A composite key comes back as the table's own Key type, with the parts matched by column
    // name: group "a" and rank 2 find the row holding "a2".
    std::any pairKey = pairs->ParsePrimaryKey(Map{{"rank", Value(2)}, {"group", Value("a")}});
    EXPECT_EQ(pairs->At(std::any_cast<PairTable::Key>(pairKey))->value(), Text("a2"));
    pairs->ReplaceValue(pairKey, "value", Value("changed"));
    EXPECT_EQ((*pairs)[PairTable::Key(Text("a"), 2)].value(), Text("changed"));
}

TEST_F(TableModel, ReplaceValueConvertsTheKeyAndIgnoresWhatItCannotFind) {
    WriteFixtureContent();
    auto tags = ConfigurationService::Get<TagTable>();
    ASSERT_NE(tags, nullptr);

    // The key arrives as text and is converted to the int32 7 before the lookup. A plain
    // std::string, as below, works the same way.
    tags->ReplaceValue(std::any(Value("7")), "name", Value("SEVEN"));
    EXPECT_EQ((*tags)[7].name(), Text("SEVEN"));
    tags->ReplaceValue(std::any(std::string("1")), "name", Value("first"));
    EXPECT_EQ((*tags)[1].name(), Text("first"));

    // Four ways to miss: text that is no number, a number with no row, a list, and a type that is
    // no key at all. Each must return quietly and leave the rows alone.
    for (const std::any& key :
         {std::any(Value("x")), std::any(Value(3)), std::any(Value::List{}), std::any(std::vector<int>{})}) {
        tags->ReplaceValue(key, "name", Value("unchanged"));
    }
    tags->ReplaceValue(std::any(Value(7)), "no_such_field", Value(1));
    for (const auto& [key, row] : *tags) EXPECT_NE(row->name(), Text("unchanged"));

    // Once the row and field are found, a value of the wrong type is an error and not ignored. The
    // old name must survive the failed write.
    EXPECT_THROW(tags->ReplaceValue(std::any(Value(7)), "name", Value(5)), InvalidCastException);
    EXPECT_EQ((*tags)[7].name(), Text("SEVEN"));
}

TEST_F(TableModel, ForeignKeyResolvesOnceAndKeepsItsRowAfterTheCacheIsCleared) {
    WriteFixtureContent();
    auto items = ConfigurationService::Get<ItemTable>();
    ASSERT_NE(items, nullptr);
    const Item& sword = (*items)["sword"];
    // Loading items does not read the tag file. The foreign key fetches its table on the first
    // Val() call.
    EXPECT_EQ(reader->Reads("table_FixtureTags.json"), 0);

    const Tag& tag = sword.tag().Val();
    EXPECT_EQ(tag.name(), Text("weapon"));
    // The same address shows that the second call returns the remembered row instead of looking it
    // up again.
    EXPECT_EQ(&sword.tag().Val(), &tag);
    EXPECT_EQ(sword.owner().Val().level(), 3);
    EXPECT_EQ(reader->Reads("table_FixtureTags.json"), 1);

    // Both the cache and the file change here, so the checks below can tell a remembered row from
    // a fresh lookup.
    ConfigurationService::ClearEntireCache();
    Write("table_FixtureTags.json", R"([{"id": 1, "name": "reloaded"}])");
    EXPECT_EQ(&sword.tag().Val(), &tag);
    EXPECT_EQ(sword.tag().Val().name(), Text("weapon"));
    // A row of the reloaded table resolves against the new table.
    auto reloaded = ConfigurationService::Get<ItemTable>();
    EXPECT_EQ((*reloaded)["bow"].tag().Val().name(), Text("reloaded"));
}

TEST_F(TableModel, ForeignKeyToAMissingRowFailsAndCachesNothing) {
    WriteFixtureContent();
    // Must come after WriteFixtureContent, whose tag file it replaces. Without tag 1, the sword's
    // key has no row to find.
    Write("table_FixtureTags.json", R"([{"id": 2, "name": "armour"}])");
    auto items = ConfigurationService::Get<ItemTable>();
    ASSERT_NE(items, nullptr);
    const Item& sword = (*items)["sword"];
    try {
        (void)sword.tag().Val();
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The given key '1' was not present in the table.");
    }
    // Clearing the cache lets the restored tag file be read. The same sword object then succeeds,
    // which shows that the earlier failure was not remembered in its foreign key.
    ConfigurationService::ClearEntireCache();
    WriteFixtureContent();
    EXPECT_EQ(sword.tag().Val().name(), Text("weapon"));
}
