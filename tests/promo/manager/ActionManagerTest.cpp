/*
 * Runs actions of one loaded offer through ActionManager and checks the resulting events,
 * counters, stored records and log lines. An action names a method; the action delegate carries it
 * out, and its result decides whether success or failure is published, the offer's count goes up
 * or the action is kept waiting. Waiting actions live in static state and in the fixture's
 * storage, which is how a purchase can finish after a simulated restart. The engine must be
 * initialized and the offer loaded before an action is run.
 */
#include <gtest/gtest.h>

#include "PromoEngineFixture.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/PromoAnalytics.h"

namespace PromoEngineTest {
namespace {

using Platform::LogLevel;

// A game hook whose purchase waits for the store.
struct DelayedPurchases final : PS::ActionDelegate {
    // Counts how often the hook was asked, which can be more than the number of actions kept
    // waiting.
    int purchases = 0;
    PS::ActionResult Purchase(const PS::ActionParameters&) override {
        ++purchases;
        return PS::ActionResult::Delayed;
    }
};

struct CountingAnalytics final : PS::AnalyticsDelegate {
    std::vector<std::string> posted;
    void PostAnalyticsEvent(const PS::AnalyticsEventPair& pair, const Orvex::Core::Json::Map&) override {
        posted.push_back(pair.First);
    }
};

class ActionTest : public EngineTest {
protected:
    // The fixed id and offer name produce the event names the tests listen for, such as
    // ActionSuccess_Deal_act. The default limit of 0 does not stop repeated runs.
    PS::ActionConfig Action(std::string method, std::string parameter = "", std::int32_t limit = 0) {
        PS::ActionConfig action;
        action.ActionId = "act";
        action.MethodName = std::move(method);
        action.Parameter = std::move(parameter);
        action.ActionLimit = limit;
        action.OfferName = "Deal";
        return action;
    }
    void LoadDeal() {
        Load({Config("Deal", R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "deal"}]})")});
    }
    // Has the same display type as the offer's one display; a waiting action records this type.
    FakeComponent component{{PS::DisplayType(1)}};
};

TEST_F(ActionTest, LimitKillsTheOfferThenNothingRuns) {
    Initialize();
    LoadDeal();
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionConfig action = Action("Dismiss", "", 3);
    action.LimitKillsOffer = true;
    // Two earlier runs bring the count to 2, so the next execution is the third and reaches the
    // limit of 3.
    offer.IncreaseActionCount("act");
    offer.IncreaseActionCount("act");
    EventLog seen({"ActionLimitReached_Deal_act", "ActionSuccess_Deal_act"});
    PS::ActionManager::ExecuteAction(action, offer, &component);
    // The limit event is published before the success event, and listeners may rely on that order.
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"ActionLimitReached_Deal_act", "ActionSuccess_Deal_act"}));
    EXPECT_EQ(offer.OfferState, PS::OfferState::Killed);
    EXPECT_EQ(offer.GetActionCount("act"), 3);
    // The offer is killed and its limit used up, so this call must leave events and count as they
    // were.
    PS::ActionManager::ExecuteAction(action, offer, &component);
    EXPECT_EQ(seen.events.size(), 2u);
    EXPECT_EQ(offer.GetActionCount("act"), 3);
}

TEST_F(ActionTest, FailedRedirectPublishesFailureAndDoesNotCount) {
    Initialize();
    LoadDeal();
    PS::Offer& offer = OfferNamed("Deal");
    // Listens for both outcomes, so that a success published next to the failure would be noticed.
    EventLog seen({"ActionFailure_Deal_act", "ActionSuccess_Deal_act"});
    PS::ActionManager::ExecuteAction(Action("RedirectToTarget", "Shop"), offer, &component);
    EXPECT_EQ(seen.events, std::vector<std::string>{"ActionFailure_Deal_act"});
    EXPECT_EQ(offer.GetActionCount("act"), 0);
}

