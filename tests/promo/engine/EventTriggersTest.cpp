/*
 * Drives the event, date, delta-time and nested triggers by publishing events and moving a clock
 * by hand, then checks how often they fire and with what time. Configs come from the small
 * builders, PromoTest::Build turns them into triggers that report to a Firings recorder, and a
 * trigger starts to listen after EnableTrigger. Composites own their child triggers and react to a
 * child's report by its index, so the order of the child configs matters. Unknown times are
 * reported as -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnEvent.h"
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"

namespace {

using namespace Orvex::PromoSystem;
using Platform::LogLevel;
using PromoTest::Events;
using PromoTest::Publish;

// With first set, one awaited event completes the watcher; without it, the whole set has to
// arrive. maxCount is the number of completions that make one firing.
std::shared_ptr<TriggerOnEventConfig> OnEvents(std::vector<std::string> names, bool first,
                                               std::int32_t maxCount = 1) {
    auto config = std::make_shared<TriggerOnEventConfig>();
    config->name = "Event";
    config->activationEventConfig = Events(std::move(names), first);
    config->maxCount = maxCount;
    return config;
}

std::shared_ptr<TriggerOnDateConfig> OnDates(std::vector<std::int64_t> dates) {
    auto config = std::make_shared<TriggerOnDateConfig>();
    config->name = "Date";
    config->ActivationDates = std::move(dates);
    return config;
}

// The seconds count from the first clock value the trigger sees after it was enabled, not from the
// call to EnableTrigger.
std::shared_ptr<TriggerOnDeltaTimeConfig> After(std::int32_t seconds) {
    auto config = std::make_shared<TriggerOnDeltaTimeConfig>();
    config->name = "Delta";
    config->DeltaTime = seconds;
    return config;
}

// The position of a child in the list becomes its index in the built trigger, and for a sequence
// also its step number.
template <class Config>
std::shared_ptr<Config> Composite(std::vector<std::shared_ptr<TriggerConfig>> children) {
    auto config = std::make_shared<Config>();
    config->name = "Composite";
    config->triggerConfigs = std::move(children);
    return config;
}

class EventTriggerTest : public PromoTest::BusTest {
protected:
    void PublishAll(const std::vector<std::string>& names) {
        for (const std::string& name : names) Publish(name);
    }
    PromoTest::Firings firings;
};

// In the first case A and B complete the set once, then B and A complete it again, which reaches
// 2. In the second the repeated A adds nothing, so there is one completion and no firing. In the
// third, seven events with a count of 3 fire at the third and sixth and leave one over.
TEST_F(EventTriggerTest, CountsCompletionsOfItsWatcher) {
    struct Case {
        const char* name;
        std::vector<std::string> awaited;
        bool first;
        std::int32_t maxCount;
        std::vector<std::string> published;
        std::size_t firings;
    };
    const Case cases[] = {
        {"A and B twice: A B B A fires", {"A", "B"}, false, 2, {"A", "B", "B", "A"}, 1},
        {"A A B completes only once", {"A", "B"}, false, 2, {"A", "A", "B"}, 0},
        {"every third awaited event", {"A", "B"}, true, 3, {"A", "B", "A", "B", "A", "B", "A"}, 2},
        {"maxCount 0 behaves like 1", {"A"}, false, 0, {"A", "A"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder per case keeps the counts apart. It is declared before the trigger, so it is
        // destroyed after it.
        PromoTest::Firings caseFirings;
        auto trigger = PromoTest::Build(OnEvents(c.awaited, c.first, c.maxCount), caseFirings);
        trigger->EnableTrigger();
        PublishAll(c.published);
        EXPECT_EQ(caseFirings.Count(), c.firings);
    }
}

// The first half loses its count of 2 at the soft reset, so two more events are not enough and the
// third one fires. The second half shows what survives: A stays received, and B alone completes
// the pair. A full reset forgets A as well, so the following B does not fire.
TEST_F(EventTriggerTest, ASoftResetRestartsTheCountButKeepsReceivedEvents) {
    auto counted = PromoTest::Build(OnEvents({"A"}, true, 3), firings);
    counted->EnableTrigger();
    PublishAll({"A", "A"});
    counted->SoftResetTrigger();
    PublishAll({"A", "A"});
    EXPECT_EQ(firings.Count(), 0u);
    Publish("A");
    EXPECT_EQ(firings.Count(), 1u);

    PromoTest::Firings both;
    auto pair = PromoTest::Build(OnEvents({"A", "B"}, false), both);
    pair->EnableTrigger();
    Publish("A");
    pair->SoftResetTrigger();
    Publish("B");
    EXPECT_EQ(both.Count(), 1u);
    Publish("A");
    pair->ResetTrigger();
    Publish("B");
    EXPECT_EQ(both.Count(), 1u);
}

// Before the first clock value a firing is dated -1. The clock does not run backwards: after 300
// the value 200 is ignored, so the second firing is dated 300. An event cannot be predicted, so
// the next activation stays -1.
TEST_F(EventTriggerTest, FiringsAreDatedByTheLatestClockValue) {
    auto trigger = PromoTest::Build(OnEvents({"A"}, true), firings);
    trigger->EnableTrigger();
    Publish("A");
    trigger->SetCurrentTimestamp(300);
    trigger->SetCurrentTimestamp(200);
    Publish("A");
    EXPECT_EQ(firings.times, (std::vector<std::int64_t>{-1, 300}));
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
}

// This trigger is made from a name and event lists instead of a stored config, and creates its own
// config. Two matching events give one activation, and ResetTrigger makes it ready for another
// without a new EnableTrigger call.
TEST_F(EventTriggerTest, AGeneratedTriggerFiresOnceUntilReset) {
    TriggerOnEvent dismiss("DismissTrigger", 1, Events({"DismissDisplays_Sale"}, true), {"Dismissed"});
    int dismissed = 0;
    PromoEventDispatcher::Instance().AddSubscriber(
        "Dismissed", [&](const std::string&, const std::any&) { ++dismissed; }, &dismissed);
    firings.trigger = &dismiss;
    ASSERT_NE(dismiss.GetConfig(), nullptr);
    EXPECT_EQ(dismiss.GetConfig()->name, "DismissTrigger");
    EXPECT_EQ(static_cast<TriggerOnEventConfig&>(*dismiss.GetConfig()).maxCount, 0);

    dismiss.SetConfigAfterLoad(nullptr, nullptr);  // refused: it has a config
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Trying to set state to a trigger that already has a valid Config"));
    dismiss.EnableTrigger();
    PublishAll({"DismissDisplays_Sale", "DismissDisplays_Sale"});
    EXPECT_EQ(dismiss.NumActivations, 1);
    EXPECT_EQ(dismissed, 1);
    dismiss.ResetTrigger();
    Publish("DismissDisplays_Sale");
    EXPECT_EQ(dismissed, 2);
}

// A count below 1 is raised to 1. Empty names are reported by their zero-based position, so the
// gap between "A" and "B" is element 1, and an empty list gets its own message. Comparing the
// complete list also shows that the first config caused no further error.
TEST_F(EventTriggerTest, ValidationFixesTheCountAndNamesEmptyEvents) {
    auto config = OnEvents({"A", "", "B"}, false, -4);
    config->name = "Purchase trigger";
    config->OnValidate();
    EXPECT_EQ(config->maxCount, 1);
    auto none = OnEvents({}, false);
    none->name = "Empty trigger";
    none->OnValidate();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Purchase trigger - element 1 in activation events is empty.",
                                        "Empty trigger must define at least 1 activation event"}));
}

TEST_F(EventTriggerTest, AnAndCompositeIsDatedByWhicheverChildFiredLast) {
    {
        // The event arrives at 100 while the date is still ahead, so nothing fires. The clock then
        // jumps to 700, and the firing carries the due time 500 instead of the clock value. The
        // block ends the trigger's life, so the next block's E reaches one composite alone.
        SCOPED_TRACE("date child last: its due time");
        auto config = Composite<TriggerOnNestedAndTriggersConfig>({OnDates({500}), OnEvents({"E"}, true)});
        auto trigger = PromoTest::Build(config, firings);
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(100);
        Publish("E");
        EXPECT_EQ(firings.Count(), 0u);
        trigger->SetCurrentTimestamp(700);
        EXPECT_EQ(firings.times, std::vector<std::int64_t>{500});
    }
    firings.times.clear();
    {
        // Now the date child fires at 600 and waits. E arrives after the clock has moved on to
        // 650, and the composite takes that time rather than 500 or 600.
        SCOPED_TRACE("event child last: the latest clock value");
        auto config = Composite<TriggerOnNestedAndTriggersConfig>({OnDates({500}), OnEvents({"E"}, true)});
        auto trigger = PromoTest::Build(config, firings);
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(100);
        trigger->SetCurrentTimestamp(600);
        trigger->SetCurrentTimestamp(650);
        Publish("E");
        EXPECT_EQ(firings.times, std::vector<std::int64_t>{650});
    }
}

// B alone leaves the second child half complete, then A fires the first child and with it the
// composite. The new cycle starts with a soft reset, which keeps B, so C completes the second
// child without another B.
TEST_F(EventTriggerTest, AnOrCompositeFiresOnTheFirstChildAndStartsANewCycle) {
    auto config =
        Composite<TriggerOnNestedOrTriggersConfig>({OnEvents({"A"}, true), OnEvents({"B", "C"}, false)});
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    auto& composite = static_cast<TriggerOnNestedOrTriggers&>(*trigger);
    Publish("B");
    Publish("A");
    EXPECT_EQ(firings.Count(), 1u);
    // Both children listen again; B's received flag survived the soft reset.
    EXPECT_TRUE(composite.triggersStatus[0].Trigger->Enabled);
    EXPECT_TRUE(composite.triggersStatus[1].Trigger->Enabled);
    Publish("C");
    EXPECT_EQ(firings.Count(), 2u);
}

// Just the current step listens. The first B comes during step A and is lost, and the second comes
// during the delta step and is lost too. The delta step sees its first clock value at 1010 and is
// due at 1070; at 1069 one second is missing. The B after that completes the sequence, dated 1070.
TEST_F(EventTriggerTest, ASequenceTakesItsStepsInOrder) {
    auto config = Composite<TriggerOnNestedSequencedTriggersConfig>(
        {OnEvents({"A"}, true), After(60), OnEvents({"B"}, true)});
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(1000);
    Publish("B");
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    Publish("A");
    // The delta step starts at the next clock update, not when A arrived.
    trigger->SetCurrentTimestamp(1010);
    trigger->SetCurrentTimestamp(1069);
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    Publish("B");
    trigger->SetCurrentTimestamp(1070);
    // Every earlier step fired: the last step (an event) has no known time.
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    EXPECT_EQ(firings.Count(), 0u);
    Publish("B");
    EXPECT_EQ(firings.times, std::vector<std::int64_t>{1070});

    // A new cycle starts at the first step.
    Publish("B");
    // The sequence is back at step A, so this B is not heard and the count stays at 1.
    EXPECT_EQ(firings.Count(), 1u);
    auto& sequence = static_cast<TriggerOnNestedSequencedTriggers&>(*trigger);
    EXPECT_TRUE(sequence.triggersStatus[0].Trigger->Enabled);
    EXPECT_FALSE(sequence.triggersStatus[1].Trigger->Enabled);
}

// The time of the last step is known once the earlier steps have fired and it has seen the clock:
// 110 + 30 = 140. A sequence of one step has nothing to wait for, so its time is known after the
// first clock value, 100 + 30 = 130.
TEST_F(EventTriggerTest, ASequenceReportsItsLastStepsTimeOnceTheOthersFired) {
    auto config = Composite<TriggerOnNestedSequencedTriggersConfig>({OnEvents({"A"}, true), After(30)});
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(100);
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    Publish("A");
    trigger->SetCurrentTimestamp(110);
    EXPECT_EQ(trigger->TimeOfNextActivation(), 140);
    trigger->SetCurrentTimestamp(140);
    EXPECT_EQ(firings.times, std::vector<std::int64_t>{140});

    PromoTest::Firings single;
    auto one = PromoTest::Build(Composite<TriggerOnNestedSequencedTriggersConfig>({After(30)}), single);
    one->EnableTrigger();
    one->SetCurrentTimestamp(100);
    EXPECT_EQ(one->TimeOfNextActivation(), 130);
}

// "All children have fired" would hold trivially for an empty list, so the And and sequence kinds
// must treat it as a special case. Building logs one warning per composite, three in total.
TEST_F(EventTriggerTest, CompositesWithoutChildrenNeverFire) {
    for (auto config : std::vector<std::shared_ptr<TriggerConfig>>{
             Composite<TriggerOnNestedAndTriggersConfig>({}), Composite<TriggerOnNestedOrTriggersConfig>({}),
             Composite<TriggerOnNestedSequencedTriggersConfig>({})}) {
        auto trigger = PromoTest::Build(config, firings);
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(100);
        EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    }
    EXPECT_EQ(firings.Count(), 0u);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>(3, "NestedTrigger initialized without child triggers"));
}

TEST_F(EventTriggerTest, AConfigThatListsItselfIsBuiltOnlyToTheNestingCap) {
    auto config = Composite<TriggerOnNestedOrTriggersConfig>({OnEvents({"A"}, true)});
    // The config now contains itself, so building its children would go on without end if the
    // depth were not limited. The error appears once, at the level where building stops.
    config->triggerConfigs.push_back(config);
    auto trigger = PromoTest::Build(config, firings);
    // A config that holds a shared pointer to itself would not be freed; emptying the list breaks
    // that cycle. This waits until the trigger is built, because the build reads the list.
    config->triggerConfigs.clear();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"NestedTrigger 'Composite' nests deeper than 32 composites; its child "
                                       "triggers are not built"});
    // The built levels still work: the event children hear A and fire the
    // composite (once through its own child, again through the nested ones).
    trigger->EnableTrigger();
    Publish("A");
    EXPECT_GE(firings.Count(), 1u);
}

// Both composites have one child, so 0 is the sole valid index. Index 3 is far outside and index 1
// is the first one past the end. Neither report counts as a child's firing, so no composite fires,
// and the two kinds word their messages differently.
TEST_F(EventTriggerTest, AReportFromAnUnknownChildIsLoggedAndIgnored) {
    auto andConfig = Composite<TriggerOnNestedAndTriggersConfig>({OnEvents({"A"}, true)});
    auto sequenceConfig = Composite<TriggerOnNestedSequencedTriggersConfig>({OnEvents({"A"}, true)});
    auto andTrigger = PromoTest::Build(andConfig, firings);
    auto sequence = PromoTest::Build(sequenceConfig, firings);
    andTrigger->EnableTrigger();
    sequence->EnableTrigger();
    static_cast<TriggerOnNestedTriggersBase&>(*andTrigger).ActivatedTrigger(3);
    static_cast<TriggerOnNestedTriggersBase&>(*sequence).ActivatedTrigger(1);
    EXPECT_EQ(firings.Count(), 0u);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Orvex.PromoSystem.TriggerOnNestedAndTriggers : NestedTriggersOutOfBoundsAccess - Trigger with "
            "name "
            "'Composite' Trying to respond to a trigger activation that doesn't have a valid index ( 3 > 1 )",
            "TriggerOnNestedSequencedTriggers : NestedTriggersOutOfBoundsAccess - Trigger with name "
            "'Composite' "
            "Trying to respond to a trigger activation that doesn't have a valid index ( 1 > 1 )"}));
}

TEST_F(EventTriggerTest, AStoredSequenceContinuesAndDropsChildrenItsConfigLacks) {
    auto config =
        Composite<TriggerOnNestedSequencedTriggersConfig>({OnEvents({"A"}, true), OnEvents({"B"}, true)});
    // As loaded: enabled, step one passed, a third stored child the config no longer has.
    TriggerOnNestedSequencedTriggers loaded;
    loaded.Enabled = true;
    for (const char* name : {"A", "B", "C"}) {
        auto child = std::make_unique<TriggerOnEvent>();
        child->activationEvent->Config = Events({name}, true);
        // The child's watcher gets its own awaited name and a list of received flags, with false
        // meaning that the event has not come yet.
        child->activationEvent->Events = {{name, false}};
        loaded.triggersStatus.push_back(TriggerActivation{false, std::move(child)});
    }
    // The stored position is step two: the first child counts as fired, and the second is enabled
    // together with its watcher. Enabling the child alone would leave its watcher switched off.
    loaded.triggersStatus[0].Activated = true;
    loaded.triggersStatus[1].Trigger->Enabled = true;
    static_cast<TriggerOnEvent&>(*loaded.triggersStatus[1].Trigger).activationEvent->Enabled = true;

    firings.trigger = &loaded;
    // Attaching the config keeps the stored progress and matches children by index, so the third
    // child, which has no counterpart, is removed.
    loaded.SetConfigAfterLoad(config, firings.Callback());
    EXPECT_EQ(loaded.triggersStatus.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "NestedTrigger 'Composite' was stored with 3 child triggers but its "
                             "config has 2; the extra ones are dropped"));
    // No EnableTrigger call comes before this. The restored second step is already listening, so B
    // finishes the sequence without another A.
    Publish("B");
    EXPECT_EQ(firings.Count(), 1u);
}

}  // namespace
