/*
 * Exercises promo triggers from the outside: events go in through Publish, timestamps through
 * SetCurrentTimestamp, and what comes out is callbacks, follow-up events and changed counters.
 * MultiTriggerEvent, the watcher that collects awaited names, is tested alone first, then inside
 * triggers built from a config whose activation, reset, enable and disable sides each have their
 * own names. Everything meets on the PromoEventDispatcher singleton, so any enabled trigger in a
 * test hears the same events as its neighbours. A trigger has to be enabled before it listens, and
 * a timestamp has to be set before the event that should carry it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "promo/engine/triggers/MultiTriggerEvent.h"
#include "promo/engine/triggers/Trigger.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnEvent.h"
#include "promo/engine/triggers/TriggerUtils.h"

namespace {

using namespace Orvex::PromoSystem;
using Platform::LogLevel;
using PromoTest::Events;
using PromoTest::Publish;

class MultiTriggerEventTest : public PromoTest::BusTest {
protected:
    // With first set, a single awaited name completes the watcher; otherwise all of them are
    // needed. The callback captures the fixture, so a watcher must not outlive the test that made
    // it.
    MultiTriggerEvent Watcher(std::vector<std::string> names, bool first = false) {
        return MultiTriggerEvent(Events(std::move(names), first),
                                 [this](const std::string& name) { completions.push_back(name); });
    }
    // Holds the name that completed a cycle, in firing order, not all names received.
    std::vector<std::string> completions;
};

TEST_F(MultiTriggerEventTest, AllNamesInAnyOrderEachCountedOncePerCycle) {
    struct Case {
        const char* name;
        std::vector<std::string> awaited;
        bool first;
        std::vector<std::string> published;
        std::vector<std::string> completions;
    };
    // In the first row the second A changes nothing because A is already flagged, and B then
    // completes the set. In "two cycles" B completes the first set and clears both flags, so the
    // next B only starts a new set, which A finishes. With first set there is no set to fill, and
    // three events give three completions.
    const Case cases[] = {
        {"A twice then B completes once with B", {"A", "B"}, false, {"A", "A", "B"}, {"B"}},
        {"B then A", {"A", "B"}, false, {"B", "C", "A"}, {"A"}},
        {"two cycles", {"A", "B"}, false, {"A", "B", "B", "A"}, {"B", "A"}},
        {"first event suffices", {"A", "B"}, true, {"B", "A", "A"}, {"B", "A", "A"}},
        {"a name listed twice is one event", {"A", "A", "B"}, false, {"B", "A"}, {"A"}},
        {"nothing awaited completes on nothing", {}, false, {"A"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share this vector, so leftovers of one row would otherwise show up in the next.
        completions.clear();
        // Created inside the loop so that the watcher is destroyed, and with it its subscription,
        // before the next row publishes.
        MultiTriggerEvent watcher = Watcher(c.awaited, c.first);
        watcher.SetEnabled(true);
        for (const std::string& name : c.published) Publish(name);
        EXPECT_EQ(completions, c.completions);
        // The rows that need all names end exactly on a completion, which has cleared the flags,
        // hence false. An empty list counts as satisfied although it has never called back, and
        // with first set the condition still holds after the last event.
        EXPECT_EQ(watcher.CheckForActivation(), c.awaited.empty() || c.first);
    }
}

TEST_F(MultiTriggerEventTest, ADisabledOrDestroyedWatcherHearsNothing) {
    MultiTriggerEvent watcher = Watcher({"A"});
    // Published before the watcher was ever enabled, so it has no subscription yet.
    Publish("A");
    watcher.SetEnabled(true);
    watcher.SetEnabled(false);
    Publish("A");
    EXPECT_TRUE(completions.empty());
    {
        // Goes out of scope while still enabled. The Publish after the block would call into a
        // dead object if destruction left the subscription on the dispatcher.
        MultiTriggerEvent gone = Watcher({"A"});
        gone.SetEnabled(true);
    }
    Publish("A");
    EXPECT_TRUE(completions.empty());
}

TEST_F(MultiTriggerEventTest, WithoutACallbackTheFlagsStay) {
    // The null callback is the point here: clearing the flags belongs to calling back, so without
    // a callback a complete set stays marked. Code that polls the watcher can therefore still see
    // the completion later.
    MultiTriggerEvent watcher(Events({"A", "B"}), nullptr);
    watcher.SetEnabled(true);
    Publish("A");
    Publish("B");
    EXPECT_TRUE(watcher.Events[0].WasTriggered);
    EXPECT_TRUE(watcher.Events[1].WasTriggered);
}

// Base behaviour, seen through event triggers that fire on each "Go".
class TriggerTest : public PromoTest::BusTest {
protected:
    // Returns a new object on every call, so two results have equal content but are different
    // configs; the equality and second-config tests depend on that. The true argument makes a
    // single "Go" enough to fire.
    std::shared_ptr<TriggerOnEventConfig> GoConfig() {
        auto config = std::make_shared<TriggerOnEventConfig>();
        config->name = "Go trigger";
        config->activationEventConfig = Events({"Go"}, true);
        config->ResetEventInfo = Events({"Reset"});
        config->EnableEventInfo = Events({"Enable"});
        config->DisableEventInfo = Events({"Disable"});
        return config;
    }
    // Shared recorder for the tests that need one trigger; a test with two live triggers needs a
    // second recorder.
    PromoTest::Firings firings;
};

TEST_F(TriggerTest, MaxActivationsBoundsTheFiringsAndTheCount) {
    auto unlimited = GoConfig();
    auto trigger = PromoTest::Build(unlimited, firings);
    trigger->EnableTrigger();
    for (int i = 0; i < 3; ++i) Publish("Go");
    EXPECT_EQ(firings.Count(), 3u);
    // Firings are counted against a limit only. With MaxActivations left at its default the
    // counter stays at 0 after three firings, so it cannot serve as a firing total.
    EXPECT_EQ(trigger->NumActivations, 0);
    EXPECT_FALSE(trigger->ReachedMaxActivations());

    auto once = GoConfig();
    once->MaxActivations = 1;
    // The unlimited trigger is still enabled and fires on the following "Go" events too, so the
    // limited one needs a recorder of its own.
    PromoTest::Firings onceFirings;
    auto single = PromoTest::Build(once, onceFirings);
    single->EnableTrigger();
    // Set before the event because a firing is recorded with the trigger's current timestamp, here
    // 100.
    single->SetCurrentTimestamp(100);
    Publish("Go");
    Publish("Go");
    single->SetCurrentTimestamp(200);
    EXPECT_EQ(onceFirings.times, std::vector<std::int64_t>{100});
    EXPECT_EQ(single->NumActivations, 1);
    EXPECT_TRUE(single->ReachedMaxActivations());
    EXPECT_FALSE(single->CanActivate());
    // Once the limit is reached the trigger no longer takes new timestamps: the 200 was ignored
    // and 100 remains.
    EXPECT_EQ(single->currentTimestamp, 100);
}

TEST_F(TriggerTest, TheCallbackRunsBeforeTheFollowUpEventsArePublishedInOrder) {
    std::vector<std::string> order;
    auto config = GoConfig();
    config->onActivateEvents = {"Then", "AndThen"};
    auto trigger = config->InstantiateTrigger([&] { order.push_back("callback"); });
    for (const char* name : {"Then", "AndThen"}) {
        // The last argument identifies the subscriber, and the address of a local serves as the
        // key.
        PromoEventDispatcher::Instance().AddSubscriber(
            name, [&](const std::string& evt, const std::any&) { order.push_back(evt); }, &order);
    }
    // A second subscriber to the same name needs a different key, so the address of firings is
    // used purely as an identity. Its "!" shows that subscribers to one name are called in the
    // order they were added.
    PromoEventDispatcher::Instance().AddSubscriber(
        "AndThen", [&](const std::string& evt, const std::any&) { order.push_back(evt + "!"); }, &firings);
    trigger->EnableTrigger();
    Publish("Go");
    // The callback comes first, so game code has seen the activation before any listener to a
    // follow-up event reacts. "Then" is fully delivered before "AndThen" is published.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "Then", "AndThen", "AndThen!"}));
}

TEST_F(TriggerTest, ASwallowedFiringCountsCallsAndPublishesNothing) {
    // Activation can be refused by the config's own flag or by a data access entry that supplies
    // the value; both routes must have the same effect.
    for (bool viaDataAccess : {false, true}) {
        SCOPED_TRACE(viaDataAccess);
        auto config = GoConfig();
        // A limit is needed for the NumActivations check to mean anything, because without one the
        // counter stays at 0 even when the trigger fires.
        config->MaxActivations = 5;
        config->onActivateEvents = {"FollowUp"};
        if (viaDataAccess) {
            DataAccess access;
            // The dictionary key and PropertyName carry the same name, and the root node holds the
            // value false.
            access.PropertyName = "WillActivate";
            access.RootNode = std::make_unique<DataNode>();
            access.RootNode->Value = false;
            config->DataAccessDictionary.Add("WillActivate", std::move(access));
        } else {
            config->willActivate = false;
        }
        int followUps = 0;
        PromoEventDispatcher::Instance().AddSubscriber(
            "FollowUp", [&](const std::string&, const std::any&) { ++followUps; }, &followUps);
        PromoTest::Firings swallowed;
        auto trigger = PromoTest::Build(config, swallowed);
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(500);
        Publish("Go");
        EXPECT_EQ(swallowed.Count(), 0u);
        EXPECT_EQ(followUps, 0);
        EXPECT_EQ(trigger->NumActivations, 0);
        // -1 stands for "never activated", so a refused firing leaves no trace in the activation
        // history.
        EXPECT_EQ(trigger->LastActivationTimestamp(), -1);
        EXPECT_EQ(trigger->currentTimestamp, -1);  // soft-reset
        // In the data access pass the test never touched this flag, so a false here shows that the
        // entry's value was written into the shared config.
        EXPECT_FALSE(config->willActivate);
        // The counter is local to this pass and its address is the key. Without the removal, the
        // next pass would publish to a lambda that refers to a dead variable.
        PromoEventDispatcher::Instance().RemoveSubscriber(&followUps);
    }
}

TEST_F(TriggerTest, EnableDisableAndResetEventsDriveTheTrigger) {
    auto config = GoConfig();
    // Turns counting on, so that the checks below can tell a kept count from a reset one.
    config->MaxActivations = 3;
    auto trigger = PromoTest::Build(config, firings);

    // Never enabled: its watchers are not subscribed yet.
    Publish("Enable");
    EXPECT_FALSE(trigger->Enabled);

    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(10);
    Publish("Go");
    Publish("Disable");
    EXPECT_FALSE(trigger->Enabled);
    // Ignored because the trigger is disabled, so the firings stay at one.
    Publish("Go");
    EXPECT_EQ(firings.Count(), 1u);
    // Disabled without ResetOnDisable: the count survives and reset events still reset.
    EXPECT_EQ(trigger->NumActivations, 1);
    Publish("Reset");
    EXPECT_EQ(trigger->NumActivations, 0);
    EXPECT_EQ(trigger->LastActivationTimestamp(), -1);
    // The enable watcher stays subscribed while the trigger is disabled, which lets an event bring
    // it back.
    Publish("Enable");
    EXPECT_TRUE(trigger->Enabled);
}

TEST_F(TriggerTest, ResetOnDisableResetsAndStopsListeningForResets) {
    auto config = GoConfig();
    config->MaxActivations = 3;
    config->ResetOnDisable = true;
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(10);
    Publish("Go");
    ASSERT_EQ(trigger->NumActivations, 1);
    // Called directly instead of through the "Disable" event; the flag has to take effect on this
    // path as well.
    trigger->DisableTrigger();
    EXPECT_EQ(trigger->NumActivations, 0);
    EXPECT_EQ(trigger->LastActivationTimestamp(), -1);
    EXPECT_EQ(trigger->currentTimestamp, -1);
    // After a resetting disable there is no progress left to reset, so that watcher goes quiet.
    // The enable watcher is the one left on, as the way back by event.
    EXPECT_FALSE(trigger->resetTriggerEvent.Enabled);
    EXPECT_TRUE(trigger->enableTriggerEvent.Enabled);
    EXPECT_FALSE(trigger->disableTriggerEvent.Enabled);
}

TEST_F(TriggerTest, ConfiguredTriggersRefuseASecondConfig) {
    struct Case {
        std::unique_ptr<Trigger> trigger;
        const char* warning;
    };
    auto dateConfig = std::make_shared<TriggerOnDateConfig>();
    auto deltaConfig = std::make_shared<TriggerOnDeltaTimeConfig>();
    // The date trigger's warning ends in " : " and the others do not. The texts are compared
    // whole, so this difference must be kept.
    Case cases[] = {
        {GoConfig()->InstantiateTrigger(nullptr),
         "Trying to set state to a trigger that already has a valid Config"},
        {dateConfig->InstantiateTrigger(nullptr),
         "Trying to set state to a trigger that already has a valid Config : "},
        {deltaConfig->InstantiateTrigger(nullptr),
         "Trying to set state to a trigger that already has a valid Config"},
    };
    for (Case& c : cases) {
        // Each row expects exactly one warning, so earlier ones are dropped first.
        log.Clear();
        const auto before = c.trigger->GetConfig();
        c.trigger->SetConfigAfterLoad(GoConfig(), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        // Compares config pointers: the refused call must leave the trigger on the very object it
        // was created with.
        EXPECT_EQ(c.trigger->GetConfig(), before);
    }
}

TEST_F(TriggerTest, ALoadedTriggerListensAgainWithItsStoredProgress) {
    // As loaded from storage: enabled, awaiting A and B with A already received.
    auto config = GoConfig();
    // Replaces the single "Go" with a set where both names are needed, so that stored partial
    // progress can matter.
    config->activationEventConfig = Events({"A", "B"});
    TriggerOnEvent loaded;
    loaded.Enabled = true;
    loaded.activationEvent->Config = config->activationEventConfig;
    // A is already marked as received, so B alone has to complete the set. If loading rebuilt the
    // flags from the config, B would not be enough and nothing would fire.
    loaded.activationEvent->Events = {{"A", true}, {"B", false}};
    loaded.activationEvent->Enabled = true;
    loaded.disableTriggerEvent.Config = Events({"Disable"});
    loaded.disableTriggerEvent.Events = {{"Disable", false}};
    // Setting the flag by hand does not subscribe anything; SetConfigAfterLoad has to turn stored
    // enabled flags into real subscriptions.
    loaded.disableTriggerEvent.Enabled = true;

    // This trigger is not made through Build, so the recorder is pointed at it by hand.
    firings.trigger = &loaded;
    loaded.SetConfigAfterLoad(config, firings.Callback());
    Publish("B");
    EXPECT_EQ(firings.Count(), 1u);
    Publish("Disable");
    EXPECT_FALSE(loaded.Enabled);
}

TEST_F(TriggerTest, EqualTriggersHaveTheSameProgressAndTheSameConfigAsset) {
    auto config = GoConfig();
    auto a = config->InstantiateTrigger(nullptr);
    auto b = config->InstantiateTrigger(nullptr);
    auto sameContent = GoConfig()->InstantiateTrigger(nullptr);
    // All three get the same state and timestamp, which leaves the config object as the only
    // difference between a and sameContent.
    for (Trigger* trigger : {a.get(), b.get(), sameContent.get()}) {
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(5);
    }
    EXPECT_TRUE(a->Equals(b.get()));
    // Configs are compared by identity, not by content, so an identical copy still makes the
    // triggers unequal.
    EXPECT_FALSE(a->Equals(sameContent.get()));
    EXPECT_FALSE(a->Equals(nullptr));
    b->SetCurrentTimestamp(6);
    EXPECT_FALSE(a->Equals(b.get()));
}

TEST_F(TriggerTest, TriggerUtilsToleratesAbsentTriggersAndDatesByKind) {
    TriggerUtils::SetTimestamp(nullptr, 5);
    TriggerUtils::SetEnabled(nullptr, true);
    TriggerUtils::Reset(nullptr);
    // The second argument is the fallback, returned when there is no trigger to ask.
    EXPECT_EQ(TriggerUtils::GetLastActivationTimestamp(nullptr, 77), 77);

    auto eventTrigger = PromoTest::Build(GoConfig(), firings);
    TriggerUtils::SetEnabled(eventTrigger.get(), true);
    TriggerUtils::SetTimestamp(eventTrigger.get(), 40);
    Publish("Go");
    EXPECT_EQ(eventTrigger->LastActivationTimestamp(), 40);
    // Although the trigger did fire at 40, the helper returns the fallback, because it reads
    // activation times from time triggers only.
    EXPECT_EQ(TriggerUtils::GetLastActivationTimestamp(eventTrigger.get(), 77), 77);
    EXPECT_FALSE(TriggerUtils::IsTimeTrigger(eventTrigger.get()));

    auto dateConfig = std::make_shared<TriggerOnDateConfig>();
    dateConfig->ActivationDates = {50};
    PromoTest::Firings dateFirings;
    auto dateTrigger = PromoTest::Build(dateConfig, dateFirings);
    TriggerUtils::SetEnabled(dateTrigger.get(), true);
    // The first timestamp lies before the configured date 50 and the second one after it, so the
    // date is crossed between the two calls.
    TriggerUtils::SetTimestamp(dateTrigger.get(), 40);
    TriggerUtils::SetTimestamp(dateTrigger.get(), 60);
    EXPECT_TRUE(TriggerUtils::IsTimeTrigger(dateTrigger.get()));
    // The activation is dated 50, the configured moment, not 60, the time at which the trigger
    // noticed it.
    EXPECT_EQ(TriggerUtils::GetLastActivationTimestamp(dateTrigger.get(), 77), 50);
}

}  // namespace