TEST_F(ActionTest, OpenUrlOpensOnlyAllowedAbsoluteUrls) {
    Initialize();
    LoadDeal();
    PS::Offer& offer = OfferNamed("Deal");
    struct Case {
        const char* url;
        bool opens;
    };
    // Refused are the empty string, other schemes including plain http, a missing scheme, a
    // missing host and a space in the host. What opens is an absolute https address, with the
    // scheme matched regardless of case.
    const Case cases[] = {
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"corva://store", false},
        {"http://example.com", false},
        {"example.com/page", false},
        {"https://", false},
        {"https://exa mple.com", false},
        {"https://example.com/sale?id=1", true},
        {"HTTPS://Example.com", true},
    };
    for (const Case& c : cases) {
        browser.opened.clear();
        // The offer is shared by all rows and its count keeps growing, so the check looks at the
        // change made by one row.
        const int before = offer.GetActionCount("act");
        PS::ActionManager::ExecuteAction(Action("OpenURL", c.url), offer, &component);
        EXPECT_EQ(offer.GetActionCount("act") - before, c.opens ? 1 : 0) << c.url;
        EXPECT_EQ(browser.opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(ActionTest, TwoTapsLeaveOneWaitingAction) {
    auto hook = std::make_shared<DelayedPurchases>();
    Initialize(hook);
    LoadDeal();
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionManager::ExecuteAction(Action("Purchase", "tx1"), offer, &component);
    PS::ActionManager::ExecuteAction(Action("Purchase", "tx1"), offer, &component);
    // Both taps reach the hook; merging happens afterwards, when the waiting action is stored.
    EXPECT_EQ(hook->purchases, 2);
    const auto& waiting = PS::ActionManager::GetWaitingActions().Entries();
    ASSERT_EQ(waiting.size(), 1u);
    // The key is the method name, an underscore and the parameter. The second tap produces the
    // same key, so it adds no entry and causes no second save.
    EXPECT_EQ(waiting.begin()->first, "Purchase_tx1");
    EXPECT_EQ(waiting.begin()->second.DisplayType, PS::DisplayType(1));
    EXPECT_EQ(storage.waitingActionSaves, 1);
}

TEST_F(ActionTest, WaitingPurchaseCompletesAfterARestartWithoutComponent) {
    auto hook = std::make_shared<DelayedPurchases>();
    Initialize(hook);
    LoadDeal();
    PS::PromoManager::RegisterDisplayComponent(component);
    PS::ActionConfig action = Action("Purchase", "tx7");
    // Asks for the visual to be closed on success, which gives the completion a reason to look for
    // a component that is gone by then.
    action.ActionDismissesVisual = true;
    PS::ActionManager::ExecuteAction(action, OfferNamed("Deal"), &component);
    // Plays the part of a shutdown: the waiting action is written to storage and the list in
    // memory is emptied.
    PS::PromoManager::SaveAllDataAndCleanup();
    EXPECT_TRUE(PS::ActionManager::GetWaitingActions().Entries().empty());
    // Taken after the cleanup, so that closing done by the first session does not count.
    const int closedBefore = component.closeCalls;

    // The second session reads the waiting action back from storage. The component is deliberately
    // not registered again.
    Initialize(hook);
    LoadDeal();
    EventLog seen({"ActionSuccess_Deal_act"});
    hook->OnPurchaseComplete("tx7", true);
    EXPECT_EQ(seen.events, std::vector<std::string>{"ActionSuccess_Deal_act"});
    EXPECT_EQ(OfferNamed("Deal").GetActionCount("act"), 1);
    // With no component registered, the success is still published and counted, and the closing
    // step is simply left out.
    EXPECT_EQ(component.closeCalls, closedBefore);
    EXPECT_TRUE(PS::ActionManager::GetWaitingActions().Entries().empty());
    hook->OnPurchaseComplete("tx7", true);  // nothing waits any more
    EXPECT_EQ(seen.events.size(), 1u);
}

TEST_F(ActionTest, LegacyRecordIsConvertedOnFirstStart) {
    // The older record is a plain list of actions, without keys and without a display type.
    storage.legacyWaitingActions =
        std::vector<PS::ActionConfig>{Action("Purchase", "a"), Action("Purchase", "b")};
    Initialize();
    const auto& waiting = PS::ActionManager::GetWaitingActions().Entries();
    ASSERT_EQ(waiting.size(), 2u);
    // The old record has no display type to carry over, so the converted entry gets the invalid
    // marker.
    EXPECT_EQ(waiting.at("Purchase_a").DisplayType, PS::DisplayType(PS::DisplayType::InvalidValue));
    // The old record is removed once the keyed one is written; otherwise a later start would
    // convert it again.
    EXPECT_FALSE(storage.legacyWaitingActions.has_value());
    ASSERT_TRUE(storage.waitingActions.has_value());
    EXPECT_EQ(storage.waitingActions->keys, (std::vector<std::string>{"Purchase_a", "Purchase_b"}));
}

TEST_F(ActionTest, UnknownMethodIsLoggedAndDoesNothing) {
    auto analytics = std::make_shared<CountingAnalytics>();
    // The hooks are put together here because this test needs its own analytics delegate among
    // them.
    PS::PromoDelegates hooks;
    hooks.AnalyticsDelegate = analytics;
    hooks.DeliveryDelegate = delivery;
    hooks.LayoutDelegate = layout;
    hooks.EventsDelegate = events;
    PS::PromoManager::Initialize(std::move(hooks));
    LoadDeal();
    PS::Offer& offer = OfferNamed("Deal");
    EventLog seen({"ActionFailure_Deal_act", "ActionSuccess_Deal_act"});
    EXPECT_NO_THROW(PS::ActionManager::ExecuteAction(Action("DeleteEverything"), offer, &component));
    // An unknown method is not treated as a failed action: neither event is published, and the
    // error log is the only sign of it.
    EXPECT_TRUE(seen.events.empty());
    EXPECT_TRUE(analytics->posted.empty());
    EXPECT_EQ(offer.GetActionCount("act"), 0);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "ActionManager: no action method named \"DeleteEverything\" (action act of Deal)"));
    // A known method does post an event, which proves that the analytics hook was connected while
    // the unknown one posted nothing.
    PS::ActionManager::ExecuteAction(Action("Dismiss"), offer, &component);
    EXPECT_EQ(analytics->posted, std::vector<std::string>{"promo_popup_click"});
}

