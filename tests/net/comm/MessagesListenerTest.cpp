/*
 * Checks the listener builder and the handle that Register returns: which messages reach the
 * callbacks, when the time-out fires and which calls are refused. A test builds a listener,
 * registers it, lets the server end send and moves time on with Seconds or Frames. The callbacks
 * push into mailboxes, whose contents or push counts are compared afterwards. The parameterised
 * suite runs the same steps for a one-shot and a repeating listener. The remaining tests cover
 * duplicate types, reuse of a builder, replies with a foreign id and a connection that has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CommTestSupport.h"
#include "net/comm/MessagesListener.h"

namespace {

using namespace CommTest;
using CorvaTest::Mailbox;
using Orvex::Net::MessagesListener;
using Orvex::Net::ReasonForUnregister;
using Orvex::Net::TimeSpan;

using MessagesListenerTest = CommFixture;

struct OneShotCase {
    const char* name;
    bool once;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const OneShotCase& c, std::ostream* out) { *out << c.name; }

class AOrBListenerTest : public CommFixture, public ::testing::WithParamInterface<OneShotCase> {
protected:
    // A listener for A, then Or B, with a 5 s time-out.
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> Listen() {
        auto listener =
            comm->CreateMessageListener<A>([this](const A& m) { got.Push("A" + std::to_string(m.value)); });
        // The results of Or and WithTimeout are dropped, so both must change this listener in
        // place for Register to see them.
        listener.Or<B>([this](const B& m) { got.Push("B" + std::to_string(m.value)); })
            .WithTimeout(TimeSpan(5), [this] { timeouts.Push(1); });
        if (GetParam().once) listener.Once();
        auto handle = listener.Register();
        handle->SetOnUnregister([this](ReasonForUnregister reason) { reasons.Push(reason); });
        return handle;
    }

    // Members rather than locals of Listen, because the callbacks capture this and run after
    // Listen has returned.
    Mailbox<std::string> got;
    Mailbox<int> timeouts;
    Mailbox<ReasonForUnregister> reasons;
};

TEST_P(AOrBListenerTest, ABArrivingAfterTwoSecondsIsDeliveredAndNothingHappensAtFive) {
    auto handle = Listen();
    Seconds(2);
    ServerSends(Make<B>(1));
    ServerSends(Make<A>(2));
    ServerSends(Make<B>(3));
    // 2 s + 4 s = 6 s, past the 5 s limit. In repeating mode the listener is still registered
    // then, so an early message must also have disarmed its time-out.
    Seconds(4);

    if (GetParam().once) {
        EXPECT_EQ(got.Pending(), std::vector<std::string>{"B1"}) << "the first kept message wins";
        EXPECT_EQ(handle->NumberOfMessagesReceived(), 1);
        EXPECT_FALSE(handle->IsRegistered());
        EXPECT_EQ(reasons.Pending(), std::vector<ReasonForUnregister>{ReasonForUnregister::ReceivedMessage});
    } else {
        EXPECT_EQ(got.Pending(), (std::vector<std::string>{"B1", "A2", "B3"}));
        EXPECT_EQ(handle->NumberOfMessagesReceived(), 3);
        EXPECT_TRUE(handle->IsRegistered());
        EXPECT_EQ(reasons.PushedCount(), 0u);
    }
    EXPECT_EQ(timeouts.PushedCount(), 0u);
    EXPECT_FALSE(handle->WasTimeoutTriggered());
}

TEST_P(AOrBListenerTest, WithoutAMessageItTimesOutAtFiveSeconds) {
    auto handle = Listen();
    // The limit is bracketed: at 4.9 s the listener is still there, at 5.1 s it has gone.
    Seconds(4.9);
    EXPECT_TRUE(handle->IsRegistered());
    Seconds(0.2);
    EXPECT_FALSE(handle->IsRegistered());
    EXPECT_TRUE(handle->WasTimeoutTriggered());
    EXPECT_EQ(timeouts.PushedCount(), 1u);
    EXPECT_EQ(reasons.Pending(), std::vector<ReasonForUnregister>{ReasonForUnregister::Timeout});

    ServerSends(Make<A>(1));
    Frames(1);
    EXPECT_EQ(got.PushedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OnceOrNot, AOrBListenerTest,
                         ::testing::Values(OneShotCase{"Once", true}, OneShotCase{"Repeating", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesListenerTest, OrWithATypeAlreadyPresentFailsAndLeavesTheListenerUnchanged) {
    Mailbox<std::string> got;
    auto listener = comm->CreateMessageListener<A>([&](const A&) { got.Push("first A"); });
    listener.Or<B>([&](const B&) { got.Push("B"); });
    try {
        listener.Or<A>([&](const A&) { got.Push("second A"); });
        // FAIL returns from the test, so a missing exception can't slip through to the checks
        // below.
        FAIL() << "expected the duplicate-key error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "An item with the same key has already been added. Key: CommTest::Message<1>");
    }
    // The untyped overload must apply the same duplicate check, here against a B that the typed Or
    // added.
    EXPECT_THROW(listener.Or(typeid(B), [](const Orvex::Net::Object&) {}), Platform::ArgumentException);

    auto handle = listener.Register();
    // Types are listed in the order they were added, and the two refused calls left no third
    // entry.
    EXPECT_EQ(handle->MessagesType(), (std::vector<std::type_index>{typeid(A), typeid(B)}));
    ServerSends(Make<A>(1));
    Frames(1);
    EXPECT_EQ(got.Pending(), std::vector<std::string>{"first A"});
}

TEST_F(MessagesListenerTest, RegistersOnceAndBuilderCallsAfterwardsAreMisuse) {
    auto listener = comm->CreateMessageListener<A>([](const A&) {});
    ASSERT_NE(listener.Register(), nullptr);
    // Registering uses the builder up: its configuration is gone, which is why the calls below
    // throw.
    EXPECT_EQ(listener.GetConfiguration(), nullptr);
    EXPECT_THROW(listener.Register(), Platform::InvalidOperationException);
    EXPECT_THROW(listener.Once(), Platform::InvalidOperationException);
}

TEST_F(MessagesListenerTest, RegisterAfterTheConnectionWasDestroyedReturnsNothingAndInstallsNoTimeOut) {
    auto listener = comm->CreateMessageListener<A>([](const A&) {});
    listener.WithTimeout(TimeSpan(5), [] {});
    auto handleOfLiveComm = comm->CreateMessageListener<B>([](const B&) {}).Register();
    // Neither the listener nor the handle may keep the comm alive, or Register below would still
    // return a handle.
    comm.reset();
    // Counted after the reset, so a difference can only come from Register.
    const std::size_t timers = GetEngine().PendingTimerCount();

    EXPECT_EQ(listener.Register(), nullptr);
    EXPECT_EQ(GetEngine().PendingTimerCount(), timers);
    handleOfLiveComm->Unregister();  // its connection is gone: nothing happens
    EXPECT_TRUE(handleOfLiveComm->IsRegistered());
}

TEST_F(MessagesListenerTest, SendWithResponseWhoseReplyCarriesAnotherIdTimesOut) {
    Mailbox<int> replies;
    Mailbox<int> timeouts;
    auto handle = comm->CreateSendOperation(Make<Request>(1))
                      .WithResponse<Reply>([&](const Reply&) { replies.Push(1); })
                      .Or<C>([&](const C&) { replies.Push(2); })
                      .WithTimeout(TimeSpan(3), [&] { timeouts.Push(1); })
                      .SendAndRegister();
    ASSERT_EQ(handle->MessageReplyId(), 1u);
    // The second argument is the id. The request went out with id 1, so ids 2 and 5 don't match
    // although both types do.
    ServerSends(Make<Reply>(1, 2));
    ServerSends(Make<C>(1, 5));
    Seconds(3.1);
    EXPECT_EQ(replies.PushedCount(), 0u);
    EXPECT_EQ(timeouts.PushedCount(), 1u);
    EXPECT_TRUE(handle->WasTimeoutTriggered());
}

TEST_F(MessagesListenerTest, OperationsOfAConnectionThatIsGoneCannotSend) {
    auto operation = comm->CreateSendOperation(Make<Request>(1));
    auto withResponse = operation.WithResponse<Reply>([](const Reply&) {});
    // Both operations were built while the comm was alive; the connection is needed again at the
    // moment of sending.
    comm.reset();
    EXPECT_THROW((void)operation.Send(), Platform::InvalidOperationException);
    EXPECT_THROW((void)withResponse.SendAndRegister(), Platform::InvalidOperationException);
}

}  // namespace
