/*
 * Checks how the keyed dispatchers hand a key and its arguments to their callbacks. The callbacks
 * write into locals captured by reference, and the tests read those right after Publish, so
 * delivery has to finish inside that call. The array tests keep addresses instead of contents,
 * which lets them tell a shared array from a copy.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"

namespace Orvex::Core {
namespace {

TEST(MultipleParametersEventDispatcher, PublishWithoutArgumentsSendsOneNullElementToEveryCallback) {
    MultipleParametersEventDispatcher<std::string> dispatcher;
    // Just the addresses of these ints matter: they give the two subscriptions distinct owners.
    int first = 0, second = 0;
    std::vector<const ObjectArray*> arrays;
    const auto record = [&](const std::string& key, const ObjectArray& args) {
        EXPECT_EQ(key, "currency_updater");
        // A failed ASSERT returns from this lambda, so args[0] is not read from an empty array.
        ASSERT_EQ(args.size(), 1u);
        EXPECT_FALSE(args[0].has_value());
        arrays.push_back(&args);
    };
    dispatcher.AddSubscriber("currency_updater", record, &first);
    dispatcher.AddSubscriber("currency_updater", record, &second);

    dispatcher.Publish("currency_updater");

    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0], arrays[1]);
    EXPECT_EQ(arrays[0], &ArrayWithNull());
}

TEST(MultipleParametersEventDispatcher, EveryCallbackReceivesThePublishedArray) {
    MultipleParametersEventDispatcher<std::string> dispatcher;
    int first = 0, second = 0;
    std::vector<const ObjectArray*> arrays;
    const auto record = [&](const std::string&, const ObjectArray& args) { arrays.push_back(&args); };
    dispatcher.AddSubscriber("analytics_event", record, &first);
    dispatcher.AddSubscriber("analytics_event", record, &second);

    const ObjectArray args{std::string("video_ad_funnel"), 3};
    dispatcher.Publish("analytics_event", args);
    // An empty array passed explicitly arrives as it is; the one-null array stands in just when
    // Publish gets no argument.
    const ObjectArray empty;
    dispatcher.Publish("analytics_event", empty);

    // Two publishes to two subscribers make four entries: 0 and 1 hold the first array, 2 and 3
    // the empty one.
    ASSERT_EQ(arrays.size(), 4u);
    EXPECT_EQ(arrays[0], &args);
    EXPECT_EQ(arrays[1], &args);
    EXPECT_EQ(arrays[2], &empty);
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "video_ad_funnel");
}

TEST(EventDispatcher, GlobalInstanceIsOneTextKeyedBus) {
    int subscriber = 0;
    int calls = 0;
    EventDispatcher<>::GlobalInstance().AddSubscriber(
        "currency_updater", [&](const std::string&, const ObjectArray&) { ++calls; }, &subscriber);

    EventDispatcher<>::GlobalInstance().Publish("currency_updater");
    EventDispatcher<>::GlobalInstance().Publish("other_key");
    // The instance outlives this test while the callback refers to its locals, so the subscription
    // must end here. The Publish that follows also shows that calls stays at 1.
    EventDispatcher<>::GlobalInstance().RemoveSubscriber(&subscriber);
    EventDispatcher<>::GlobalInstance().Publish("currency_updater");

    EXPECT_EQ(&EventDispatcher<>::GlobalInstance(), &EventDispatcher<>::GlobalInstance());
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, ThreeArgumentDispatcherPassesKeyAndArguments) {
    // The shape of the network layer's message listeners.
    EventDispatcher<std::string, std::string, std::string, std::uint64_t> dispatcher;
    int subscriber = 0;
    std::vector<std::string> seen;
    dispatcher.AddSubscriber(
        "message",
        [&](const std::string& key, std::string first, std::string second, std::uint64_t third) {
            seen.push_back(key + "/" + first + "/" + second + "/" + std::to_string(third));
        },
        &subscriber);

    // The number is the largest 64-bit unsigned value, so any narrowing on the way would change
    // the text.
    dispatcher.Publish("message", "a", "b", 18446744073709551615u);

    EXPECT_EQ(seen, std::vector<std::string>{"message/a/b/18446744073709551615"});
}

}  // namespace
}  // namespace Orvex::Core
