/*
 * Checks the static event bus through its two phases: first it queues event names, then, once
 * PublishQueuedEvents has drained the queue, events go straight to subscribers. Subscribers are
 * callbacks filed under an event name and an owner address. The bus is shared by the whole
 * process, so BusTest resets it around each test, and a test therefore starts in the queuing phase
 * with no subscribers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "promo/engine/PromoEventDispatcher.h"

namespace {

using Orvex::PromoSystem::PromoEventDispatcher;

class PromoEventDispatcherTest : public PromoTest::BusTest {
protected:
    // What the promotion manager's publish does: queue while queuing, else publish.
    static void ManagerPublish(const std::string& eventName) {
        // AddEventToQueue returns false once queuing has ended, and the event is then delivered at
        // once. Publishing without this check would bypass the queue.
        if (!PromoEventDispatcher::AddEventToQueue(eventName))
            PromoEventDispatcher::PublishPromoEvent(eventName);
    }
    void Listen(const std::string& eventName, const void* owner) {
        PromoEventDispatcher::Instance().AddSubscriber(
            eventName, [this](const std::string& name, const std::any&) { received.push_back(name); }, owner);
    }

    std::vector<std::string> received;
    // Only the addresses matter: they are the identities under which callbacks are added and
    // removed.
    int ownerA = 0, ownerB = 0;
};

TEST_F(PromoEventDispatcherTest, QueuedEventsReachLaterSubscribersInArrivalOrder) {
    ASSERT_TRUE(PromoEventDispatcher::IsQueuing());
    ManagerPublish("ON_SESSION_EVENT");
    ManagerPublish("ON_MENU_EVENT");
    Listen("ON_SESSION_EVENT", &ownerA);
    Listen("ON_MENU_EVENT", &ownerA);
    EXPECT_TRUE(received.empty());

    PromoEventDispatcher::PublishQueuedEvents();
    EXPECT_EQ(received, (std::vector<std::string>{"ON_SESSION_EVENT", "ON_MENU_EVENT"}));
    EXPECT_FALSE(PromoEventDispatcher::IsQueuing());

    // Queuing has ended, so this event is delivered directly and becomes the third entry.
    ManagerPublish("ON_MENU_EVENT");
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(PromoEventDispatcherTest, AnEventQueuedWhileTheQueueDrainsIsDeliveredToo) {
    ManagerPublish("First");
    // This handler records nothing, so the one entry expected below can only come from "Second",
    // raised while "First" is being drained.
    PromoEventDispatcher::Instance().AddSubscriber(
        "First", [](const std::string&, const std::any&) { ManagerPublish("Second"); }, &ownerA);
    Listen("Second", &ownerB);
    PromoEventDispatcher::PublishQueuedEvents();
    EXPECT_EQ(received, std::vector<std::string>{"Second"});
}

TEST_F(PromoEventDispatcherTest, CleanUpDropsSubscribersAndQueuesAgain) {
    // Ends the queuing phase first, so that the return to queuing after CleanUp is a visible
    // change.
    PromoEventDispatcher::PublishQueuedEvents();
    Listen("E", &ownerA);
    PromoEventDispatcher::CleanUp();
    EXPECT_TRUE(PromoEventDispatcher::IsQueuing());
    ManagerPublish("E");
    // A direct publish skips the queue and finds no subscriber. It is not kept for later, so the
    // drain below delivers "E" once, for the queued event alone.
    PromoEventDispatcher::PublishPromoEvent("E");
    EXPECT_TRUE(received.empty());

    Listen("E", &ownerA);
    PromoEventDispatcher::PublishQueuedEvents();
    EXPECT_EQ(received, std::vector<std::string>{"E"});
}

TEST_F(PromoEventDispatcherTest, EveryPublicationRefreshesTheEnabledSwitchesFirst) {
    std::vector<std::string> order;
    PromoEventDispatcher::SetEnabledSwitchRefresh([&] { order.push_back("refresh"); });
    PromoEventDispatcher::Instance().AddSubscriber(
        "E", [&](const std::string& name, const std::any&) { order.push_back(name); }, &ownerA);
    // "Nobody" has no subscriber, yet its publication still runs the refresh, which gives the
    // second "refresh" in the expected order.
    PromoEventDispatcher::PublishPromoEvents({"E", "Nobody"});
    EXPECT_EQ(order, (std::vector<std::string>{"refresh", "E", "refresh"}));
}

TEST_F(PromoEventDispatcherTest, SubscribersMayChangeSubscriptionsDuringADelivery) {
    // A removes B and subscribes C to the same event; B was in the delivery's
    // list and is still called, C joins from the next publication on.
    PromoEventDispatcher::Instance().AddSubscriber(
        "E",
        [this](const std::string&, const std::any&) {
            received.push_back("A");
            PromoEventDispatcher::Instance().RemoveSubscriber("E", &ownerB);
            PromoEventDispatcher::Instance().AddSubscriber(
                "E", [this](const std::string&, const std::any&) { received.push_back("C"); }, &received);
        },
        &ownerA);
    PromoEventDispatcher::Instance().AddSubscriber(
        "E", [this](const std::string&, const std::any&) { received.push_back("B"); }, &ownerB);
    PromoEventDispatcher::PublishPromoEvent("E");
    // By now B is gone, so A's removal of it finds nothing, and the C added during the first
    // delivery is called. The C that A adds this time is again too late for the running delivery,
    // so C appears once.
    PromoEventDispatcher::PublishPromoEvent("E");
    EXPECT_EQ(received, (std::vector<std::string>{"A", "B", "A", "C"}));
}

TEST_F(PromoEventDispatcherTest, AFailingSubscriberIsLoggedAndTheOthersStillRun) {
    // Subscribed ahead of ownerB, so an exception that escaped the delivery loop would keep the
    // second callback from running.
    PromoEventDispatcher::Instance().AddSubscriber(
        "E", [](const std::string&, const std::any&) { throw std::runtime_error("subscriber broke"); },
        &ownerA);
    Listen("E", &ownerB);
    PromoEventDispatcher::PublishPromoEvent("E");
    EXPECT_EQ(received, std::vector<std::string>{"E"});
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "subscriber broke"));
}

TEST_F(PromoEventDispatcherTest, AnEventThatRepublishesItselfStopsAtTheNestingCap) {
    int deliveries = 0;
    PromoEventDispatcher::Instance().AddSubscriber(
        "Loop",
        [&](const std::string&, const std::any&) {
            ++deliveries;
            PromoEventDispatcher::PublishPromoEvent("Loop");
        },
        &ownerA);
    // With a cap of 32, the callback runs 32 times, and the publish made inside the 32nd call is
    // dropped with an error. The number is also spelled out in the expected message, so a new cap
    // means changing that text too.
    PromoEventDispatcher::PublishPromoEvent("Loop");
    EXPECT_EQ(deliveries, PromoEventDispatcher::MaxPublishDepth);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "PromoEventDispatcher: event Loop dropped: publications nested deeper than 32"));
    // The depth unwinds: a later publication is delivered again.
    PromoEventDispatcher::PublishPromoEvent("Loop");
    EXPECT_EQ(deliveries, 2 * PromoEventDispatcher::MaxPublishDepth);
}

}  // namespace
