/*
 * Feeds JSON text to the campaign readers and checks the configs that come out. The readers turn
 * text into offer, trigger and package structures, or refuse it with a null result;
 * ApplyAuthoringRules then corrects or reports combinations of values that make no sense together.
 * Other tests look at the defaults, at display types and at how a finished config decides whether
 * an offer is created at all. Most tests need no running engine; those that create offers or ask
 * the layout hook for names call Initialize first.
 */
#include <gtest/gtest.h>

#include "PromoEngineFixture.h"

namespace PromoEngineTest {
namespace {

using Platform::LogLevel;

TEST_F(EngineTest, NewConfigurationHasTheDocumentedDefaults) {
    PS::OfferConfig config;
    EXPECT_TRUE(config.shouldInstanceOffer);
    EXPECT_TRUE(config.isVisible);
    EXPECT_TRUE(config.isEnabled);
    EXPECT_FALSE(config.isAuto);
    EXPECT_EQ(config.campaignId, "DefaultPack");
    // -1 means that no date is set, which keeps 0 available as a real timestamp.
    EXPECT_EQ(config.startDate, -1);
    EXPECT_EQ(config.endDate, -1);
    EXPECT_EQ(config.endOfActivationDate, -1);
}

TEST_F(EngineTest, ReadsAnOfferWithEveryTriggerKind) {
    // Uses all six trigger kinds the tests know, with composites nested in each other and one of
    // them empty. Several fields change form on the way in: offerType 150 becomes Triggered,
    // SendAnalyticsEvents 10 becomes Yes, and the setsData object is kept as compact JSON text.
    const auto config = Config("Sale", R"({
        "campaignId": "Spring", "offerType": 150, "badgePriority": 4, "offerId": "sale-1",
        "displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "SalePopup", "SendAnalyticsEvents": 10,
                            "setsData": {"slot": 2}}],
        "actionConfigs": [{"ActionId": "buy", "MethodName": "Purchase", "Parameter": "tx", "ActionLimit": 1}],
        "startTriggerConfig": {"kind": "TriggerOnDate", "name": "s", "ActivationDates": [1704067300]},
        "wakeUpTriggerConfig": {"kind": "TriggerOnDeltaTime", "DeltaTime": 60},
        "badgeEndTriggerConfig": {"kind": "TriggerOnRecurringDate", "recurringDates": [{"recurringType": 1, "weekday": 2, "hour": 8}]},
        "killTriggerConfig": {"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": ["ON_X_EVENT"]}},
        "resetTriggerConfig": {"kind": "TriggerOnNestedAndTriggers", "triggerConfigs": [
            {"kind": "TriggerOnNestedOrTriggers", "triggerConfigs": [{"kind": "TriggerOnEvent"}]},
            {"kind": "TriggerOnNestedSequencedTriggers", "triggerConfigs": []}]}
    })");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->campaignId, "Spring");
    EXPECT_EQ(config->offerType, PS::OfferType::Triggered);
    EXPECT_EQ(config->OfferPriority(), 4);
    // The JSON has no offer name of its own, so the name comes from the asset name given as the
    // first argument.
    EXPECT_EQ(config->OfferName(), "Sale");
    ASSERT_EQ(config->displayConfigs.size(), 1u);
    EXPECT_EQ(config->displayConfigs[0].SendAnalyticsEvents, PS::TernaryBoolean::Yes);
    EXPECT_EQ(config->displayConfigs[0].setsDataJsonString, R"({"slot":2})");
    for (const auto* trigger :
         {&config->startTriggerConfig, &config->wakeUpTriggerConfig, &config->badgeEndTriggerConfig,
          &config->killTriggerConfig, &config->resetTriggerConfig}) {
        EXPECT_NE(*trigger, nullptr);
    }
    PS::ActionConfig action;
    EXPECT_TRUE(config->GetAction("buy", action));
    EXPECT_EQ(action.MethodName, "Purchase");
    // The return value says whether an action was found, so callers must check it before they use
    // the output argument.
    EXPECT_FALSE(config->GetAction("none", action));
}

TEST_F(EngineTest, RefusesMalformedContentWithALogLine) {
    // The rows cover an unknown and a missing trigger kind, wrong value types, an offer type
    // outside the enum, valid JSON that is not an object, and text that is not JSON. The value
    // 4294967296 is two to the power of 32: cut down to 32 bits it would silently become 0, so it
    // has to be refused.
    const char* cases[] = {
        R"({"startTriggerConfig": {"kind": "TriggerOnSomething"}})",
        R"({"startTriggerConfig": {"name": "no kind"}})",
        R"({"badgePriority": "high"})",
        R"({"offerType": 7})",
        R"({"badgePriority": 4294967296})",
        R"({"displayConfigs": {"Type": 1}})",
        R"([1, 2])",
        R"({"actionConfigs": [{"ActionLimit": true}]})",
        "{not json",
    };
    for (const char* json : cases) {
        // Cleared for each row, so that the error counted below belongs to this input.
        log.Clear();
        EXPECT_EQ(PS::CampaignContent::ReadOfferConfig(json, "Bad"), nullptr) << json;
        EXPECT_GE(log.Count(LogLevel::Error), 1u) << json;
    }
}