TEST_F(ActionTest, MethodTableAndActionTypeNames) {
    struct Twice final : PS::ActionDelegate {
        // Starts as true, so the false expected later can only come from the refused registration.
        bool second = true;
        void Register() override {
            PS::ActionDelegate::Register();
            second =
                RegisterMethod("Dismiss", [](const PS::ActionParameters&) { return PS::ActionResult::Fail; });
        }
    } hook;
    // The test never calls Register itself; this first lookup fills the table through the
    // overridden Register, so it has to come before the check of second.
    EXPECT_TRUE(hook.HasMethod("OpenURL"));
    EXPECT_FALSE(hook.second);
    // Success shows that the built-in method stayed in place, since the refused replacement would
    // have returned Fail.
    EXPECT_EQ(hook.Execute("Dismiss", {}), PS::ActionResult::Success);
    EXPECT_EQ(PS::ActionDelegate::MapActionTypeName("RedirectToTarget"), "redirect");
    EXPECT_EQ(PS::ActionDelegate::MapActionTypeName("Purchase"), "purchase");
    EXPECT_EQ(PS::ActionDelegate::MapActionTypeName("OpenURL"), "url");
    EXPECT_EQ(PS::ActionDelegate::MapActionTypeName("Dismiss"), "dismiss");
    // A name without a mapping is passed through unchanged.
    EXPECT_EQ(PS::ActionDelegate::MapActionTypeName("Gift"), "Gift");
}

}  // namespace
}  // namespace PromoEngineTest
