/*
 * Follows server content from its JSON form to a stored and announced user property. The factory
 * turns a JSON object into a property or logs why it cannot. The persistence takes server
 * responses from the global event dispatcher, keeps the contents per user in SCP.data, and
 * publishes those of the current user. The fixture listens to these announcements, so a test can
 * compare what was announced, what is kept and what the file holds. A store loads its file when it
 * is built, so a test that prepares a file has to write it first.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"
#include "analytics/ServerContentFactory.h"
#include "analytics/ServerContentPersistence.h"
#include "analytics/UserProperty.h"
#include "core/events/EventDispatcher.h"
#include "support/CoreFixture.h"

namespace {

using namespace Orvex::Ostrel;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;
using Platform::LogLevel;

Map Object(std::string_view json) { return Orvex::Core::Json::Deserialize(json).Get<Map>(); }

struct FactoryCase {
    std::string name;
    std::string json;
    // Present means the factory must succeed, and then level and log below are not looked at.
    std::optional<std::pair<std::string, std::string>> property;  // name and value made
    LogLevel level = LogLevel::Info;                              // of the log when nothing is made
    std::string log;
};

class ServerContentFactoryCases : public ::testing::TestWithParam<FactoryCase> {
protected:
    // Declared before the logger, so the capture is already in place when the logger is built and
    // outlives it.
    CorvaTest::LogCapture log;
    OstrelLogger logger;
};

TEST_P(ServerContentFactoryCases, MakesAUserPropertyOrLogsWhyNot) {
    const FactoryCase& test = GetParam();
    std::shared_ptr<ServerContent> content = ServerContentFactory::FromDictionary(Object(test.json), logger);
    if (test.property) {
        // A null content also casts to null, so the assertion below covers both no content and
        // content of another class.
        auto* property = dynamic_cast<UserProperty*>(content.get());
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->Name(), test.property->first);
        EXPECT_EQ(property->Value(), test.property->second);
        EXPECT_TRUE(property->Active());
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0U);
    } else {
        EXPECT_EQ(content, nullptr);
        // Compares the whole list at that level, so a second message there fails the case as well
        // as a wrong one.
        EXPECT_EQ(log.Texts(test.level), std::vector<std::string>{"Ostrel: " + test.log});
    }
}

// Refused objects are logged by their size as JSON text, not by their contents: {"type":3} has 10
// characters, hence "object of 10 bytes". The old "cms" form is converted, with the model becoming
// the name and the segment the value.
INSTANTIATE_TEST_SUITE_P(
    Contents, ServerContentFactoryCases,
    ::testing::Values(
        FactoryCase{"UserProperty",
                    R"({"type":"user_property","name":"a","value":"1"})",
                    {{"a", "1"}},
                    LogLevel::Info,
                    ""},
        FactoryCase{
            "LegacyCms", R"({"type":"cms","model":"m","segment":"s"})", {{"m", "s"}}, LogLevel::Info, ""},
        FactoryCase{"NoType", R"({"name":"a","value":"1"})", std::nullopt, LogLevel::Error,
                    "type field missing on Ostrel server content: (object of 24 bytes)"},
        FactoryCase{"TypeNotText", R"({"type":3})", std::nullopt, LogLevel::Error,
                    "type field missing on Ostrel server content: (object of 10 bytes)"},
        FactoryCase{"ValueNotText", R"({"type":"user_property","name":"a","value":1})", std::nullopt,
                    LogLevel::Error, "Invalid user property content: (object of 45 bytes)"},
        FactoryCase{
            "CmsWithoutSegment", R"({"type":"cms","model":"m"})", std::nullopt, LogLevel::Warning,
            "Failed to convert legacy CMS to user_property due to Invalid CMS content: (object of 26 bytes)"},
        FactoryCase{"UnknownType", R"({"type":"coupon"})", std::nullopt, LogLevel::Warning,
                    "Unknown Ostrel server content type: coupon"}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return info.param.name; });

TEST(UserPropertyTest, KeepsTextOrNothingAndRefusesOtherKinds) {
    CorvaTest::LogCapture log;
    OstrelLogger logger;
    UserProperty property(logger, "a", "1");
    // A number is refused with an error and the earlier value stays.
    property.SetContent(Value(5));
    EXPECT_EQ(property.Value(), "1");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: Incompatible UserProperty's content type: integer"));
    // A null is accepted, unlike the number: it switches the property off and empties its value.
    // ToDictionary still writes the type and name, with a null value.
    property.OverrideContent(Value());
    EXPECT_FALSE(property.Active());
    EXPECT_EQ(property.Value(), std::nullopt);
    EXPECT_TRUE(property.Content().IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: Server content user_property is deactivated"));
    EXPECT_EQ(Orvex::Core::Json::Serialize(Value(property.ToDictionary())),
              R"({"type":"user_property","name":"a","value":null})");
    // Sameness goes by the name here: a different value is still the same content, which is what
    // lets a newer value replace an older one.
    EXPECT_TRUE(property.IsSameContent(UserProperty(logger, "a", "other")));
    EXPECT_FALSE(property.IsSameContent(UserProperty(logger, "b", "1")));
}

// Announcements of user properties, as (name, value or nothing).
class ServerContentPersistenceTest : public CorvaTest::CoreTest {
protected:
    ServerContentPersistenceTest() {
        announcements_ = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            UserProperty::ContentType, [this](const std::string&, const Orvex::Core::ObjectArray& args) {
                // any_cast needs the exact type that was stored, so the announcement must hold a
                // pointer to the base class; a shared_ptr<UserProperty> in its place would throw.
                auto content = std::any_cast<std::shared_ptr<ServerContent>>(args.at(0));
                auto* property = dynamic_cast<UserProperty*>(content.get());
                announced.emplace_back(property->Name(), property->Value());
            });
    }

    std::unique_ptr<ServerContentPersistence> MakeStore() {
        // The store gets a function instead of a fixed id, so a test can change userId later and
        // the same store sees the new one.
        return std::make_unique<ServerContentPersistence>(dataDir.Path(), logger, [this] { return userId; });
    }

    std::shared_ptr<ServerContent> Property(std::string name, std::string value) {
        return std::make_shared<UserProperty>(logger, std::move(name), std::move(value));
    }

    // Sends a response the way the store receives it, through the dispatcher, so a store must be
    // alive at that time. The events are the names of the analytics events that the server
    // answers.
    void Answer(std::vector<std::shared_ptr<ServerContent>> contents, std::set<std::string> events,
                std::string forUser = "u1") {
        auto response = std::make_shared<const ServerResponse>(
            ServerResponse{std::move(forUser), std::move(contents), std::move(events)});
        // Receivers have to unpack exactly shared_ptr<const ServerResponse>, the const included,
        // since std::any does not convert.
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
            std::string(ServerResponse::EventDispatcherEventName),
            Orvex::Core::ObjectArray{std::any(response)});
    }

    std::string FileText() const {
        std::ifstream in(dataDir.Path() / "SCP.data", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    OstrelLogger logger;
    std::string userId = "u1";
    std::vector<std::pair<std::string, std::optional<std::string>>> announced;

private:
    // Declared last, so it is destroyed before the list its callback writes to.
    Platform::Subscription announcements_;
};

using Announced = std::vector<std::pair<std::string, std::optional<std::string>>>;

TEST_F(ServerContentPersistenceTest, ClientInitAnswerClearsThePropertiesItDoesNotRepeat) {
    auto store = MakeStore();
    // A first run: no file yet, which is no cause for a warning.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Ostrel: " + (dataDir.Path() / "SCP.data").string() +
                                                 " not found! ignore this message if it's the first time "
                                                 "running Ostrel"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    Answer({Property("a", "0"), Property("b", "2")}, {"tutorial_funnel"});
    // Drops the announcements of the first answer, so that the check below sees just those of the
    // second.
    announced.clear();

    // client_init makes this answer the full set: "a" is updated from 0 to 1, while "b", which is
    // not repeated, is announced without a value and leaves both the store and the file.
    Answer({Property("a", "1")}, {"client_init", "tutorial_funnel"});
    EXPECT_EQ(announced, (Announced{{"a", "1"}, {"b", std::nullopt}}));
    const auto kept = store->ContentsOf("u1");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(dynamic_cast<UserProperty&>(*kept[0]).Value(), "1");
    EXPECT_TRUE(kept[0]->Active());
    EXPECT_EQ(FileText(), R"({"u1":[{"type":"user_property","name":"a","value":"1"}]})");
}

TEST_F(ServerContentPersistenceTest, SameNameInOneAnswerKeepsOneEntryWithTheSecondValue) {
    auto store = MakeStore();
    // Both entries have the name "a", so the later one overwrites the earlier instead of being
    // added next to it.
    Answer({Property("a", "1"), Property("a", "2")}, {"x"});
    const auto kept = store->ContentsOf("u1");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(dynamic_cast<UserProperty&>(*kept[0]).Value(), "2");
}

TEST_F(ServerContentPersistenceTest, OtherUsersContentsWaitUntilTheirIdIsCurrent) {
    auto store = MakeStore();
    // Contents for a user who is not current are kept without being announced. They come out once
    // userId has changed and OnUserIdChanged is called; changing the id alone is not a signal.
    Answer({Property("a", "1")}, {"x"}, "u2");
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(store->ContentsOf("u2").size(), 1U);
    userId = "u2";
    store->OnUserIdChanged();
    EXPECT_EQ(announced, (Announced{{"a", "1"}}));
}

TEST_F(ServerContentPersistenceTest, TheFileCarriesContentsToTheNextRun) {
    {
        // The inner block ends the first store before the second is built, which stands for the
        // end of a run.
        auto store = MakeStore();
        Answer({Property("a", "1")}, {"x"});
        Answer({Property("c", "3")}, {"x"}, "u2");
    }
    announced.clear();
    auto store = MakeStore();
    // Building the store announces the loaded contents of the current user u1. Those of u2 are
    // loaded as well but stay quiet.
    EXPECT_EQ(announced, (Announced{{"a", "1"}}));
    EXPECT_EQ(store->ContentsOf("u2").size(), 1U);
    // No temporary file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"SCP.data"});
}

TEST_F(ServerContentPersistenceTest, BadAnswersAreRefused) {
    auto store = MakeStore();
    // Passed directly, because Answer() builds a response object each time and so cannot send a
    // null.
    store->OnServerResponse(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: Server Response cannot be null!"));
    Answer({Property("a", "1")}, {"x"}, "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: UserId cannot be null or empty on Server Response!"));
    EXPECT_TRUE(announced.empty());
}

struct FileCase {
    std::string name;
    std::string text;
    std::string error;  // logged at load; empty: none
    std::size_t contentsOfU1;
};

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ServerContentFiles : public ServerContentPersistenceTest,
                           public ::testing::WithParamInterface<FileCase> {};

TEST_P(ServerContentFiles, LoadsWhatItCanAndReplacesTheRestAtTheNextSave) {
    const FileCase& test = GetParam();
    {
        // The block closes the stream, so the text is on disk before MakeStore reads it.
        std::ofstream out(dataDir.Path() / "SCP.data", std::ios::binary);
        out << test.text;
    }
    auto store = MakeStore();
    if (!test.error.empty()) {
        // The error starts with the expected words (a reader's failure adds its own text).
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1U);
        // rfind with position 0 can match at the start only, which makes this a test for a prefix.
        EXPECT_EQ(errors[0].rfind("Ostrel: " + test.error, 0), 0U) << errors[0];
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0U);
    }
    EXPECT_EQ(store->ContentsOf("u1").size(), test.contentsOfU1);
    // Whatever was loaded, the next save writes a JSON object again, so an unreadable file does
    // not outlast one save.
    store->SaveContentsToPersistentStorage();
    EXPECT_EQ(Orvex::Core::Json::Deserialize(FileText()).GetKind(), Orvex::Core::Json::Kind::Map);
}

// A text that cannot be read as a whole gives one error and no contents. Bad parts inside a
// readable object are skipped without an error: of the three u1 elements in SkipsBadElements one
// is kept, and the u2 entry is no list. The oversized file is one byte over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, ServerContentFiles,
    ::testing::Values(
        FileCase{
            "Valid",
            R"({"u1":[{"type":"user_property","name":"a","value":"1"},{"type":"cms","model":"m","segment":"s"}]})",
            "", 2},
        FileCase{"NotAnObject", "[1,2]", "Failed to deserialize Ostrel server contents!", 0},
        FileCase{"Truncated", R"({"u1":[{"type":"user_property","name":"a")",
                 "Failed to deserialize Ostrel server contents!", 0},
        FileCase{"SkipsBadElements",
                 R"({"u1":[1,{"type":"user_property","name":"a","value":"1"},{"type":"x"}],"u2":"no list"})",
                 "", 1},
        FileCase{"BadEscape", R"({"u1":"\uZZZZ"})", "Error deserializing Ostrel server contents: ", 0},
        FileCase{"Oversized", std::string(ServerContentPersistence::MaxFileBytes + 1, ' '),
                 "Error deserializing Ostrel server contents: the file is larger than 4194304 bytes", 0}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

}  // namespace
