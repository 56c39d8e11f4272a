/*
 * Checks that the typed dispatcher picks subscribers by the type of the published record, first on
 * an instance owned by the fixture and then through the static global one. Callbacks log to
 * captured locals, which the tests read as soon as Publish returns. The record types below differ
 * in whether they have virtual functions, because that decides whether C++ can find an object's
 * run-time type through a base reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/events/TypedEventDispatcher.h"

namespace Orvex::Core {
namespace {

namespace Events = Orvex::Corvalis::Events;

// Has no virtual function, so a reference to it reveals just its declared type.
struct BaseRecord {
    int value = 0;
};
struct DerivedRecord : BaseRecord {};

// The virtual destructor makes this type polymorphic, so typeid on a base reference gives the type
// of the actual object.
struct PolymorphicBase {
    virtual ~PolymorphicBase() = default;
    int value = 0;
};
struct PolymorphicDerived : PolymorphicBase {};

// A value-type record, as the metrics records are.
struct Metric {
    int count = 0;
};

class TypedEventDispatcherTest : public ::testing::Test {
protected:
    // This and the next field serve as subscriber identities through their addresses; their values
    // are not used.
    int subscriber = 0;
    int other = 0;
    TypedEventDispatcher dispatcher;
    std::vector<std::string> calls;
};

TEST_F(TypedEventDispatcherTest, RecordReachesSubscribersOfItsOwnTypeOnly) {
    dispatcher.AddSubscriber<Events::Match::Started>(
        [&](const Events::Match::Started&) { calls.push_back("started"); }, &subscriber);
    dispatcher.AddSubscriber<Events::Match::OpponentFound>(
        [&](const Events::Match::OpponentFound&) { calls.push_back("found"); }, &subscriber);

    dispatcher.Publish(Events::Match::Started{});

    EXPECT_EQ(calls, std::vector<std::string>{"started"});
}

TEST_F(TypedEventDispatcherTest, DerivedRecordDoesNotReachBaseTypeSubscribers) {
    // Two different owners, so a delivery to the base subscriber could not be mistaken for the
    // derived one's.
    dispatcher.AddSubscriber<BaseRecord>([&](const BaseRecord&) { calls.push_back("base"); }, &subscriber);
    dispatcher.AddSubscriber<DerivedRecord>([&](const DerivedRecord&) { calls.push_back("derived"); },
                                            &other);

    dispatcher.Publish(DerivedRecord{});

    EXPECT_EQ(calls, std::vector<std::string>{"derived"});
}

TEST_F(TypedEventDispatcherTest, PolymorphicRecordIsKeyedByItsRunTimeTypeWhateverTheDeclaredType) {
    dispatcher.AddSubscriber<PolymorphicBase>([&](const PolymorphicBase&) { calls.push_back("base"); },
                                              &subscriber);
    dispatcher.AddSubscriber<PolymorphicDerived>(
        [&](const PolymorphicDerived& event) { calls.push_back("derived:" + std::to_string(event.value)); },
        &other);

    PolymorphicDerived event;
    event.value = 7;
    // The static type is now the base, so the expected "derived:7" can come about just by looking
    // at the object itself.
    const PolymorphicBase& declaredAsBase = event;
    dispatcher.Publish(declaredAsBase);
    // The same rule holds through a shared pointer. This is a fresh object with value 0, hence
    // "derived:0".
    dispatcher.Publish(std::shared_ptr<PolymorphicBase>(std::make_shared<PolymorphicDerived>()));

    EXPECT_EQ(calls, (std::vector<std::string>{"derived:7", "derived:0"}));
}

TEST_F(TypedEventDispatcherTest, NullEventFailsBeforeAnySubscriberRuns) {
    // Subscribes without an owner, and so also covers the overload or default that needs none.
    dispatcher.AddSubscriber<BaseRecord>([&](const BaseRecord&) { calls.push_back("base"); });
    const BaseRecord* missing = nullptr;

    EXPECT_THROW(dispatcher.Publish(missing), Platform::NullReferenceException);
    // An empty shared pointer must fail like a raw null one: there is no object whose type could
    // be looked up.
    EXPECT_THROW(dispatcher.Publish(std::shared_ptr<BaseRecord>()), Platform::NullReferenceException);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TypedEventDispatcherTest, ValueRecordTakenByValueIsEachSubscribersOwnCopy) {
    std::vector<int> seen;
    dispatcher.AddSubscriber<Metric>(
        [&](Metric metric) {
            seen.push_back(metric.count);
            // Changes this callback's own parameter. If both callbacks shared one record, the
            // second would see 100 and the result would be 3, 100.
            metric.count = 100;
        },
        &subscriber);
    dispatcher.AddSubscriber<Metric>([&](Metric metric) { seen.push_back(metric.count); }, &other);

    dispatcher.Publish(Metric{3});

    EXPECT_EQ(seen, (std::vector<int>{3, 3}));
}

TEST_F(TypedEventDispatcherTest, RemoveSubscriberOfATypeLeavesItsOtherTypes) {
    dispatcher.AddSubscriber<BaseRecord>([&](const BaseRecord&) { calls.push_back("base"); }, &subscriber);
    dispatcher.AddSubscriber<Metric>([&](const Metric&) { calls.push_back("metric"); }, &subscriber);

    // Removal goes by type and owner together, so the Metric subscription of the same owner has to
    // survive.
    dispatcher.RemoveSubscriber<BaseRecord>(&subscriber);
    dispatcher.Publish(BaseRecord{});
    dispatcher.Publish(Metric{});

    EXPECT_EQ(calls, std::vector<std::string>{"metric"});
}

// Gives a distinct, empty record type for each N, which is a cheap way to get many type keys.
template <int N>
struct Numbered {};

// More record types than the type-key hashing remembers names for: each
// still reaches its own subscriber, and only that one, round after round.
TEST_F(TypedEventDispatcherTest, ManyRecordTypesEachReachTheirOwnSubscriber) {
    constexpr int Types = 80;
    std::vector<int> received(Types, 0);
    // The lambda is called at once to deduce N... as 0 to 79. The comma folds then expand to one
    // AddSubscriber and one Publish per type, run from left to right.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (dispatcher.AddSubscriber<Numbered<N>>([&](const Numbered<N>&) { ++received[N]; }, &subscriber), ...);
        // Later rounds look up types that were already seen while many others came in between, so
        // a lookup that goes wrong after the first pass shows up too.
        for (int round = 0; round < 3; ++round) (dispatcher.Publish(Numbered<N>{}), ...);
    }
    (std::make_integer_sequence<int, Types>{});

    // Comparing the whole vector catches both a lost delivery and one that went to the wrong type:
    // each of the 80 slots must hold exactly 3.
    EXPECT_EQ(received, std::vector<int>(Types, 3));
}

TEST(GlobalEventDispatcher, DeliversRecordFieldsToSubscribersOfTheRecordType) {
    int subscriber = 0;
    std::vector<bool> results;
    int fieldless = 0;
    GlobalEventDispatcher::AddSubscriber<Events::Match::Ended>(
        [&](const Events::Match::Ended& event) { results.push_back(event.LocalPlayerWon); }, &subscriber);
    GlobalEventDispatcher::AddSubscriber<Events::Configuration::ConfigurationLoadedEvent>(
        [&](const Events::Configuration::ConfigurationLoadedEvent&) { ++fieldless; }, &subscriber);

    GlobalEventDispatcher::Publish(Events::Match::Ended(true));
    GlobalEventDispatcher::Publish(Events::Match::Ended(false));
    GlobalEventDispatcher::Publish(Events::Configuration::ConfigurationLoadedEvent{});
    // A type without a subscriber in this test; it must not add to either result.
    GlobalEventDispatcher::Publish(Events::Match::Started{});

    // The global dispatcher keeps its subscriptions beyond this test, and the callbacks refer to
    // locals, so both must be removed before returning. The Publish after that proves the removal,
    // as a third result would break the comparison below.
    GlobalEventDispatcher::RemoveSubscriber<Events::Match::Ended>(&subscriber);
    GlobalEventDispatcher::RemoveSubscriber<Events::Configuration::ConfigurationLoadedEvent>(&subscriber);
    GlobalEventDispatcher::Publish(Events::Match::Ended(true));

    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(fieldless, 1);
}

}  // namespace
}  // namespace Orvex::Core