TEST_F(EngineTest, CompositeTriggersNestOnlyBoundedDeep) {
    std::string json = R"({"kind": "TriggerOnEvent"})";
    // Wraps one valid event trigger forty times. Every layer is correct by itself, so the depth is
    // the only reason to refuse it.
    for (int i = 0; i < 40; ++i)
        json = R"({"kind": "TriggerOnNestedOrTriggers", "triggerConfigs": [)" + json + "]}";
    EXPECT_EQ(PS::CampaignContent::ReadTriggerConfig(Orvex::Core::Json::Deserialize(json)), nullptr);
}

TEST_F(EngineTest, AuthoringRulesCorrectTheDates) {
    struct Case {
        std::int64_t start, endOfActivation, end;
        std::int64_t expected;
        bool warns;
    };
    // An unset end of activation silently becomes the end date. With start 1000 and end 2000, 500
    // is too early and 2500 too late, so both are replaced by 2000 with a warning, while 1500 is
    // kept. With no dates at all, the value stays -1.
    const Case cases[] = {
        {1000, -1, 2000, 2000, false},  {1000, 500, 2000, 2000, true}, {1000, 1500, 2000, 1500, false},
        {1000, 2500, 2000, 2000, true}, {-1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        log.Clear();
        PS::OfferConfig config;
        config.startDate = c.start;
        config.endOfActivationDate = c.endOfActivation;
        config.endDate = c.end;
        PS::ApplyAuthoringRules(config, "Asset");
        EXPECT_EQ(config.endOfActivationDate, c.expected) << c.endOfActivation;
        EXPECT_EQ(log.Contains(LogLevel::Warning,
                               "EndOfActivationDate must be earlier than endDate and later than startDate"),
                  c.warns);
        // The config has no offer id, so the asset name takes its place.
        EXPECT_EQ(config.OfferId(), "Asset");
    }
    // A resume trigger can do nothing unless something interrupts the offer first, so this
    // combination is reported as an error.
    PS::OfferConfig resumeOnly;
    resumeOnly.offerName = "R";
    resumeOnly.resumeTriggerConfig = PS::CampaignContent::ReadTriggerConfig(
        Orvex::Core::Json::Deserialize(R"({"kind": "TriggerOnEvent"})"));
    PS::ApplyAuthoringRules(resumeOnly, "R");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Resume trigger requires an interrupt trigger to be defined - R"));
}

TEST_F(EngineTest, DisplayTypesCompareByValueAndAreNamedByTheLayoutHook) {
    EXPECT_EQ(PS::DisplayType(5), PS::DisplayType(5));
    // The hash is the layout value itself, so types that compare equal also hash equal, as
    // unordered containers require.
    EXPECT_EQ(std::hash<PS::DisplayType>{}(PS::DisplayType(5)), 5u);
    EXPECT_EQ(PS::DisplayType(PS::DisplayType::InvalidValue).GetName(), "Error");
    // The layout hook that knows the names is connected here; the invalid type above gets its name
    // without it.
    Initialize();
    EXPECT_EQ(PS::DisplayType(1).GetName(), "Popup");
    EXPECT_EQ(PS::DisplayType(9).GetName(), "Error");
}

TEST_F(EngineTest, DataAccessTurningInstancingOffYieldsNoOffer) {
    Initialize();
    const auto config = Config(
        "Hidden", R"({"DataAccessDictionary": {"ShouldInstanceOffer": {"RootNode": {"Value": false}}}})");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->InstantiateOffer(), nullptr);
    PS::Offer stored;
    // The same check guards the restore path, so a stored offer cannot come back once its config
    // has turned instancing off.
    EXPECT_FALSE(stored.SetConfigAfterLoad(config));
}

TEST_F(EngineTest, GetActionReturnsTheFirstOfTwoWithOneId) {
    const auto config = Config(
        "Two",
        R"({"actionConfigs": [{"ActionId": "a", "Parameter": "first"}, {"ActionId": "a", "Parameter": "second"}]})");
    PS::ActionConfig action;
    ASSERT_TRUE(config->GetAction("a", action));
    // The ids are not checked for duplicates here; the search goes in list order and stops at the
    // first match.
    EXPECT_EQ(action.Parameter, "first");
}

TEST_F(EngineTest, ReadsThePackageList) {
    const auto file = PS::CampaignContent::ReadPackageFile(
        R"({"Packages": [{"CampaignId": "Spring", "DownloadDate": 10, "ExpireDate": 20}], "downloadList": ["a"]})");
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->Packages.size(), 1u);
    EXPECT_EQ(file->Packages[0].CampaignId, "Spring");
    EXPECT_EQ(file->Packages[0].ExpireDate, 20);
    // One wrongly typed field makes the whole file unreadable; the caller gets no partial list.
    EXPECT_FALSE(PS::CampaignContent::ReadPackageFile(R"({"Packages": [{"CampaignId": 3}]})").has_value());
}

}  // namespace
}  // namespace PromoEngineTest
