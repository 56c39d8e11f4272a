/*
 * Exercises the hook objects of the promotion engine: game events turned into bus events, texts
 * for time, products and placeholders, the default display rule, the loading of display types and
 * the queueing of analytics parameters. Tests that need a running engine initialize it first with
 * the fixture's hooks; the text and rule tests call a delegate directly. Results are read back
 * through recorders: the event log, the captured log lines, the fake delivery and the recording
 * client.
 */
#include <gtest/gtest.h>

#include "PromoEngineFixture.h"
#include "promo/engine/OstrelAnalyticsDelegate.h"

namespace PromoEngineTest {
namespace {

using Platform::LogLevel;

TEST_F(EngineTest, GameEventsBecomeUpperCasePromotionEvents) {
    Initialize();
    // The log subscribes by exact name, so it lists both level-up names: one carries the level,
    // the other does not. It has to exist before the queue is published to see anything.
    EventLog seen({"ON_PLAYER_LEVEL_UP_12_EVENT", "ON_PLAYER_LEVEL_UP_EVENT", "ON_SHOP_ENTER_EVENT"});
    events->SendLevelUpEvent(12);
    events->SendMenuStateEnterEvent("Shop");
    EXPECT_TRUE(seen.events.empty());  // held back until the campaigns loaded
    PS::PromoManager::PublishQueuedEvents();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"ON_PLAYER_LEVEL_UP_12_EVENT",
                                                     "ON_PLAYER_LEVEL_UP_EVENT", "ON_SHOP_ENTER_EVENT"}));
    EXPECT_EQ(events->registered, 1);
}

TEST_F(EngineTest, TimeLeftStringByNumberOfComponents) {
    using std::chrono::days;
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    struct Case {
        seconds span;
        std::uint32_t components;
        const char* text;
    };
    // The count limits how many units are printed, from the largest down: 9 days 5 hours with 2
    // gives "1w 2d". A count of 0 still prints one unit, and a negative span reads as zero. With
    // 3, a span of 1 day 20 hours starts at hours, 24 + 20 = 44.
    const Case cases[] = {
        {days(7), 5, "1w 0d 00h 00m 00s"},
        {days(9) + hours(5) + minutes(3) + seconds(2), 2, "1w 2d"},
        {days(1) + hours(20) + minutes(3) + seconds(2), 3, "44h 03m 02s"},
        {days(3) + hours(4), 2, "3d 04h"},
        {seconds(59), 1, "59s"},
        {minutes(5), 0, "05m"},
        {seconds(-3), 2, "00s"},
    };
    PS::TimerDelegate timer;
    for (const Case& c : cases)
        EXPECT_EQ(timer.GetTimeLeftString(c.span, c.components), c.text) << c.span.count();
}

TEST_F(EngineTest, ProductTextsByOperationId) {
    Initialize();
    PS::ProductInfoDelegate products;
    EXPECT_EQ(products.Execute(0, "gems", "tx"), "[Price]");
    EXPECT_EQ(products.Execute(2, "gems", "tx"), "gems");
    // An empty product id falls back to a placeholder text, while operation 7 gives an empty
    // string.
    EXPECT_EQ(products.Execute(2, "", "tx"), "[NoProductDescription]");
    EXPECT_EQ(products.Execute(6, "gems", "tx"), "[Amount] gems");
    EXPECT_EQ(products.Execute(7, "gems", "tx"), "");
    EXPECT_FALSE(products.GetTransactionProductIds("tx").has_value());
}

TEST_F(EngineTest, ReplaceStringFillsNumberedPlaceholders) {
    PS::LocalizationDelegate text;
    // Indexes count from 0, so {1} is "two"; {2} has no argument and stays in the text as written.
    EXPECT_EQ(text.ReplaceString("{1} of {0}, {2}", {"ten", "two"}), "two of ten, {2}");
}

TEST_F(EngineTest, DefaultRuleLetsOnlyOneExclusiveDisplayShow) {
    FakeComponent popup({PS::DisplayType(1)}, -1, PS::PromotionComponentKind::SingleDisplay);
    FakeComponent table({PS::DisplayType(2)}, -1, PS::PromotionComponentKind::CyclicTable);
    FakeComponent shop({PS::DisplayType(3)});
    for (auto* component : {&popup, &table, &shop}) PS::PromotionComponentRegistry::Add(component);
    NamedLayout rule;
    EXPECT_TRUE(rule.CanShowPromotionDisplayForComponent(table));
    // A showing popup blocks the table but neither the shop, whose kind is Other, nor itself.
    popup.showing = true;
    EXPECT_FALSE(rule.CanShowPromotionDisplayForComponent(table));
    EXPECT_TRUE(rule.CanShowPromotionDisplayForComponent(shop));
    EXPECT_TRUE(rule.CanShowPromotionDisplayForComponent(popup));
    // The components are locals, so they leave the registry before they go out of scope.
    for (auto* component : {&popup, &table, &shop}) PS::PromotionComponentRegistry::Remove(component);
}

TEST_F(EngineTest, DisplayTypeAssetLoadsOrFailsWithoutBlockingStartUp) {
    auto updatable = std::make_shared<PS::UpdatableLayoutDelegate>();
    PS::PromoDelegates hooks;
    hooks.DeliveryDelegate = delivery;
    hooks.LayoutDelegate = updatable;
    hooks.EventsDelegate = events;
    PS::PromoManager::Initialize(std::move(hooks));

    // An empty value stands for a failed load. It still counts as loaded, with no types, so
    // start-up does not wait for it.
    delivery->nextAsset = std::any{};
    updatable->LoadDisplayTypes();
    EXPECT_TRUE(updatable->AreDisplayTypesLoaded());
    EXPECT_TRUE(updatable->GetPromotionDisplayTypes().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "UpdatableLayoutDelegate: the display types UpdatableLayoutDelegateDisplayTypes "
                             "failed to load; none registered"));

    updatable->ClearDisplayTypes();
    EXPECT_FALSE(updatable->AreDisplayTypesLoaded());
    delivery->nextAsset =
        std::string(R"({"displayTypes": [{"name": "Popup", "value": 1}, {"name": "Again", "value": 1}]})");
    updatable->LoadDisplayTypes();
    EXPECT_TRUE(updatable->AreDisplayTypesLoaded());
    // Both entries use value 1, and the first name is kept.
    EXPECT_EQ(updatable->GetPromotionDisplayTypes().at(1), "Popup");
    // Each load is released once read, the failed one too, so the delivery
    // hook keeps no failure to answer the next load with.
    EXPECT_EQ(delivery->unloadedAssets, (std::vector<std::string>{"/UpdatableLayoutDelegateDisplayTypes",
                                                                  "/UpdatableLayoutDelegateDisplayTypes"}));
}

TEST_F(EngineTest, OstrelDelegateQueuesTheParametersAsJson) {
    PS::RecordingOstrel client;
    PS::IOstrel::SetInstance(&client);
    PS::OstrelAnalyticsDelegate analytics;
    analytics.PostAnalyticsEvent({"promo_popup_click", "flag"}, Orvex::Core::Json::Map{{"offer_id", "o1"}});
    // The client is a local, so it is detached before the assertion below can end the test early.
    PS::IOstrel::SetInstance(nullptr);
    ASSERT_EQ(client.queued.size(), 1u);
    EXPECT_EQ(client.queued[0].first, "promo_popup_click");
    EXPECT_EQ(client.queued[0].second, R"({"offer_id":"o1"})");
}

}  // namespace
}  // namespace PromoEngineTest
