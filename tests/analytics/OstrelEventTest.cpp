/*
 * Checks how analytics events collect their fields, turn them into JSON and reach the client. An
 * event keeps its fields by their position in a schema; setting one applies the rules on null,
 * empty and mistyped values, and Fill then reports required fields that are still unset. Asset
 * twins build such events from overridden properties or data files and send them along the same
 * path. A fake client records what is sent, and the captured log holds the warnings and errors,
 * whose exact text and order are part of what the tests compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/OstrelEvent.h"
#include "analytics/OstrelEventAsset.h"
#include "support/EngineFixture.h"
#include "support/FakeOstrel.h"

namespace {

using namespace Orvex::OstrelEvents;
using Orvex::Core::Json::Value;
using Platform::LogLevel;

// Cuts off the 8-character prefix so that the case table can hold bare messages. A line without
// the prefix is kept as it is, so unexpected output from elsewhere still fails the comparison.
std::vector<std::string> Lines(const CorvaTest::LogCapture& log, LogLevel level) {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(level)) {
        lines.push_back(text.rfind("Ostrel: ", 0) == 0 ? text.substr(8) : text);
    }
    return lines;
}

class OstrelEventTest : public CorvaTest::EngineTest {
protected:
    // Events are not handed this client: they find it through the installed IOstrel instance.
    CorvaTest::FakeOstrel client;
};

// One step of a case: a field set by its property name, then optionally Fill.
struct Step {
    std::string property;  // empty: run Fill
    Value value;
};

struct MessageCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    std::string name;
    // A factory instead of an event, so that the test makes a fresh object when it runs and the
    // table itself holds no events.
    std::function<std::shared_ptr<OstrelEvent>()> make;
    std::vector<Step> steps;
    // Both lists are compared whole, so an extra line fails the case just as a missing one does.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::string json;  // the event's text afterwards
};

// Turns a property name into the field's position in the schema, which is the bit that SetField
// takes. An unknown name marks the test as failed and returns 0, so that the run can go on to its
// end.
std::size_t BitOf(const OstrelEvent& event, const std::string& property) {
    const auto& fields = event.Schema().fields;
    for (std::size_t bit = 0; bit < fields.size(); ++bit) {
        if (fields[bit].property == property) return bit;
    }
    ADD_FAILURE() << "no property " << property;
    return 0;
}

// The returned pointer is converted to the base type, which lets cases for different event classes
// share one table.
template <class T>
std::function<std::shared_ptr<OstrelEvent>()> Make() {
    return [] { return std::make_shared<T>(); };
}

// These two stand on either side of the limit of 50: 51 characters warn and 50 do not.
const std::string Long51(51, 'x');
const std::string Long50(50, 'x');
// Takes a string instead of a character so that a UTF-8 sequence of several bytes can be repeated
// as a unit.
std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

class OstrelEventMessages : public OstrelEventTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(OstrelEventMessages, LogsAndKeepsFieldsAsTheSetterRulesSay) {
    const MessageCase& test = GetParam();
    std::shared_ptr<OstrelEvent> event = test.make();
    for (const Step& step : test.steps) {
        if (step.property.empty()) {
            bool called = false;
            // Fill has to run the callback before it returns. This callback sets no field, so a
            // warning about a missing one concerns what the earlier steps left out.
            event->Fill([&] { called = true; });
            EXPECT_TRUE(called);
        } else {
            // The untyped setter is used because the typed ones could not pass a value of the
            // wrong kind, which some cases need.
            event->SetField(BitOf(*event, step.property), step.value);
        }
    }
    EXPECT_EQ(Lines(log, LogLevel::Error), test.errors);
    EXPECT_EQ(Lines(log, LogLevel::Warning), test.warnings);
    EXPECT_EQ(event->JsonText(), test.json);
}

// The empty property name selects Fill, and the value is then not looked at.
const Step FillStep{"", Value()};

INSTANTIATE_TEST_SUITE_P(
    Events, OstrelEventMessages,
    ::testing::Values(
        MessageCase{"OverwriteWarnsOnceAndKeepsTheSecond",
                    Make<PrizeRoadClick>(),
                    {{"Placement", Value("a")}, {"Placement", Value("b")}},
                    {},
                    {"Field 'Placement' was already set, overwriting"},
                    R"({"placement":"b"})"},
        MessageCase{"RequiredEmptyIsRefusedThenMissingInFill",
                    Make<PrizeRoadClick>(),
                    {{"InteractionType", Value("tap")},
                     {"Placement", Value("")},
                     {"Points", Value(3)},
                     {"PrizeRoadId", Value("road")},
                     FillStep},
                    {"Field 'Placement' is required, it cannot be set as empty string. Empty string values are "
                     "omitted from transmission"},
                    {"Field 'Placement' is required but wasn't set"},
                    R"({"interaction_type":"tap","points":3,"prize_road_id":"road"})"},
        MessageCase{"RequiredNullIsRefused",
                    Make<TutorialFunnel>(),
                    {{"Step", Value()}},
                    {"Field 'Step' is required, it cannot be set as null. 'null' values are omitted from "
                     "transmission"},
                    {},
                    "{}"},
        MessageCase{"OptionalEmptyAndNullAreIgnoredSilently",
                    Make<PromoBadgeClick>(),
                    {{"ActionId", Value("")}, {"ActionTarget", Value()}},
                    {},
                    {},
                    "{}"},
        MessageCase{"FillWarnsEveryMissingRequiredFieldInKeyOrder",
                    Make<PromoStartpagepopupClick>(),
                    {{"ActionId", Value("a")}, FillStep},
                    {},
                    {"Field 'GenerationType' is required but wasn't set",
                     "Field 'InteractionType' is required but wasn't set", "Field 'OfferId' is required but wasn't set",
                     "Field 'SubFamilyId' is required but wasn't set"},
                    R"({"action_id":"a"})"},
        MessageCase{"OverLongTextIsSentWholeAfterAWarning",
                    Make<ExternalIdUpdate>(),
                    {{"Id", Value("id")}, {"Type", Value(Long51)}, FillStep},
                    {},
                    {"Field 'Type' is too big, maximum size is 50"},
                    R"({"id":"id","type":")" + Long51 + R"("})"},
        MessageCase{"LimitCountsUtf16UnitsNotBytes",
                    Make<PrivacyPolicyConsent>(),
                    {{"ClickResult", Value(Repeat("\xC3\xA9", 50))},
                     {"Context", Value(Long50)},
                     {"Step", Value(Repeat("\xF0\x9F\x98\x80", 26))},
                     FillStep},
                    {},
                    {"Field 'Step' is too big, maximum size is 50"},
                    R"({"click_result":")" + Repeat("\\u00e9", 50) + R"(","context":")" + Long50 +
                        R"(","step":")" + Repeat("\\ud83d\\ude00", 26) + R"("})"},
        MessageCase{"LimitOf256ForOptionalTexts",
                    Make<ClientInitExtended>(),
                    {{"PushToken", Value(std::string(257, 't'))}, {"NotificationsEnabled", Value(true)}, FillStep},
                    {},
                    {"Field 'PushToken' is too big, maximum size is 256"},
                    R"({"notifications_enabled":true,"push_token":")" + std::string(257, 't') + R"("})"},
        MessageCase{"AppTerminationFillsNothing", Make<AppTermination>(), {FillStep}, {}, {}, "{}"},
        MessageCase{"ValueOfAnotherKindIsRefused",
                    Make<PrizeRoadClick>(),
                    {{"Points", Value("3")}},
                    {"Field 'Points' cannot take a value of another type, it was not set"},
                    {},
                    "{}"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST_F(OstrelEventTest, PrizeRoadClickQueuesItsKeysInOrderWithBarePoints) {
    PrizeRoadClick click;
    // The fields are set in the reverse of key order, which shows that the JSON order comes from
    // the schema and not from the calls.
    click.SetPrizeRoadId("road_1");
    click.SetPoints(-42);
    click.SetPlacement("main_menu");
    click.SetInteractionType("claim");
    EXPECT_TRUE(click.IsPointsSet());
    EXPECT_EQ(click.Points(), -42);
    // The four set fields occupy the four lowest bits: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(click.WasSet(), 0b1111U);
    click.Queue();

    const auto sent = client.SentEvents();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, "prize_road_click");
    EXPECT_EQ(sent[0].json,
              R"({"interaction_type":"claim","placement":"main_menu","points":-42,"prize_road_id":"road_1"})");
    EXPECT_FALSE(sent[0].transmitted);
}

TEST_F(OstrelEventTest, TextsAreEscapedAsTheServerReadsThem) {
    TutorialFunnel funnel;
    funnel.SetStep("a\"b\\c\nd\x0b" "e\xC3\xA9/\t\r\b\f");
    EXPECT_EQ(funnel.JsonText(), R"({"step":"a\"b\\c\nd\u000be\u00e9/\t\r\b\f"})");
}

TEST_F(OstrelEventTest, NumbersUseTheRoundTripForms) {
    struct Case {
        double value;
        const char* text;
    };
    // A number is written with as many digits as it takes to read back the same double: 0.1 stays
    // short, while a third needs sixteen digits. Whole values carry no decimal point, and
    // exponents have a capital E, a sign and at least two digits, as in 1E-05.
    const Case cases[] = {{1080, "1080"}, {0.1, "0.1"}, {1e16, "1E+16"}, {-2.5, "-2.5"}, {1.0 / 3, "0.3333333333333333"},
                          {1e-5, "1E-05"}};
    for (const Case& test : cases) {
        ClientInit init;
        init.SetDeviceDisplayHeight(test.value);
        // Serialize gives the members without the surrounding braces that JsonText adds.
        EXPECT_EQ(init.Serialize(), std::string(R"("device_display_height":)") + test.text) << test.text;
    }
    ClientInit init;
    // One past 2^53 in magnitude, this number has no exact double. Had it passed through one, the
    // text would end in 992 instead of 993.
    init.SetDeviceRam(-9007199254740993LL);
    init.SetDeviceNrCores(8);
    // A false that was set is a value and is written, unlike a field that was never set.
    init.SetAdvertisingTrackingEnabled(false);
    EXPECT_EQ(init.JsonText(), R"({"advertising_tracking_enabled":false,"device_nr_cores":8,"device_ram":-9007199254740993})");
}

TEST_F(OstrelEventTest, EventsWithoutFieldsSendAnEmptyObject) {
    // Nothing is set on either event, yet both must send an empty JSON object and not empty text.
    AppTermination().Queue();
    ClientInitExtended().TransmitWithResponse({});
    const auto sent = client.SentEvents();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].type, "app_termination");
    EXPECT_EQ(sent[0].json, "{}");
    EXPECT_EQ(sent[1].type, "client_init_extended");
    EXPECT_EQ(sent[1].json, "{}");
    EXPECT_TRUE(sent[1].transmitted);
}

TEST_F(OstrelEventTest, QueueSendsACopySoTheCallersObjectMayChangeOrGo) {
    auto funnel = std::make_unique<TutorialFunnel>();
    funnel->SetStep("01_start");
    // Queueing does not use the event up, so the second call sends the same step again. The object
    // is destroyed before the client's record is read, so a record that merely pointed at it would
    // be left dangling.
    funnel->Queue();
    funnel->Queue();
    funnel.reset();
    const auto sent = client.SentEvents();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].json, R"({"step":"01_start"})");
}

TEST_F(OstrelEventTest, WithoutAClientTheEventIsDroppedWithAWarning) {
    Orvex::Ostrel::IOstrel::SetInstance(nullptr);
    TutorialFunnel funnel;
    funnel.SetStep("01_start");
    funnel.Queue();
    // The client is put back as soon as the queueing is done, so that the rest of the test and the
    // teardown run with the fixture's instance.
    Orvex::Ostrel::IOstrel::SetInstance(&client);
    EXPECT_TRUE(client.SentEvents().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ostrel: No analytics client is installed, dropping event tutorial_funnel"));
}

TEST_F(OstrelEventTest, EverySchemaHasItsEventAndKeysInOrder) {
    const auto& schemas = AllEventSchemas();
    // An event added to or removed from the list fails here until the number is changed to match.
    ASSERT_EQ(schemas.size(), 16U);
    for (const EventSchema* schema : schemas) {
        // Starting at 1 gives the first comparison a predecessor. The strict comparison rules out
        // duplicates along with wrong order, for the JSON keys and the property names separately.
        for (std::size_t i = 1; i < schema->fields.size(); ++i) {
            EXPECT_LT(schema->fields[i - 1].key, schema->fields[i].key) << schema->className;
            EXPECT_LT(schema->fields[i - 1].property, schema->fields[i].property) << schema->className;
        }
    }
    EXPECT_EQ(ClientInit::StaticSchema().fields.size(), 16U);
    EXPECT_EQ(PromoShopofferssectionClick::StaticSchema().eventName, "promo_shopofferssection_click");
}

// A twin whose properties the test sets; OnQueue counts its runs.
class TestFunnelAsset final : public TutorialFunnelAsset {
public:
    [[nodiscard]] std::optional<std::string> Step() const override { return step; }
    // An empty optional here plays the part of a property that was left out of the asset.
    std::optional<std::string> step = "02_step";
    int onQueueRuns = 0;

protected:
    void OnQueue() override { ++onQueueRuns; }
};

TEST_F(OstrelEventTest, MaybeQueueQueuesOnlyWhenTheClientAgrees) {
    TestFunnelAsset asset;
    client.shouldQueue = false;
    // The fake's switch decides, not the percentage. A refusal must neither send an event nor run
    // the hook.
    EXPECT_FALSE(asset.MaybeQueue(0));
    EXPECT_EQ(asset.onQueueRuns, 0);
    client.shouldQueue = true;
    EXPECT_TRUE(asset.MaybeQueue(100));
    EXPECT_EQ(asset.onQueueRuns, 1);
    // The refused call passed its percentage on as well, so the decision to sample lies with the
    // client.
    EXPECT_EQ(client.Percentages(), (std::vector<std::uint32_t>{0, 100}));
    asset.TransmitWithResponse({});
    // Transmitting sends a second event but does not run OnQueue, so the counter stays where
    // queueing left it.
    EXPECT_EQ(asset.onQueueRuns, 1);
    const auto sent = client.SentEvents();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].json, R"({"step":"02_step"})");
    EXPECT_TRUE(sent[1].transmitted);
}

TEST_F(OstrelEventTest, TwinsPassRequiredPropertiesAlwaysAndOptionalOnesWhenPresent) {
    TestFunnelAsset asset;
    asset.step = std::nullopt;
    asset.Queue();
    // A required property is handed to the event even when absent. The event refuses the null and
    // logs the error below, but is still sent, without the field. If nothing had been sent, at(0)
    // would throw and fail the test.
    EXPECT_EQ(client.SentEvents().at(0).json, "{}");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: Field 'Step' is required, it cannot be set as null. 'null' "
                                              "values are omitted from transmission"));

    // The data gives the event by its event name but the property by its property name:
    // "NotificationId" comes out as "notification_id". Optional properties that are absent add no
    // key and need no mention.
    Orvex::Core::Json::Map data{{"event", Value("client_init_extended")},
                                {"properties", Value(Orvex::Core::Json::Map{{"NotificationId", Value("n1")}})}};
    auto twin = OstrelEventAsset::FromData(data);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->BuildEvent()->JsonText(), R"({"notification_id":"n1"})");
}

TEST_F(OstrelEventTest, ConcreteTwinsComeFromDataFiles) {
    int onQueue = 0;
    // For a twin made from data, this callback takes the place of overriding OnQueue.
    auto twin = OstrelEventAsset::LoadFile(CORVA_CONTENT_DIR "/Analytics/PrizeRoadClaimClick.json", [&] { ++onQueue; });
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->Schema().eventName, "prize_road_click");
    twin->Queue();
    EXPECT_EQ(onQueue, 1);
    // A zero for the points is still a value and so appears in the text.
    EXPECT_EQ(client.SentEvents().at(0).json,
              R"({"interaction_type":"claim","placement":"prize_road","points":0,"prize_road_id":"default"})");

    // An unknown event name and a missing file both give null instead of throwing, so a caller has
    // to check the result before using it.
    EXPECT_EQ(OstrelEventAsset::FromData(Orvex::Core::Json::Map{{"event", Value("no_such_event")}}), nullptr);
    EXPECT_EQ(OstrelEventAsset::LoadFile(dataDir.Path() / "missing.json"), nullptr);
}

}  // namespace
