/*
 * Pins down the dispatcher's rules for call order, changes during a publish, subscriber identity
 * and threads, using string events with one int argument. Callbacks append lines to a shared list,
 * and the tests mostly compare that whole list, so a missing, extra or misplaced call fails. The
 * recurring rule is that a publish works with the subscribers it started with, while changes made
 * meanwhile show from the next publish on. A subscriber is known by an address and is either
 * catch-all or subscribed to single events, never both at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/events/BaseEventDispatcher.h"
#include "core/events/EventDispatcher.h"
#include "support/LogCapture.h"

namespace Orvex::Core {
namespace {

using Platform::LogLevel;

// A keyed dispatcher with one argument: the smallest front-end over the core.
using Dispatcher = EventDispatcher<std::string, int>;

constexpr const char* SubscribeRefused =
    "Unable to subscribe a subscriber for a specific event because it is subscribing all events!";
constexpr const char* UnsubscribeRefused =
    "Unable to unsubscribe a subscriber from a specific event because it is subscribing all events!";

// The three ints only lend their addresses as identities; the tests do not read their values.
class BaseEventDispatcherTest : public ::testing::Test {
protected:
    // Subscriber identities.
    int a = 0, b = 0, c = 0;
    Dispatcher dispatcher;
    std::vector<std::string> calls;
    // Collects log output, so that a refused change or a swallowed exception can be checked by its
    // level and text.
    CorvaTest::LogCapture log;

    // Makes a callback that writes one line per call: Record("b") called for "hit" with 1 adds
    // "b:hit:1". The name is copied into the callback, so a temporary may be passed.
    auto Record(std::string name) {
        return [this, name](const std::string& event, int value) {
            calls.push_back(name + ":" + event + ":" + std::to_string(value));
        };
    }
};

TEST_F(BaseEventDispatcherTest, CallsEventSubscribersThenCatchAllInSubscriptionOrder) {
    // Registered first but expected last: subscribers of the event run before catch-all ones,
    // whatever the order of registration between the two groups.
    dispatcher.AddSubscriber(Record("all"), &c);
    dispatcher.AddSubscriber("hit", Record("b"), &b);
    dispatcher.AddSubscriber("hit", Record("a"), &a);
    dispatcher.AddSubscriber("miss", Record("a"), &a);

    dispatcher.Publish("hit", 1);
    dispatcher.Publish("none", 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"b:hit:1", "a:hit:1", "all:hit:1", "all:none:2"}));
}

TEST_F(BaseEventDispatcherTest, PublishWithoutSubscribersCallsNothing) {
    dispatcher.AddSubscriber("hit", Record("a"), &a);
    // Leaves an event whose last subscriber has gone. Publishing it must do as little as
    // publishing "other", which never had one.
    dispatcher.RemoveSubscriber("hit", &a);
    dispatcher.Publish("hit", 1);
    dispatcher.Publish("other", 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BaseEventDispatcherTest, SubscriberAddedDuringPublishIsFirstCalledByTheNextPublish) {
    dispatcher.AddSubscriber(
        "hit",
        [&](const std::string&, int value) {
            calls.push_back("a:" + std::to_string(value));
            dispatcher.AddSubscriber("hit", Record("b"), &b);
            dispatcher.AddSubscriber(Record("all"), &c);
        },
        &a);

    dispatcher.Publish("hit", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));

    calls.clear();
    // The callback adds both subscribers a second time here. That makes no duplicates in this
    // publish, which already started with one of each.
    dispatcher.Publish("hit", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:hit:2", "all:hit:2"}));
}

TEST_F(BaseEventDispatcherTest, SubscriberRemovedDuringPublishStillReceivesThatEvent) {
    dispatcher.AddSubscriber(
        "hit",
        [&](const std::string&, int) {
            calls.push_back("a");
            dispatcher.RemoveSubscriber(&b);
        },
        &a);
    dispatcher.AddSubscriber("hit", Record("b"), &b);

    dispatcher.Publish("hit", 1);
    dispatcher.Publish("hit", 2);

    // In the first publish, b is called although a has just removed it; in the second, only a is
    // left.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b:hit:1", "a"}));
}

// Each change, made by the event's first subscriber during a publish, leaves
// that publish calling the subscribers it started with and reaches the next.
TEST_F(BaseEventDispatcherTest, ChangeDuringAPublishReachesOnlyTheNextPublish) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> next;
    };
    const std::vector<Case> cases = {
        {"replace the second callback",
         [this] { dispatcher.AddSubscriber("hit", Record("b2"), &b); },
         {"a", "b2:hit:2"}},
        {"add a catch-all subscriber",
         [this] { dispatcher.AddSubscriber(Record("all"), &c); },
         {"a", "b:hit:2", "all:hit:2"}},
        {"make the second subscriber catch-all",
         [this] { dispatcher.AddSubscriber(Record("all-b"), &b); },
         {"a", "all-b:hit:2"}},
        {"remove the second subscriber's event", [this] { dispatcher.RemoveSubscriber("hit", &b); }, {"a"}},
        {"remove everyone", [this] { dispatcher.RemoveAllSubscribers(); }, {}},
    };
    // The cases share one dispatcher and one list, so each starts by clearing what the previous
    // one left.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dispatcher.RemoveAllSubscribers();
        calls.clear();
        bool changed = false;
        dispatcher.AddSubscriber(
            "hit",
            [&](const std::string&, int) {
                calls.push_back("a");
                // The change is made only once. Repeating it in the second publish would mix its
                // effect with the one being measured.
                if (changed) return;
                changed = true;
                test.change();
            },
            &a);
        dispatcher.AddSubscriber("hit", Record("b"), &b);

        dispatcher.Publish("hit", 1);
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b:hit:1"}));
        calls.clear();
        dispatcher.Publish("hit", 2);
        // For "remove everyone" the expected list is empty, because the subscriber that made the
        // change is gone as well.
        EXPECT_EQ(calls, test.next);
    }
}

TEST_F(BaseEventDispatcherTest, CallbackRemovedDuringItsOwnCallLivesUntilItReturns) {
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    bool aliveAfterRemoval = false;
    // The callback captures a copy of the pointer. After the reset below it is the sole owner, so
    // the int lives exactly as long as the callback.
    dispatcher.AddSubscriber(
        "hit",
        [&, owned](const std::string&, int) {
            dispatcher.RemoveSubscriber(&a);
            // Reads the capture after the removal. If the removal destroyed the callback while it
            // was running, this would touch freed memory.
            aliveAfterRemoval = !watch.expired() && *owned == 7;
        },
        &a);
    owned.reset();

    dispatcher.Publish("hit", 1);

    EXPECT_TRUE(aliveAfterRemoval);
    // Once the publish has returned, nothing may keep the removed callback alive.
    EXPECT_TRUE(watch.expired());
}

// A publish inside a callback, after that callback changed the subscribers,
// calls the new subscribers; the outer publish goes on with its own.
TEST_F(BaseEventDispatcherTest, NestedPublishAfterAChangeCallsTheChangedSubscribers) {
    dispatcher.AddSubscriber(
        "hit",
        [&](const std::string&, int value) {
            calls.push_back("a:" + std::to_string(value));
            // Only the outer publish makes the change. Without this check, the nested publish with
            // 2 would publish again without end.
            if (value != 1) return;
            dispatcher.AddSubscriber("hit", Record("c"), &c);
            dispatcher.RemoveSubscriber(&b);
            dispatcher.Publish("hit", 2);
        },
        &a);
    dispatcher.AddSubscriber("hit", Record("b"), &b);

    dispatcher.Publish("hit", 1);

    // The nested publish calls a and c, since b has been removed by then. The outer one then goes
    // on with its own subscribers, so b still gets 1 and c does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "c:hit:2", "b:hit:1"}));
}

TEST_F(BaseEventDispatcherTest, ThrowingSubscriberIsLoggedAndTheOthersStillRun) {
    dispatcher.AddSubscriber("hit", Record("a"), &a);
    dispatcher.AddSubscriber(
        "hit", [](const std::string&, int) { throw std::runtime_error("subscriber failed"); }, &b);
    dispatcher.AddSubscriber(Record("all"), &c);

    // The exception stays inside the dispatcher: its text is logged at the Exception level, and
    // both the event's other subscriber and the catch-all one still get the call.
    EXPECT_NO_THROW(dispatcher.Publish("hit", 1));

    EXPECT_EQ(calls, (std::vector<std::string>{"a:hit:1", "all:hit:1"}));
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{"subscriber failed"});
}

TEST_F(BaseEventDispatcherTest, SecondEventSubscriptionReplacesTheCallbackInPlace) {
    dispatcher.AddSubscriber("hit", Record("a1"), &a);
    dispatcher.AddSubscriber("hit", Record("b"), &b);
    dispatcher.AddSubscriber("hit", Record("a2"), &a);

    dispatcher.Publish("hit", 1);

    // The replacement keeps the place of the callback it replaces, so a2 still runs before b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2:hit:1", "b:hit:1"}));
}

TEST_F(BaseEventDispatcherTest, SecondCatchAllSubscriptionKeepsTheFirstCallback) {
    dispatcher.AddSubscriber(Record("first"), &a);
    // The reverse of the rule for single events: a second catch-all subscription by the same
    // subscriber is ignored, not used as a replacement.
    dispatcher.AddSubscriber(Record("second"), &a);

    dispatcher.Publish("hit", 1);

    EXPECT_EQ(calls, (std::vector<std::string>{"first:hit:1"}));
}

TEST_F(BaseEventDispatcherTest, CatchAllSubscriberRefusesSingleEventChanges) {
    dispatcher.AddSubscriber(Record("all"), &a);

    dispatcher.AddSubscriber("hit", Record("specific"), &a);
    dispatcher.RemoveSubscriber("hit", &a);
    dispatcher.Publish("hit", 1);

    EXPECT_EQ(calls, (std::vector<std::string>{"all:hit:1"}));
    // The refused subscription is logged as information and the refused removal as a warning.
    // Neither changes the catch-all subscription, which still receives the event once.
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{SubscribeRefused});
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{UnsubscribeRefused});
}

TEST_F(BaseEventDispatcherTest, BecomingCatchAllDropsSingleEventSubscriptions) {
    dispatcher.AddSubscriber("hit", Record("specific"), &a);
    dispatcher.AddSubscriber("miss", Record("specific"), &a);
    dispatcher.AddSubscriber(Record("all"), &a);

    dispatcher.Publish("hit", 1);
    dispatcher.RemoveSubscriber(&a);
    // After the removal nothing is called, so the earlier subscription to "miss" was dropped for
    // good and not merely hidden by the catch-all one.
    dispatcher.Publish("miss", 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"all:hit:1"}));
}

TEST_F(BaseEventDispatcherTest, RemovingASubscriberDropsAllOfItsEventsOnly) {
    dispatcher.AddSubscriber("hit", Record("a"), &a);
    dispatcher.AddSubscriber("miss", Record("a"), &a);
    dispatcher.AddSubscriber("miss", Record("b"), &b);

    dispatcher.RemoveSubscriber(&a);
    dispatcher.RemoveSubscriber(&c);  // not registered: no effect
    dispatcher.Publish("hit", 1);
    dispatcher.Publish("miss", 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"b:miss:2"}));
}

TEST_F(BaseEventDispatcherTest, SubscriptionWithoutSubscriberIsRemovedOnlyByRemoveAll) {
    dispatcher.AddSubscriber("hit", Record("anonymous"));
    // A null subscriber matches nothing in either form of removal; otherwise one caller could drop
    // every anonymous subscription.
    dispatcher.RemoveSubscriber(nullptr);
    dispatcher.RemoveSubscriber("hit", nullptr);
    dispatcher.Publish("hit", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"anonymous:hit:1"}));

    dispatcher.RemoveAllSubscribers();
    dispatcher.Publish("hit", 2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BaseEventDispatcherTest, CallbackMayPublishAgainOnTheSameDispatcher) {
    dispatcher.AddSubscriber(
        "outer",
        [&](const std::string&, int value) {
            calls.push_back("outer:" + std::to_string(value));
            // Ends the recursion at 3, so there are three nested publishes with the values 1, 2
            // and 3.
            if (value < 3) dispatcher.Publish("outer", value + 1);
        },
        &a);
    dispatcher.AddSubscriber(Record("all"), &b);

    dispatcher.Publish("outer", 1);

    // Each nested publish finishes before the outer one reaches its catch-all subscriber, so those
    // lines appear from the innermost value, 3, back to 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:1", "outer:2", "outer:3", "all:outer:3", "all:outer:2",
                                               "all:outer:1"}));
}

TEST_F(BaseEventDispatcherTest, SubscriptionTokenRemovesItsSubscriptionAndMayOutliveTheDispatcher) {
    {
        // The token removes the subscription when it goes out of scope, so the publish after this
        // block reaches nobody.
        Platform::Subscription token = dispatcher.Subscribe("hit", Record("token"));
        dispatcher.Publish("hit", 1);
    }
    dispatcher.Publish("hit", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"token:hit:1"}));

    Platform::Subscription outliving;
    {
        Dispatcher shortLived;
        outliving = shortLived.Subscribe("hit", Record("gone"));
    }
    // The dispatcher is already destroyed here. The test has no assertion for this step; it passes
    // if the reset does not touch the dead object.
    outliving.Reset();
}

TEST(BaseEventDispatcherThreads, ConcurrentPublishesAndChangesEachCallASnapshot) {
    Dispatcher dispatcher;
    std::atomic<int> received{0};
    int keeper = 0;
    // This subscriber is never removed, so every publish has to reach it exactly once, whatever
    // the other thread changes.
    dispatcher.AddSubscriber(
        "tick", [&](const std::string&, int) { received.fetch_add(1); }, &keeper);

    constexpr int Publishers = 4;
    constexpr int PublishesEach = 2000;
    std::atomic<bool> done{false};
    std::thread churn([&] {
        // The vector is never resized, so the addresses used as identities stay valid and
        // distinct.
        std::vector<int> owners(16);
        while (!done.load()) {
            for (auto& owner : owners)
                dispatcher.AddSubscriber(
                    "tick", [](const std::string&, int) {}, &owner);
            for (auto& owner : owners) dispatcher.RemoveSubscriber(&owner);
        }
    });
    std::vector<std::thread> publishers;
    for (int i = 0; i < Publishers; ++i) {
        publishers.emplace_back([&] {
            for (int n = 0; n < PublishesEach; ++n) dispatcher.Publish("tick", n);
        });
    }
    for (auto& publisher : publishers) publisher.join();
    // Set only after the publishers have finished, so the subscriber list can keep changing during
    // all of their work. The join that follows comes before the captured locals go away.
    done.store(true);
    churn.join();

    // 4 threads with 2000 publishes each make 8000 calls; a lost or doubled call would change the
    // sum.
    EXPECT_EQ(received.load(), Publishers * PublishesEach);
}

}  // namespace
}  // namespace Orvex::Core
