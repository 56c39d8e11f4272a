/*
 * Checks how table JSON turns into rows and what message a failed load carries. Most tests write
 * the file of the items or owners table, read the table through ConfigurationService, and compare
 * either the rows or the text of the TableLoadingException. The last test loads nothing and
 * inspects the columns built from Item's fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigFixture.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/JsonDataParser.h"

using namespace ConfigFixtures;

namespace {

class JsonDataParserTest : public ConfigTest {
protected:
    // The message of the failure of a synchronous read of the items table.
    std::string ItemsFailure() {
        try {
            (void)ConfigurationService::Get<ItemTable>();
        } catch (const TableLoadingException& e) {
            EXPECT_EQ(e.TableName(), "FixtureItems");
            return e.what();
        }
        // Returned instead of failing here, so a load that wrongly succeeds shows up as a mismatch
        // in the caller's comparison.
        return "no failure";
    }
    // Adds the outer text and quotes that surround every load failure, so the cases spell out only
    // the inner reason.
    static std::string Reason(const std::string& reason) {
        return "The configuration table \"FixtureItems\" failed to load: \"" + reason + "\"";
    }
};

}  // namespace

TEST_F(JsonDataParserTest, FillsRowsFromTheBundledFixtureContent) {
    WriteFixtureContent();
    auto items = ConfigurationService::Get<ItemTable>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 3u);

    const Item& sword = (*items)["sword"];
    EXPECT_EQ(sword.count(), 3);
    EXPECT_EQ(sword.weight(), 2.5f);
    EXPECT_TRUE(sword.enabled());
    EXPECT_EQ(sword.bonus(), std::optional<std::int32_t>(7));
    EXPECT_EQ(sword.label(), Text("Sword"));
    EXPECT_EQ(sword.levels(), (std::vector<std::int32_t>{1, 2, 3}));

    const Item& shield = (*items)["shield"];
    EXPECT_EQ(shield.weight(), 4.0f);
    // Optional columns without a value leave the member empty: bonus and label equal nullopt, and
    // levels is an empty vector.
    EXPECT_EQ(shield.bonus(), std::nullopt);
    EXPECT_EQ(shield.label(), std::nullopt);
    EXPECT_TRUE(shield.levels().empty());

    const Item& bow = (*items)["bow"];
    EXPECT_EQ(bow.bonus(), std::nullopt);
    EXPECT_EQ(bow.label(), std::nullopt);
}

TEST_F(JsonDataParserTest, MatchesMembersByExactNameInAnyOrder) {
    // The first row puts level before name, carries an unknown column with nested values, and has
    // a "Level" whose 99 must not replace the 4, since names are case-sensitive. The second row
    // leaves level out, and the third gives it a fraction.
    Write("table_FixtureOwners.json",
          R"([{"level": 4, "extra_column": [1, {"x": 2}], "name": "ana", "Level": 99},
              {"name": ""},
              {"level": 2.5, "name": "cy"}])");
    auto owners = ConfigurationService::Get<OwnerTable>();
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ((*owners)["ana"].level(), 4);
    EXPECT_EQ((*owners)[""].level(), 0);
    // 2.5 is stored as 2 without an error. This value alone does not tell truncation from rounding
    // half to even.
    EXPECT_EQ((*owners)["cy"].level(), 2);
}

TEST_F(JsonDataParserTest, EmptyArrayGivesAnEmptyTable) {
    // Whitespace around and inside the array is accepted, and no rows is a successful load, not a
    // failure.
    Write("table_FixtureItems.json", " [ ] ");
    auto items = ConfigurationService::Get<ItemTable>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 0u);
}

TEST_F(JsonDataParserTest, ReportsEachConversionFailureWithItsText) {
    struct Case {
        const char* member;
        const char* reason;
    };
    // Plain number columns convert what they can: text is parsed, so "many" is a FormatException,
    // and a number too large is an OverflowException. Null, lists and objects are an
    // InvalidCastException. Text, optional and array columns are stricter about the type: bonus
    // refuses both 7.0 and "7", although each could be read as 7. The elements of levels are
    // converted one by one, so "x" fails as an int32.
    const Case cases[] = {
        {R"("count": 3000000000)",
         R"(Failed to convert field "count" value! OverflowException: The value 3000000000 is outside the range of int32.)"},
        {R"("count": 2.5e10)",
         R"(Failed to convert field "count" value! OverflowException: The value 25000000000 is outside the range of int32.)"},
        {R"("count": "many")",
         R"(Failed to convert field "count" value! FormatException: The text "many" is not a valid int32.)"},
        {R"("count": null)",
         R"(Failed to convert field "count" value! InvalidCastException: Null cannot be converted to int32.)"},
        {R"("count": [1])",
         R"(Failed to convert field "count" value! InvalidCastException: A value of type list cannot be converted to int32.)"},
        {R"("id": 5)",
         R"(Failed to convert field "id" value! InvalidCastException: Cannot store a value of type int32 in a field of type text.)"},
        {R"("enabled": null)",
         R"(Failed to convert field "enabled" value! InvalidCastException: Null cannot be converted to bool.)"},
        {R"("bonus": 7.0)",
         R"(Failed to convert field "bonus" value! InvalidCastException: Cannot store a value of type double in a field of type optional int32.)"},
        {R"("bonus": "7")",
         R"(Failed to convert field "bonus" value! InvalidCastException: Cannot store a value of type text in a field of type optional int32.)"},
        {R"("levels": 5)",
         R"(Failed to convert field "levels" value! InvalidCastException: Cannot store a value of type int32 in a field of type array of int32.)"},
        {R"("levels": [1, "x"])",
         R"(Failed to convert field "levels" value! FormatException: The text "x" is not a valid int32.)"},
        {R"("weight": {"kg": 1})",
         R"(Failed to convert field "weight" value! InvalidCastException: A value of type object cannot be converted to float.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // The bad value sits in the second row, so one late failure must fail the whole table even
        // though the first row is good. In the "id": 5 case the object holds "id" twice, and the
        // failure reported is that of the 5.
        Write("table_FixtureItems.json",
              std::string(R"([{"id": "a", "count": 1}, {"id": "b", )") + c.member + "}]");
        EXPECT_EQ(ItemsFailure(), Reason(c.reason));
        // A failed load must not count as loaded. The next case depends on this too, as it
        // rewrites the same file and needs it read again.
        EXPECT_FALSE(ConfigurationService::IsLoaded<ItemTable>());
    }
}

// A bad value is quoted up to its first 200 bytes, never splitting a UTF-8
// sequence, so that a huge value does not become as large a log line.
TEST_F(JsonDataParserTest, QuotesOnlyTheStartOfALongBadValue) {
    // One character stored as two bytes in UTF-8.
    const std::string e = "\xC3\xA9";
    struct Case {
        std::string value;
        std::string reason;
    };
    // The limit counts bytes. 200 fit whole; 201 leave 1 over. In the third case the two-byte
    // character fills bytes 200 and 201, so the cut moves back to 199 and 2 + 50 = 52 bytes
    // remain. The 300 nines are numeric text, so they overflow instead of being badly formed, and
    // 300 - 200 = 100 bytes are left out.
    const Case cases[] = {
        {std::string(200, 'x'),
         "FormatException: The text \"" + std::string(200, 'x') + "\" is not a valid int32."},
        {std::string(201, 'x'), "FormatException: The text \"" + std::string(200, 'x') +
                                    "... (1 more byte)\" is not a valid int32."},
        {std::string(199, 'x') + e + std::string(50, 'y'), "FormatException: The text \"" +
                                                               std::string(199, 'x') +
                                                               "... (52 more bytes)\" is not a valid int32."},
        {std::string(300, '9'), "OverflowException: The value " + std::string(200, '9') +
                                    "... (100 more bytes) is outside the range of int32."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        // The value is written in quotes, so it reaches the int32 column as text even when it is
        // all digits.
        Write("table_FixtureItems.json", R"([{"id": "a", "count": ")" + c.value + "\"}]");
        EXPECT_EQ(ItemsFailure(), Reason("Failed to convert field \"count\" value! " + c.reason));
    }
}

TEST_F(JsonDataParserTest, ReportsFilesThatAreMissingEmptyOrNotAnArrayOfObjects) {
    // Nothing has been written yet, so the file is missing; an empty file is reported with the
    // same reason.
    EXPECT_EQ(ItemsFailure(), Reason(R"(File "table_FixtureItems.json" failed to load!)"));
    Write("table_FixtureItems.json", "");
    EXPECT_EQ(ItemsFailure(), Reason(R"(File "table_FixtureItems.json" failed to load!)"));

    // A top-level object, plain text and an array that breaks off share one message, which quotes
    // the file's text.
    for (const char* text : {R"({"id": "a"})", "not json", R"([{"id": "a")"}) {
        SCOPED_TRACE(text);
        Write("table_FixtureItems.json", text);
        EXPECT_EQ(ItemsFailure(), Reason(std::string("Failed to deserialize json data! \n json: ") + text));
    }

    // A long file is quoted only up to its first 1,000 characters; a cut
    // never splits a character's bytes.
    const std::string object = "{\"id\": \"" + std::string(988, 'x');  // 996 characters
    const std::string e = "\xC3\xA9";
    // Here the limit counts characters, not bytes. The prefix has 8 + 988 = 996, so "abcd" reaches
    // exactly 1,000 and "abcde" leaves 1 over. With "abc" and three two-byte characters, the first
    // of them is number 1,000; the other two, the quote and the brace are the 4 left. An invalid
    // byte counts as one character: \xFF is kept and 2 remain.
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
    } longFiles[] = {
        {"exactly the limit", object + "abcd", object + "abcd"},
        {"one more", object + "abcde", object + "abcd... (1 more character)"},
        {"two-byte characters", object + "abc" + e + e + e + "\"}",
         object + "abc" + e + "... (4 more characters)"},
        {"bytes that are not UTF-8", object + "abc\xFF\xFE\xFD", object + "abc\xFF... (2 more characters)"},
    };
    for (const auto& c : longFiles) {
        SCOPED_TRACE(c.name);
        Write("table_FixtureItems.json", c.text);
        EXPECT_EQ(ItemsFailure(), Reason("Failed to deserialize json data! \n json: " + c.quoted));
    }

    // Elements are counted from 0, so the number 1 in second place is element 1.
    Write("table_FixtureItems.json", R"([{"id": "a"}, 1])");
    EXPECT_EQ(ItemsFailure(),
              Reason("InvalidCastException: Element 1 of the table's array is not an object but a "
                     "value of type int32."));
    // A repeated key fails the load; the later row does not replace the earlier one.
    Write("table_FixtureItems.json", R"([{"id": "a"}, {"id": "a"}])");
    EXPECT_EQ(ItemsFailure(),
              Reason("ArgumentException: An item with the same key has already been added. Key: a"));
    // Without "id" the row's key column stays null, and the key check in ItemTable refuses it.
    Write("table_FixtureItems.json", R"([{"count": 1}])");
    EXPECT_EQ(ItemsFailure(), Reason("ArgumentNullException: Value cannot be null. (Parameter 'key')"));
    Write("table_FixtureItems.json", R"([{"id": "a", "label": "\u12G4"}])");
    std::string jsonReaderFailure = Reason("FormatException: ");
    jsonReaderFailure.pop_back();  // the closing quote
    // Only the start is compared, because the detail after "FormatException: " is the JSON
    // reader's own text. That is why the closing quote added by Reason() had to go.
    EXPECT_TRUE(ItemsFailure().starts_with(jsonReaderFailure));
}

TEST_F(JsonDataParserTest, ColumnsAreTheFieldsWithoutForeignKeysInDeclarationOrder) {
    std::vector<std::string> names;
    std::vector<bool> optional;
    for (const auto& column : Orvex::Configuration::JsonDataParser::BuildColumns(Item::Fields())) {
        names.push_back(column.Field->Name());
        optional.push_back(column.IsOptional);
        // Compares addresses: the column must point to the field's own convertor, not to a copy.
        EXPECT_EQ(column.Convertor, &column.Field->Convertor());
    }
    // Of Item's 11 declared fields, the foreign keys tag and owner drop out, leaving 9.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "count", "weight", "enabled", "bonus", "label", "levels",
                                               "tag_id", "owner_name"}));
    EXPECT_EQ(optional, (std::vector<bool>{false, false, false, false, true, true, true, false, false}));
}
