/*
 * Tests awaiting a message as a task instead of through a callback. Registering a listener yields
 * an awaitable that holds the task and the listener's handle; the task ends with a message, with
 * nothing, or with an exception carrying the cancellation reason. The tests drive this from the
 * fixture's server end and by running frames, because main-thread callbacks wait for the next
 * frame. OutcomeOf turns a finished task into a value that can be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "CommTestSupport.h"
#include "net/comm/MessageListenerAsync.h"

namespace {

using namespace CommTest;
using Orvex::Net::ForcedCancelReason;
using Orvex::Net::MessageListenerAsync;
using Orvex::Net::MessageListenerAsyncHandle;
using Orvex::Net::MessageListeningCancelledException;
using Orvex::Net::ReasonForUnregister;
using Orvex::Net::SendOperationWithResponseAsync;
using Orvex::Net::TimeSpan;

using MessageListenerAsyncTest = CommFixture;

// How an awaited listener ended: its message, or the cancellation reason.
struct Outcome {
    // Both fields are empty when the task completed without a message of its own type.
    std::optional<int> value;
    std::optional<ForcedCancelReason> cancelled;
};

template <class T>
std::optional<Outcome> OutcomeOf(const Platform::Task<std::shared_ptr<const T>>& task) {
    // An unfinished task gives nullopt instead of a wait, so callers must first run the frames
    // that complete it. Exceptions other than the cancellation pass through and fail the test.
    if (!task.IsCompleted()) return std::nullopt;
    try {
        auto message = task.GetResult();
        return Outcome{message ? std::optional<int>(message->value) : std::nullopt, std::nullopt};
    } catch (const MessageListeningCancelledException& error) {
        return Outcome{std::nullopt, error.Reason()};
    }
}

TEST_F(MessageListenerAsyncTest, TheAwaitableCompletesWithItsMessageOrFailsWithTheMappedReason) {
    struct Case {
        const char* name;
        std::function<void(CommFixture&, Orvex::Net::MessagesListenerHandle&)> end;
        std::optional<int> value;
        std::optional<ForcedCancelReason> cancelled;
    };
    const Case cases[] = {
        {"message", [](CommFixture& f, auto&) { f.ServerSends(Make<A>(5)); }, 5, std::nullopt},
        {"Unregister", [](CommFixture&, auto& handle) { handle.Unregister(); }, std::nullopt,
         ForcedCancelReason::UserCancelation},
        {"time-out", [](CommFixture& f, auto&) { f.Seconds(3); }, std::nullopt,
         ForcedCancelReason::TimeoutExpired},
        {"Close", [](CommFixture& f, auto&) { f.comm->Close(); }, std::nullopt,
         ForcedCancelReason::NetworkCommClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh connection, since the previous one may have been closed and its
        // assigner and channels used.
        Connect();
        int earlierCallbackCalls = 0;
        auto listener = comm->CreateMessageListener<A>([&](const A&) { ++earlierCallbackCalls; });
        // The time-out case runs 3 seconds, that is 150 frames of 20 ms, which is past this limit;
        // the other cases end the listener well before it.
        listener.WithTimeout(TimeSpan(2), [] {});
        MessageListenerAsync<A> async(std::move(listener));
        auto awaited = async.RegisterAsync();
        // A listener can be registered through its async wrapper once; the second call throws and
        // leaves the first awaitable working, as the rest of the case shows.
        EXPECT_THROW((void)async.RegisterAsync(), Platform::InvalidOperationException);
        auto task = awaited.GetTask();

        c.end(*this, *awaited.MessageListenerHandle());
        // A received message has only queued its main-thread callback by now; this frame runs it
        // and so completes the task.
        Frames(1);
        auto outcome = OutcomeOf<A>(task);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->value, c.value);
        EXPECT_EQ(outcome->cancelled, c.cancelled);
        EXPECT_EQ(earlierCallbackCalls, 0) << "the promise's callback replaced it";
        EXPECT_FALSE(awaited.MessageListenerHandle()->IsRegistered());
    }
}

TEST_F(MessageListenerAsyncTest, SendAndRegisterAsyncTakesOnlyTheReplyWithTheSendsId) {
    assigner->SetNextMessageId(21);
    SendOperationWithResponseAsync<Reply> request(comm->CreateSendOperation(Make<Request>(1)));
    // With the callback off the main thread no frame has to run, which is why the result is
    // awaited below. This is set before the send, as the listener is registered together with it.
    request.Listener().OnBackgroundThread();
    auto awaited = request.SendAndRegisterAsync();
    EXPECT_THROW((void)request.SendAndRegisterAsync(), Platform::InvalidOperationException);
    // The request takes the assigner's next id, 21, and the listener waits for a reply with that
    // same id.
    EXPECT_EQ(awaited.MessageListenerHandle()->MessageReplyId(), 21u);
    ASSERT_TRUE(server->WaitUntilReceived(1));
    EXPECT_EQ(client->Sent().front().Get<Request>()->id, 21u);

    ServerSends(Make<Reply>(1, 20));
    // ServerSends returns after the client has dispatched the message, so reply 20 has already
    // been passed over when this is checked.
    EXPECT_FALSE(awaited.GetTask().IsCompleted());
    ServerSends(Make<Reply>(2, 21));
    auto result = Await(awaited.GetTask());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)->value, 2);
}

// The B message ends the whole listener, so the task for A completes with a null pointer: neither
// a value nor a cancellation.
TEST_F(MessageListenerAsyncTest, AnotherTypesMessageRunsItsCallbackAndEndsThePromiseWithNothing) {
    int bCalls = 0;
    auto listener = comm->CreateMessageListener<A>([](const A&) {});
    listener.Or<B>([&](const B&) { ++bCalls; });
    auto awaited = MessageListenerAsyncHandle<A>::RegisterAsync(listener);
    ServerSends(Make<B>(1));
    Frames(1);
    EXPECT_EQ(bCalls, 1);
    auto outcome = OutcomeOf<A>(awaited.GetTask());
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->value.has_value());
    EXPECT_FALSE(outcome->cancelled.has_value());
}

TEST_F(MessageListenerAsyncTest, RegisterAsyncOnAConnectionThatIsGoneFails) {
    auto listener = comm->CreateMessageListener<A>([](const A&) {});
    // Drops the fixture's reference while the listener still exists, so registering finds no
    // connection to register with.
    comm.reset();
    EXPECT_THROW((void)MessageListenerAsyncHandle<A>::RegisterAsync(listener),
                 Platform::InvalidOperationException);
}

TEST(ForcedCancelReasonMapping, MapsEveryUnregistrationReason) {
    // Ending by a received message is no cancellation, so it maps to no reason at all.
    EXPECT_EQ(Orvex::Net::ToForcedCancelReason(ReasonForUnregister::ReceivedMessage), std::nullopt);
    EXPECT_EQ(Orvex::Net::ToForcedCancelReason(ReasonForUnregister::UserCancelation),
              ForcedCancelReason::UserCancelation);
    EXPECT_EQ(Orvex::Net::ToForcedCancelReason(ReasonForUnregister::Timeout),
              ForcedCancelReason::TimeoutExpired);
    EXPECT_EQ(Orvex::Net::ToForcedCancelReason(ReasonForUnregister::CommClosing),
              ForcedCancelReason::NetworkCommClosed);
    // The cast makes a value that the mapping does not know; it must throw rather than pass as one
    // of the known reasons.
    try {
        (void)Orvex::Net::ToForcedCancelReason(static_cast<ReasonForUnregister>(9));
        FAIL() << "expected an out-of-range error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "Specified argument was out of the range of valid values. (Parameter 'reasonForUnregister')");
    }
}

}  // namespace
