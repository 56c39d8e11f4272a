#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/util/EventSource.h"

namespace Platform {
namespace {

// A raise calls the handlers present when it began: one subscribed during it
// is first called by the next raise, one unsubscribed during it is still
// called by it and by no later one.
TEST(EventSource, ChangesDuringARaiseReachOnlyLaterRaises) {
    EventSource<int> source;
    std::vector<std::string> calls;
    Subscription second;
    Subscription late;
    Subscription first = source.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        if (value != 1) return;
        second.Reset();
        late = source.Subscribe([&](int v) { calls.push_back("late " + std::to_string(v)); });
    });
    second = source.Subscribe([&](int value) { calls.push_back("second " + std::to_string(value)); });

    source.Raise(1);
    source.Raise(2);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
    EXPECT_EQ(source.HandlerCount(), 2u);
}

// A handler that fails stops the raise there, as a plain call would; the
// handlers stay subscribed.
TEST(EventSource, AFailingHandlerStopsTheRaise) {
    EventSource<> source;
    int after = 0;
    Subscription failing = source.Subscribe([] { throw std::runtime_error("failed"); });
    Subscription later = source.Subscribe([&] { ++after; });

    EXPECT_THROW(source.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(source.HandlerCount(), 2u);
}

// A handler owning the subscription of another: unsubscribing the first
// destroys it, and its destruction unsubscribes the other from the same
// source, after the first's removal has let go of the source's lock.
TEST(EventSource, AHandlersDestructionMayUnsubscribeFromTheSameSource) {
    EventSource<> source;
    int calls = 0;
    auto other = std::make_shared<Subscription>(source.Subscribe([&] { ++calls; }));
    Subscription owner = source.Subscribe([&, held = std::move(other)] { ++calls; });
    source.Raise();
    EXPECT_EQ(calls, 2);

    owner.Reset();
    source.Raise();

    EXPECT_EQ(calls, 2);
    EXPECT_EQ(source.HandlerCount(), 0u);
}

TEST(EventSource, ClearDropsEveryHandlerAndSubscriptionsOutliveTheSource) {
    std::optional<EventSource<>> source(std::in_place);
    int calls = 0;
    Subscription kept = source->Subscribe([&] { ++calls; });
    source->Clear();
    source->Raise();
    EXPECT_EQ(calls, 0);

    Subscription outliving = source->Subscribe([&] { ++calls; });
    source->Raise();
    source.reset();
    outliving.Reset();
    kept.Reset();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Platform
