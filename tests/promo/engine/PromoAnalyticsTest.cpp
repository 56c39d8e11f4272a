/*
 * Checks how the static PromoAnalytics senders turn an offer, a text such as "ShopBanner" and enum
 * values into an event name, a switch name and an ordered parameter map. The fixture installs a
 * recording delegate, a test calls a sender, and the assertions then read what the delegate
 * stored. The delegate pointer is static state shared between tests, so the fixture sets it before
 * a test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Json.h"
#include "promo/engine/PromoAnalytics.h"

namespace {

using namespace Orvex::PromoSystem;
using Orvex::Core::Json::Map;

// The three vectors grow together, one element per posted event, so the same index in each refers
// to the same event.
class RecordingAnalytics final : public AnalyticsDelegate {
public:
    void PostAnalyticsEvent(const AnalyticsEventPair& pair, const Map& parameters) override {
        names.push_back(pair.First);
        switches.push_back(pair.Second);
        // Stores a copy, because the parameters arrive by reference and are read after the sender
        // has returned.
        maps.push_back(parameters);
    }
    std::vector<std::string> names, switches;
    std::vector<Map> maps;
};

// Returns the keys in the map's iteration order, so comparing the result with a vector checks the
// order of the parameters as well as their presence.
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

class PromoAnalyticsTest : public ::testing::Test {
protected:
    PromoAnalyticsTest() { PromoAnalytics::SetAnalyticsDelegate(&hook); }
    // This body runs before hook is destroyed, so the static pointer does not outlive the object
    // it refers to.
    ~PromoAnalyticsTest() override { PromoAnalytics::SetAnalyticsDelegate(nullptr); }

    RecordingAnalytics hook;
    OfferAnalyticsIds offer{"offer_7", "family", std::nullopt};
};

TEST_F(PromoAnalyticsTest, EnumerationTextsAndTheirErrorTexts) {
    EXPECT_EQ(PromoAnalytics::InteractionTypeText(InteractionType::Cycle), "cycle");
    // A number that matches no enumerator, here 3, must give the fixed error text.
    EXPECT_EQ(PromoAnalytics::InteractionTypeText(static_cast<InteractionType>(3)), "interactiontypeerror");
    EXPECT_EQ(PromoAnalytics::DisplayGenerationTypeText(DisplayGenerationType::Manual), "manual");
    EXPECT_EQ(PromoAnalytics::DisplayGenerationTypeText(static_cast<DisplayGenerationType>(-1)),
              "generationtypeerror");
    EXPECT_EQ(PromoAnalytics::AnalyticEventTypeText(AnalyticEventType::Impression), "impression");
    EXPECT_EQ(PromoAnalytics::AnalyticEventTypeText(static_cast<AnalyticEventType>(2)), "eventtypeerror");
}

TEST_F(PromoAnalyticsTest, AnImpressionPostsTheLowerCasedPairAndFourParameters) {
    PromoAnalytics::SendImpressionEvent(offer, "ShopBanner", DisplayGenerationType::Manual);
    ASSERT_EQ(hook.names.size(), 1u);
    EXPECT_EQ(hook.names[0], "promo_shopbanner_impression");
    // The switch name is built from the same lower-cased text as the event name: ShopBanner
    // becomes shopbanner in both.
    EXPECT_EQ(hook.switches[0], "zrostrel_shopbanner_impression_event_enabled");
    EXPECT_EQ(Keys(hook.maps[0]),
              (std::vector<std::string>{"offer_id", "family_id", "sub_family_id", "generation_type"}));
    // The fixture leaves the third id unset; it is written as null and its key stays in place.
    EXPECT_EQ(
        Orvex::Core::Json::Serialize(hook.maps[0]),
        R"({"offer_id":"offer_7","family_id":"family","sub_family_id":null,"generation_type":"manual"})");
}

TEST_F(PromoAnalyticsTest, ClicksCarryTheirParametersInTheFixedOrder) {
    PromoAnalytics::SendClickEvent(InteractionType::Close, offer, "Popup", DisplayGenerationType::Auto);
    PromoAnalytics::SendClickEvent(ActionAnalyticsInfo{"buy", "purchase", "pack_1"}, InteractionType::Action,
                                   offer, "Popup", DisplayGenerationType::Cycle);
    ASSERT_EQ(hook.maps.size(), 2u);
    EXPECT_EQ(hook.names[0], "promo_popup_click");
    EXPECT_EQ(Keys(hook.maps[0]), (std::vector<std::string>{"offer_id", "family_id", "sub_family_id",
                                                            "generation_type", "interaction_type"}));
    EXPECT_EQ(hook.maps[0].At("interaction_type"), Orvex::Core::Json::Value("close"));
    // The overload with action info puts its three keys between generation_type and
    // interaction_type, so interaction_type comes last in both overloads.
    EXPECT_EQ(Keys(hook.maps[1]),
              (std::vector<std::string>{"offer_id", "family_id", "sub_family_id", "generation_type",
                                        "action_id", "action_type", "action_target", "interaction_type"}));
    EXPECT_EQ(
        Orvex::Core::Json::Serialize(hook.maps[1]),
        R"({"offer_id":"offer_7","family_id":"family","sub_family_id":null,"generation_type":"cycle",)"
        R"("action_id":"buy","action_type":"purchase","action_target":"pack_1","interaction_type":"action"})");
}

TEST_F(PromoAnalyticsTest, WithoutAHookNothingIsPosted) {
    // Replaces the delegate set by the fixture; the send must then cope with a null pointer.
    PromoAnalytics::SetAnalyticsDelegate(nullptr);
    PromoAnalytics::SendImpressionEvent(offer, "Popup", DisplayGenerationType::Auto);
    EXPECT_TRUE(hook.names.empty());
}

}  // namespace
