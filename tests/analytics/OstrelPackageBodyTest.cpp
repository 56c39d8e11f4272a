/*
 * Checks the text of an analytics package and its checksum, first against golden files and then
 * against small bodies written out by hand. ReadPackage turns the golden input into events,
 * BuildBody makes the body from them, and Checksum is taken over that same body with the package's
 * key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/OstrelClient.h"
#include "core/util/Json.h"

namespace {

namespace Json = Orvex::Core::Json;
using Orvex::Ostrel::Event;
using Orvex::Ostrel::OstrelClient;

std::string ReadGolden(const std::string& name) {
    // Binary mode keeps the bytes as they are, so a line break at the end of a golden file would
    // count as a difference. A file that cannot be opened reads as an empty text.
    std::ifstream in(std::string(CORVA_ANALYTICS_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The package, send time, replacement user id and key of
// golden/package_events.json, from which golden/make_golden.py (an
// independent rebuild of the format in Python) wrote the golden body and
// checksum.
struct GoldenPackage {
    std::vector<Event> events;
    std::int64_t nowTicks = 0;
    std::string replacementUserId;
    std::string hmacKey;
};

GoldenPackage ReadPackage() {
    GoldenPackage package;
    const Json::Value root = Json::Deserialize(ReadGolden("package_events.json"));
    const auto& map = root.Get<Json::Map>();
    package.nowTicks = map.At("nowTicks").Get<std::int64_t>();
    package.replacementUserId = map.At("replacementUserId").Get<std::string>();
    package.hmacKey = map.At("hmacKey").Get<std::string>();
    for (const Json::Value& element : map.At("events").Get<Json::Value::List>()) {
        const auto& fields = element.Get<Json::Map>();
        Event event;
        event.globalParametersJson = fields.At("globalParametersJson").Get<std::string>();
        event.type = fields.At("type").Get<std::string>();
        event.json = fields.At("json").Get<std::string>();
        // BuildBody relies on this being the position of the opening brace in json, so the two
        // must be set together. A text without a brace would give -1.
        event.brace = static_cast<std::int32_t>(event.json.find('{'));
        event.timeCreated = fields.At("timeCreated").Get<std::int64_t>();
        package.events.push_back(std::move(event));
    }
    return package;
}

TEST(OstrelPackageBody, MatchesTheIndependentlyBuiltGoldenBodyAndChecksum) {
    const GoldenPackage package = ReadPackage();
    // Stops before the long text comparison if the input was not read in full.
    ASSERT_EQ(package.events.size(), 3u);
    const std::string body =
        OstrelClient::BuildBody(package.events, package.replacementUserId, package.nowTicks);
    EXPECT_EQ(body, ReadGolden("package_body.txt"));
    EXPECT_EQ(OstrelClient::Checksum(body, package.hmacKey), ReadGolden("package_checksum.txt"));
}

TEST(OstrelPackageBody, EdgeForms) {
    Event event;
    event.globalParametersJson = R"({"user_id":"u","session_id":null})";
    event.type = "t";
    event.json = "{}";
    event.brace = 0;
    event.timeCreated = 10000;
    // An empty package, a global-parameters text without members, and a
    // global-parameters text that does not parse keeps itself under a
    // replacement.
    EXPECT_EQ(OstrelClient::BuildBody({}, std::nullopt, 0), "{}");
    Event bare = event;
    bare.globalParametersJson = "{ }";
    // Times are divided by 10000: now 30000 becomes 3, creation at 10000 becomes 1, and the age is
    // (30000 - 10000) / 10000 = 2. With no members to follow, no comma comes after the timestamp.
    EXPECT_EQ(OstrelClient::BuildBody({bare}, std::nullopt, 30000),
              R"({"global_parameters":{"timestamp":3},"events":{"t":[{"timestamp":1,"event_age":2}]}})");
    // The replacement changes user_id from "u" to "v" in its place and leaves session_id null.
    EXPECT_EQ(OstrelClient::BuildBody({event}, std::string("v"), 30000),
              R"({"global_parameters":{"timestamp":3,"user_id":"v","session_id":null},)"
              R"("events":{"t":[{"timestamp":1,"event_age":2}]}})");
    // Times before 0001-01-01 truncate toward zero.
    event.timeCreated = -15000;
    // -15000 / 10000 gives -1, not -2. The age comes from the undivided times, (15000 + 15000) /
    // 10000 = 3, whereas subtracting the two printed timestamps would give 2.
    EXPECT_EQ(OstrelClient::BuildBody({event}, std::nullopt, 15000),
              R"({"global_parameters":{"timestamp":1,"user_id":"u","session_id":null},)"
              R"("events":{"t":[{"timestamp":-1,"event_age":3}]}})");
}

}  // namespace
