/*
 * Tests NetworkComm over an in-memory channel pair: dispatch by type and thread, the ways a
 * listener ends, closing, sending, requests and switching channels. A message from the server end
 * is taken by the client's read thread, which calls background listeners at once and leaves
 * main-thread listeners to the next frame. Tests therefore send first, then run Frames or Seconds,
 * and only then compare what the callbacks pushed. Requests follow the same path, and their
 * replies, closes and time-outs are settled on the main thread. Many checks depend on this order,
 * so moving a frame or a wait changes what is tested.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CommTestSupport.h"
#include "net/comm/NetworkComm.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"
#include "support/FramePump.h"

namespace {

using namespace CommTest;
using namespace std::chrono_literals;
using CorvaTest::Mailbox;
using CorvaTest::MemoryChannel;
using Orvex::Net::CallbackLifetimeBehaviour;
using Orvex::Net::CommSettings;
using Orvex::Net::Delegate;
using Orvex::Net::MessagesListenerHandle;
using Orvex::Net::NetworkComm;
using Orvex::Net::ReasonForUnregister;
using Orvex::Net::SendOperation;

// The virtual destructor makes the type polymorphic, so the run-time type of a Derived can be
// found through a pointer to Base.
struct Base {
    virtual ~Base() = default;
    int value = 0;
};
struct Derived final : Base {};

using NetworkCommTest = CommFixture;

// ---- dispatch -------------------------------------------------------------------

TEST_F(NetworkCommTest, DispatchesByExactRunTimeTypeAndMultiTypeListenersKeepOnlyTheirTypes) {
    Mailbox<std::string> got;
    auto onA = comm->CreateMessageListener<A>([&](const A& m) { got.Push("A:" + std::to_string(m.value)); })
                   .Register();
    // Expected to receive nothing: a listener for a base class doesn't get objects of a derived
    // one.
    auto onBase = comm->CreateMessageListener<Base>([&](const Base&) { got.Push("Base"); }).Register();
    auto onDerived =
        comm->CreateMessageListener<Derived>([&](const Derived&) { got.Push("Derived"); }).Register();
    // Two types: subscribed to every message, keeps A and C only.
    auto onAOrC =
        comm->CreateMessageListener<A>([&](const A& m) { got.Push("AorC/A:" + std::to_string(m.value)); })
            .Or<C>([&](const C& m) { got.Push("AorC/C:" + std::to_string(m.value)); })
            .Register();

    ServerSends(Make<A>(1));
    ServerSends(Make<B>(2));
    // Wrapped through a pointer to Base but expected at the Derived listener, so the lookup goes
    // by the object itself and not by the pointer's static type.
    ServerSends(Object(std::shared_ptr<Base>(std::make_shared<Derived>())));
    ServerSends(Make<C>(3));
    // No listener asks for this type; such a message is dropped without an error.
    ServerSends(Object::Make(std::string("text")));
    EXPECT_EQ(got.PushedCount(), 0u) << "main-thread callbacks wait for the next frame";
    Frames(1);

    // Messages keep the order in which they were sent, and for one message the callbacks run in
    // order of registration: "A:1" comes before "AorC/A:1".
    EXPECT_EQ(got.Pending(), (std::vector<std::string>{"A:1", "AorC/A:1", "Derived", "AorC/C:3"}));
    EXPECT_EQ(onA->NumberOfMessagesReceived(), 1);
    EXPECT_EQ(onBase->NumberOfMessagesReceived(), 0);
    EXPECT_EQ(onDerived->NumberOfMessagesReceived(), 1);
    // Only the A and the C count. The B, the Derived and the string also passed this listener by,
    // but skipped messages leave the number alone.
    EXPECT_EQ(onAOrC->NumberOfMessagesReceived(), 2);
    EXPECT_EQ(onAOrC->MessagesType(), (std::vector<std::type_index>{typeid(A), typeid(C)}));
}

TEST_F(NetworkCommTest, BackgroundListenerRunsOnTheReadThreadAndMainThreadListenerAtTheNextFrame) {
    struct Call {
        std::thread::id thread;
        Object message;
        MessageId id;
        std::int64_t frame;
    };
    Mailbox<Call> background;
    Mailbox<Call> main;
    auto frame = [this] { return GetEngine().Clock().frameCount; };
    (void)comm
        ->CreateMessageListener<A>([&](const A&, MessageId id) {
            // The frame counter is read only in the main-thread callback; -1 fills the field here.
            background.Push({std::this_thread::get_id(), {}, id, -1});
        })
        .OnBackgroundThread()
        .Register();
    (void)comm
        ->CreateMessageListener<A>([&](const A&, MessageId id) {
            main.Push({std::this_thread::get_id(), {}, id, frame()});
        })
        .Register();
    // Taken before sending, as is the frame number, so that both calls can be compared with the
    // state at the time of the send.
    const auto readThread = client->ReadThreadId();
    const std::int64_t sentInFrame = frame();

    ServerSends(Make<A>(1, 42));
    // Holds without a wait only because ServerSends returns after the client has dispatched the
    // message. Other tests lean on this too.
    ASSERT_EQ(background.PushedCount(), 1u) << "called during the dispatch";
    EXPECT_EQ(main.PushedCount(), 0u);
    Frames(1);

    // A zero wait is enough, since both pushes have already happened; an empty result would mean
    // that a callback never ran.
    auto onRead = background.Pop(0ms);
    auto onMain = main.Pop(0ms);
    ASSERT_TRUE(onRead && onMain);
    EXPECT_EQ(onRead->thread, readThread);
    EXPECT_EQ(onMain->thread, std::this_thread::get_id());
    // Exactly one frame later: neither within the dispatch nor delayed any further.
    EXPECT_EQ(onMain->frame, sentInFrame + 1);
    EXPECT_EQ(onRead->id, 42u);
    EXPECT_EQ(onMain->id, 42u);
}

TEST_F(NetworkCommTest, BothThreadModesSeeTheSameObject) {
    Mailbox<Object> seen;
    // This form of callback gets the wrapped message itself, which lets the test compare identity
    // and not just values.
    auto keep = [&](const Object& message, MessageId) { seen.Push(message); };
    (void)Orvex::Net::MessagesListener(comm, keep, typeid(A)).OnBackgroundThread().Register();
    (void)Orvex::Net::MessagesListener(comm, keep, typeid(A)).Register();
    ServerSends(Make<A>(1));
    Frames(1);
    auto all = seen.Pending();
    ASSERT_EQ(all.size(), 2u);
    // Both threads work on one shared object, so a listener must not count on having a copy of its
    // own.
    EXPECT_TRUE(all[0].SameAs(all[1]));
}

TEST_F(NetworkCommTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    ExpectLoggedExceptions();
    // In each thread mode the throwing listener is registered before the healthy one, so the
    // healthy one is reached only if dispatch goes on after an exception.
    Mailbox<int> got;
    (void)comm->CreateMessageListener<A>([](const A&) { throw std::runtime_error("listener broke"); })
        .OnBackgroundThread()
        .Register();
    (void)comm->CreateMessageListener<A>([&](const A&) { got.Push(1); }).OnBackgroundThread().Register();
    (void)comm->CreateMessageListener<A>([](const A&) { throw std::runtime_error("main listener broke"); })
        .Register();
    (void)comm->CreateMessageListener<A>([&](const A&) { got.Push(2); }).Register();

    ServerSends(Make<A>(1));
    Frames(1);
    // The background listener pushes 1 during the dispatch, the main-thread one pushes 2 in the
    // frame after it. The two log entries follow in the same order.
    EXPECT_EQ(got.Pending(), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception),
              (std::vector<std::string>{"listener broke", "main listener broke"}));
}

TEST_F(NetworkCommTest, ReplyIsMatchedByItsIdAndMessagesWithOtherIdsAreIgnored) {
    // Starting at 7 keeps the expected id apart from 0, which unnumbered messages carry, and from
    // the usual first id.
    assigner->SetNextMessageId(7);
    Mailbox<MessageId> replies;
    auto handle = comm->CreateSendOperation(Make<Request>(1))
                      .WithResponse<Reply>([&](const Reply& reply) { replies.Push(reply.id); })
                      .SendAndRegister();
    ASSERT_EQ(handle->MessageReplyId(), 7u);
    EXPECT_TRUE(handle->IsReply());
    ASSERT_TRUE(server->WaitUntilReceived(1));

    // 8 stands for some other request and 0 for a message without an id. Both have the right type,
    // yet neither may use up the one-shot listener.
    for (MessageId otherId : {8u, 0u}) ServerSends(Make<Reply>(2, otherId));
    Frames(1);
    EXPECT_EQ(replies.PushedCount(), 0u);
    EXPECT_TRUE(handle->IsRegistered());

    ServerSends(Make<Reply>(3, 7));
    // This second match comes in before the frame that runs the callback for the first. The
    // listener must still deliver one reply and count one.
    ServerSends(Make<Reply>(4, 7));
    Frames(1);
    EXPECT_EQ(replies.Pending(), std::vector<MessageId>{7});
    EXPECT_FALSE(handle->IsRegistered());
    EXPECT_EQ(handle->NumberOfMessagesReceived(), 1);
}

TEST_F(NetworkCommTest, DispatchMessageDeliversAsIfReceived) {
    Mailbox<MessageId> got;
    (void)comm->CreateMessageListener<B>([&](const B&, MessageId id) { got.Push(id); }).Register();
    // Called on the main thread, so the callback runs inside the call and the check below needs no
    // frame. The id comes from the argument, as Make was given none.
    comm->DispatchMessage(Make<B>(1), 9);
    EXPECT_EQ(got.Pending(), std::vector<MessageId>{9}) << "run at once on the main thread";
    // An empty object has no type to dispatch by and is refused with an exception.
    EXPECT_THROW(comm->DispatchMessage(Object(), 1), Platform::NullReferenceException);
}

TEST_F(NetworkCommTest, BoolSignalReachesTheBoolListener) {
    Mailbox<bool> got;
    (void)comm->CreateMessageListener<bool>([&](const bool& value) { got.Push(value); }).Register();
    // A plain value is wrapped like a message class and found by its own type, here bool.
    ServerSends(Object::Make(true));
    Frames(1);
    EXPECT_EQ(got.Pending(), std::vector<bool>{true});
}

// ---- listener endings -------------------------------------------------------------

enum class Ending { Received, Cancelled, TimedOut, Closing };

// Pairs a way of ending a listener with the one reason its handle must report.
struct EndingCase {
    const char* name;
    Ending ending;
    ReasonForUnregister reason;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class ListenerEndingTest : public CommFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ListenerEndingTest, OnUnregisterRunsExactlyOnceAndTheTimeOutOnlyForATimeOut) {
    const EndingCase& c = GetParam();
    Mailbox<ReasonForUnregister> reasons;
    Mailbox<int> received;
    Mailbox<int> timeouts;
    auto handle = comm->CreateMessageListener<A>([&](const A& m) { received.Push(m.value); })
                      .Once()
                      .WithTimeout(Orvex::Net::TimeSpan(5), [&] { timeouts.Push(1); })
                      .Register();
    // Set before time moves on or anything is sent, so that no ending can come before the callback
    // is in place.
    handle->SetOnUnregister([&](ReasonForUnregister reason) { reasons.Push(reason); });

    // At 1 s the time-out is still pending, which lets the other endings get in before it.
    Seconds(1);
    switch (c.ending) {
        case Ending::Received:
            ServerSends(Make<A>(1));
            break;
        case Ending::Cancelled:
            handle->Unregister();
            break;
        // Nothing to do here: the wait after the switch carries the clock past the limit.
        case Ending::TimedOut:
            break;
        case Ending::Closing:
            comm->Close();
            break;
    }
    // 1 s + 6 s = 7 s, past the 5 s limit. This triggers the TimedOut case and shows for the
    // others that their timer no longer fires.
    Seconds(6);
    // Nothing reaches it afterwards, and every way of ending it again is harmless.
    if (client->IsOpen()) ServerSends(Make<A>(2));
    handle->Unregister();
    comm->Close();
    Frames(1);

    // Exactly one entry, although Unregister and Close have both run again since: the first ending
    // decides the reason.
    EXPECT_EQ(reasons.Pending(), std::vector<ReasonForUnregister>{c.reason});
    // In the Received case the list holds 1 but not 2, because the listener had already ended when
    // the second message was sent.
    EXPECT_EQ(received.Pending(), c.ending == Ending::Received ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(timeouts.PushedCount(), c.ending == Ending::TimedOut ? 1u : 0u);
    EXPECT_EQ(handle->WasTimeoutTriggered(), c.ending == Ending::TimedOut);
    EXPECT_FALSE(handle->IsRegistered());
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, ListenerEndingTest,
    ::testing::Values(EndingCase{"Received", Ending::Received, ReasonForUnregister::ReceivedMessage},
                      EndingCase{"Cancelled", Ending::Cancelled, ReasonForUnregister::UserCancelation},
                      EndingCase{"TimedOut", Ending::TimedOut, ReasonForUnregister::Timeout},
                      EndingCase{"Closing", Ending::Closing, ReasonForUnregister::CommClosing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkCommTest, TimeOutFiresOnTheMainThreadAtItsTimeAndNotForAListenerThatReceived) {
    Mailbox<std::string> events;
    auto silent = comm->CreateMessageListener<A>([](const A&) {})
                      .WithTimeout(Orvex::Net::TimeSpan(10),
                                   [&] {
                                       events.Push(std::this_thread::get_id() == GetEngine().MainThreadId()
                                                       ? "timeout on main"
                                                       : "timeout elsewhere");
                                   })
                      .Register();
    // Both callbacks push into the same mailbox, which makes their relative order visible.
    silent->SetOnUnregister([&](ReasonForUnregister reason) {
        events.Push(reason == ReasonForUnregister::Timeout ? "unregister Timeout" : "unregister other");
    });
    Mailbox<int> late;
    auto answered = comm->CreateMessageListener<B>([](const B&) {})
                        .WithTimeout(Orvex::Net::TimeSpan(10), [&] { late.Push(1); })
                        .Register();

    Seconds(2);
    ServerSends(Make<B>(1));
    // 2 s + 7.9 s = 9.9 s, just short of the limit; the 0.2 s further down lead to 10.1 s.
    Seconds(7.9);
    EXPECT_EQ(events.PushedCount(), 0u) << "not before 10 s";
    EXPECT_TRUE(silent->IsRegistered());
    Seconds(0.2);
    // The handle is told of the end before the time-out callback runs, so code in that callback
    // already finds the listener unregistered.
    EXPECT_EQ(events.Pending(), (std::vector<std::string>{"unregister Timeout", "timeout on main"}));
    EXPECT_FALSE(silent->IsRegistered());
    EXPECT_TRUE(answered->IsRegistered()) << "without Once it keeps listening";
    // The B at 2 s cancelled this time-out for good, though its listener stays registered.
    EXPECT_EQ(late.PushedCount(), 0u);
}

// ---- closing and lifetimes ----------------------------------------------------------

TEST_F(NetworkCommTest, CloseRemovesListenersByLifetime) {
    struct Case {
        CallbackLifetimeBehaviour defaultLifetime;
        // named: no override, override Permanent, override RemoveOnCommClose; then anonymous
        std::vector<bool> survives;
    };
    // The position in each list is also the number that the listener pushes, 0 to 3. The anonymous
    // listener can't override anything and so follows the default.
    const Case cases[] = {
        {CallbackLifetimeBehaviour::RemoveOnCommClose, {false, true, false, false}},
        {CallbackLifetimeBehaviour::Permanent, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultLifetime == CallbackLifetimeBehaviour::Permanent ? "default Permanent"
                                                                               : "default RemoveOnCommClose");
        Connect();
        // Set before the registrations below, so that listeners without an override are created
        // under the default being tested.
        comm->SetupCommSettings(CommSettings{c.defaultLifetime});
        Mailbox<int> got;
        Mailbox<ReasonForUnregister> told;
        std::vector<std::shared_ptr<MessagesListenerHandle>> handles = {
            comm->CreateMessageListener<A>([&](const A&) { got.Push(0); }).Register(),
            comm->CreateMessageListener<A>([&](const A&) { got.Push(1); })
                .OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour::Permanent)
                .Register(),
            comm->CreateMessageListener<A>([&](const A&) { got.Push(2); })
                .OverrideDefaultCallbackLifetimeBehaviour(CallbackLifetimeBehaviour::RemoveOnCommClose)
                .Register(),
        };
        // The anonymous listener is missing here because it has no handle; its removal can't be
        // reported to anyone.
        for (auto& handle : handles) handle->SetOnUnregister([&](ReasonForUnregister r) { told.Push(r); });
        Delegate<void(const A&)> anonymous = [&](const A&) { got.Push(3); };
        comm->AddMessageListener<A>(anonymous);

        comm->Close();
        EXPECT_FALSE(client->IsOpen());
        // The server end learns of the close on its own time and must have done so before it is
        // opened again.
        ASSERT_TRUE(server->WaitUntilClosed());
        // The listeners left keep receiving on the next connection.
        ASSERT_TRUE(client->OpenAsync().GetResult());
        ASSERT_TRUE(server->OpenAsync().GetResult());
        ServerSends(Make<A>(1));
        Frames(1);

        std::vector<int> expected;
        std::size_t removed = 0;
        // With default RemoveOnCommClose the flags are false, true, false, false: expected is {1}
        // and removed is 2. With default Permanent they are true, true, false, true: expected is
        // {0, 1, 3} and removed is 1.
        for (int i = 0; i < 4; ++i) {
            if (c.survives[static_cast<std::size_t>(i)]) {
                expected.push_back(i);
            } else if (i < 3) {
                ++removed;
            }
        }
        EXPECT_EQ(got.Pending(), expected);
        EXPECT_EQ(told.PushedCount(), removed);
        for (auto reason : told.Pending()) EXPECT_EQ(reason, ReasonForUnregister::CommClosing);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(handles[static_cast<std::size_t>(i)]->IsRegistered(),
                      c.survives[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(NetworkCommTest, AChannelCloseByItselfLeavesListenersAlone) {
    Mailbox<int> got;
    auto handle = comm->CreateMessageListener<A>([&](const A& m) { got.Push(m.value); }).Once().Register();
    // Closed from the far end and not through comm->Close(), so the lifetime rules don't come into
    // play. Under comm->Close() the same kind of listener ends with CommClosing, as
    // ListenerEndingTest shows.
    server->Close();
    ASSERT_TRUE(client->WaitUntilClosed());
    ASSERT_TRUE(client->OpenAsync().GetResult());
    ASSERT_TRUE(server->OpenAsync().GetResult());
    ServerSends(Make<A>(5));
    Frames(1);
    EXPECT_EQ(got.Pending(), std::vector<int>{5}) << "a once-listener whose message never came still waits";
}

TEST_F(NetworkCommTest, RemoveAllListenersIgnoresLifetimes) {
    // Permanent would let both listeners survive a Close, so their removal below can't be put down
    // to the lifetime.
    comm->SetupCommSettings(CommSettings{CallbackLifetimeBehaviour::Permanent});
    Mailbox<ReasonForUnregister> told;
    Mailbox<int> got;
    auto handle = comm->CreateMessageListener<A>([&](const A&) { got.Push(1); }).Register();
    handle->SetOnUnregister([&](ReasonForUnregister r) { told.Push(r); });
    Delegate<void(const A&)> anonymous = [&](const A&) { got.Push(2); };
    comm->AddMessageListener<A>(anonymous);

    comm->RemoveAllListeners();
    ServerSends(Make<A>(1));
    Frames(1);
    EXPECT_EQ(got.PushedCount(), 0u);
    // One entry for two removed listeners, since only the named one has a handle to tell.
    EXPECT_EQ(told.Pending(), std::vector<ReasonForUnregister>{ReasonForUnregister::CommClosing});
    EXPECT_TRUE(client->IsOpen()) << "the channel stays open";
}

// ---- anonymous listeners ------------------------------------------------------------

TEST_F(NetworkCommTest, AnonymousListenersAreKeptAndRemovedByTheirCallback) {
    Mailbox<std::string> got;
    // Kept in a variable because the delegate itself is the key: RemoveListener needs the same one
    // that was added.
    Delegate<void(const A&, MessageId)> typed = [&](const A&, MessageId id) {
        got.Push("typed " + std::to_string(id));
    };
    Delegate<void(const Object&)> untyped = [&](const Object&) { got.Push("untyped"); };
    comm->AddMessageListener<A>(typed);
    comm->AddMessageListener(typeid(A), untyped);

    // A delegate can be registered once; adding it again throws and leaves the first registration
    // in force, as the single "typed 3" below shows.
    EXPECT_THROW(comm->AddMessageListener<A>(typed), Platform::ArgumentException);
    Delegate<void(const A&, MessageId)> neverAdded = [](const A&, MessageId) {};
    // Removing a delegate that was never added does nothing.
    comm->RemoveListener(neverAdded);

    ServerSends(Make<A>(1, 3));
    Frames(1);
    EXPECT_EQ(got.Pending(), (std::vector<std::string>{"typed 3", "untyped"}));

    comm->RemoveListener(typed);
    ServerSends(Make<A>(2, 4));
    Frames(1);
    // Pending doesn't empty the mailbox, so the first two entries are from the earlier message.
    // Only the last "untyped" is new.
    EXPECT_EQ(got.Pending(), (std::vector<std::string>{"typed 3", "untyped", "untyped"}));
}

// ---- sending --------------------------------------------------------------------------

TEST_F(NetworkCommTest, SendOperationsAssignIdsOnlyWhenAsked) {
    // An operation with neither a response nor a wish for an id is sent with 0 and uses up no
    // number, which is why the next one starts at 1.
    auto plain = comm->CreateSendOperation(Make<Request>(1)).Send();
    EXPECT_EQ(plain->AssignedId(), 0u);
    EXPECT_EQ(plain->SendStatus(), SendOperation::Status::Sent);

    auto operation = comm->CreateSendOperation(Make<Request>(2));
    // Only marks the operation. The id itself is drawn in Send, so one operation can be sent
    // repeatedly.
    operation.AssignIdToMessage();
    auto first = operation.Send();
    auto second = operation.Send();
    EXPECT_EQ(first->AssignedId(), 1u);
    EXPECT_EQ(second->AssignedId(), 2u) << "each send of the operation gets a new id";

    ASSERT_TRUE(server->WaitUntilReceived(3));
    std::vector<MessageId> ids;
    // Reads the ids out of the messages that really went through the channel, in the order of
    // sending, and not out of the handles.
    for (const Object& sent : client->Sent()) ids.push_back(sent.Get<Request>()->id);
    EXPECT_EQ(ids, (std::vector<MessageId>{0, 1, 2})) << "the id travels in the message";
    // This handle lists no message types, so it can ask for an id without waiting for any answer.
    EXPECT_EQ(SendOperation::HandleToForceIdAssignment()->MessagesType().size(), 0u);
}

TEST_F(NetworkCommTest, ConnectionWithoutAssignerSendsEverythingWithIdZero) {
    auto [relayClient, relayServer] = MemoryChannel::CreatePair();
    // Created from a channel alone, without an id assigner.
    auto relay = NetworkComm::Create(relayClient);
    ASSERT_TRUE(relayClient->OpenAsync().GetResult());

    auto sent = relay->SendMessage(Make<A>(1));
    EXPECT_EQ(sent->AssignedId(), 0u);
    EXPECT_EQ(sent->SendStatus(), SendOperation::Status::Sent);
    // Waiting for a response normally brings an id; without an assigner the operation still works
    // and reports 0.
    auto withResponse =
        relay->CreateSendOperation(Make<A>(2)).WithResponse<B>([](const B&) {}).SendAndRegister();
    EXPECT_EQ(withResponse->MessageReplyId(), 0u);

    // The argument counts the sends of this channel from the first. Two went out above, so the
    // next one is the third and fails.
    relayClient->FailSend(3);
    EXPECT_EQ(relay->SendMessage(Make<A>(3))->SendStatus(), SendOperation::Status::FailedToSend);
    EXPECT_FALSE(relayClient->IsOpen()) << "a failed send closes the channel";
    // Sending on the closed channel is reported through the status too and doesn't throw.
    EXPECT_EQ(relay->SendMessage(Make<A>(4))->SendStatus(), SendOperation::Status::FailedToSend);
}

// ---- requests ---------------------------------------------------------------------------

TEST_F(NetworkCommTest, RequestsCompleteWithTheirReply) {
    // By type alone: the first Reply, whatever its id.
    auto byType = comm->SendRequestAsync<Reply>(Make<Request>(1));
    // By id: only the Reply carrying the request's id.
    MessageId replyId = 0;
    auto byId = comm->SendRequestWithReplyIdAsync<Reply>(Make<Request>(2), replyId);
    // The id is written before the call returns, so it is known before any reply can be handled.
    // It is 2 because the request above took 1, although that one isn't matched by id.
    EXPECT_EQ(replyId, 2u);

    // Id 99 belongs to neither request. The one matched by type takes the reply all the same, the
    // one matched by id goes on waiting.
    ServerSends(Make<Reply>(10, 99));
    Frames(1);
    ASSERT_TRUE(byType.IsCompleted());
    EXPECT_EQ(byType.GetResult()->value, 10);
    EXPECT_FALSE(byId.IsCompleted());

    ServerSends(Make<Reply>(20, 2));
    Frames(1);
    ASSERT_TRUE(byId.IsCompleted());
    EXPECT_EQ(byId.GetResult()->value, 20);

    // Any of the listed types may answer; here the B does and the A is never needed.
    auto untyped = comm->SendRequestAsync(Make<Request>(3), {typeid(A), typeid(B)});
    ServerSends(Make<B>(30));
    Frames(1);
    ASSERT_TRUE(untyped.IsCompleted());
    EXPECT_EQ(untyped.GetResult().Get<B>()->value, 30);

    // The inner handler checks the text and throws again, so that EXPECT_THROW can still check the
    // type. An empty list of response types is refused because nothing could ever complete such a
    // request.
    EXPECT_THROW(
        {
            try {
                (void)comm->SendRequestAsync(Make<Request>(4), {});
            } catch (const Platform::ArgumentException& error) {
                EXPECT_STREQ(error.what(), "responseTypes");
                throw;
            }
        },
        Platform::ArgumentException);
}

TEST_F(NetworkCommTest, RequestCompletesWithNothingWhenItsChannelClosesOrItsSendFails) {
    // A null end marks the case in which the send itself fails and there is nothing left to close.
    struct Case {
        const char* name;
        std::function<void(CommFixture&)> end;
    };
    const Case cases[] = {
        {"server closes", [](CommFixture& f) { f.server->Close(); }},
        {"Close()", [](CommFixture& f) { f.comm->Close(); }},
        {"send fails", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round leaves its channel closed, so the next needs a connection of its own.
        Connect();
        // Must be armed before the request, which sends within the call.
        if (!c.end) client->FailSend(1);
        auto request = comm->SendRequestAsync<Reply>(Make<Request>(1));
        if (c.end) {
            EXPECT_FALSE(request.IsCompleted());
            c.end(*this);
        } else {
            // The failure is known inside the call, so the task is complete on return and needs no
            // frame.
            EXPECT_TRUE(request.IsCompleted()) << "at once";
        }
        // A close settles it at the main thread's next drain (the server's
        // close reaches the client on its read thread first).
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return request.IsCompleted(); }));
        // The loss of the connection shows as a null result and not as an exception, so callers
        // have to test for null.
        EXPECT_EQ(request.GetResult(), nullptr);
    }
}

// With an answer time-out, a server that never answers ends the request with
// nothing and loses the connection at that time, not before; an answer in
// time ends its own request and closes nothing. Without one, a request waits.
TEST_F(NetworkCommTest, AnAnswerTimeOutEndsTheRequestWithNothingAndClosesTheConnection) {
    CommSettings settings;
    settings.RequestAnswerTimeout = Orvex::Net::TimeSpan(30);
    comm->SetupCommSettings(settings);
    auto answered = comm->SendRequestAsync<Reply>(Make<Request>(1));
    Seconds(5);
    // Id 1 is that of the first request; the reply comes at 5 s, well within its 30 s.
    ServerSends(Make<Reply>(10, 1));
    Frames(1);
    ASSERT_TRUE(answered.IsCompleted());
    Seconds(10);
    // Sent about 15 s after the first request, so the two limits lie at about 30 s and 45 s.
    auto unanswered = comm->SendRequestAsync<Reply>(Make<Request>(2));
    bool closedWhenEnded = false;
    // The continuation notes the channel's state at the moment of completion. A look at it
    // afterwards couldn't tell which of the two came first.
    auto watcher = unanswered.ContinueWith(
        [&](const Platform::Task<std::shared_ptr<const Reply>>&) { closedWhenEnded = !client->IsOpen(); });
    // Leads to about 44.9 s. That is past the answered request's 30 s, so an open channel here
    // proves that its time-out was dropped.
    Seconds(29.9);
    EXPECT_FALSE(unanswered.IsCompleted()) << "not before 30 s";
    EXPECT_TRUE(client->IsOpen()) << "the answered request's time-out closed nothing";
    Seconds(0.2);
    ASSERT_TRUE(unanswered.IsCompleted());
    EXPECT_EQ(unanswered.GetResult(), nullptr);
    EXPECT_FALSE(client->IsOpen());
    EXPECT_TRUE(closedWhenEnded) << "the connection is closed before the request ends";
    // The warning names the type of the request and the limit in seconds, so both are part of the
    // expected text.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, std::string(NetworkComm::NoAnswerMessagePrefix) +
                                                              Platform::TypeName<Request>() +
                                                              " within 30 s: the connection is closed"));

    // A new connection starts with default settings, which have no answer time-out.
    Connect();
    auto waiting = comm->SendRequestAsync<Reply>(Make<Request>(3));
    Seconds(120);
    EXPECT_FALSE(waiting.IsCompleted()) << "no time-out by default";
    EXPECT_TRUE(client->IsOpen());
}

// A request that ended when its connection closed (another request's
// time-out closed it) leaves its own time-out nothing to do: it neither warns
// nor closes the connection the comm switched to since. The game's comm
// keeps its listeners across a close (permanent), the request's with them.
TEST_F(NetworkCommTest, ARequestEndedAtItsConnectionsCloseLeavesTheNextConnectionAlone) {
    CommSettings settings;
    settings.DefaultCallbackLifetimeBehaviour = Orvex::Net::CallbackLifetimeBehaviour::Permanent;
    settings.RequestAnswerTimeout = Orvex::Net::TimeSpan(30);
    comm->SetupCommSettings(settings);
    auto first = comm->SendRequestAsync<Reply>(Make<Request>(1));
    Seconds(1);
    auto second = comm->SendRequestAsync<Reply>(Make<Request>(2));
    // 1 s + 29.5 s = 30.5 s: past the first request's limit at 30 s, short of the second's at 31
    // s.
    Seconds(29.5);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_FALSE(client->IsOpen()) << "the first request's time-out closed the connection";
    // The close is handed to the main thread's queue, and this frame is what settles the second
    // request.
    Frames(1);
    ASSERT_TRUE(second.IsCompleted()) << "the close ends the second request";
    EXPECT_EQ(second.GetResult(), nullptr);

    auto [next, nextServer] = CorvaTest::MemoryChannel::CreatePair();
    // Switching doesn't open the new channel, so both ends are opened by hand.
    comm->SwitchChannel(next);
    ASSERT_TRUE(next->OpenAsync().GetResult());
    ASSERT_TRUE(nextServer->OpenAsync().GetResult());
    // 30.5 s + 5 s = 35.5 s, well beyond 31 s.
    Seconds(5);  // past the second request's own time-out
    EXPECT_TRUE(next->IsOpen()) << "an ended request's time-out closed the connection in use";
    // A second warning would mean that the ended request's time-out had still run.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u) << "one warning, the first request's";
}

// The reply is handed to the main thread when the read thread takes it; a
// close right behind it must not overtake it there.
TEST_F(NetworkCommTest, AReplyReceivedBeforeTheCloseCompletesTheRequest) {
    struct Case {
        const char* name;
        bool serverCloses;  // else the owner's Close() once the reply is dispatched
    };
    const Case cases[] = {{"server replies, then closes", true}, {"reply dispatched, then Close()", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        auto request = comm->SendRequestAsync<Reply>(Make<Request>(1));
        // Raised after the request's own close handler, which subscribed first.
        auto closed = std::make_shared<Mailbox<int>>();
        auto watch = client->SubscribeChannelClosed(
            [closed](Orvex::Net::IChannel&, const std::shared_ptr<const Orvex::Net::ChannelCloseReason>&) {
                closed->Push(1);
            });
        if (c.serverCloses) {
            // Sent directly and not through ServerSends, which would wait for the dispatch. Here
            // the close has to follow right behind the reply.
            server->Send(Make<Reply>(7), {});
            server->Close();
        } else {
            ServerSends(Make<Reply>(7));
            comm->Close();
        }
        // Waits for the close to be raised, so that reply and close are both waiting for the main
        // thread when the frame runs.
        ASSERT_TRUE(closed->Pop(10s));
        EXPECT_FALSE(request.IsCompleted()) << "nothing is settled off the main thread's queue";
        // One frame handles both in the order they came in: the reply completes the request, and
        // the close then finds nothing left to end.
        Frames(1);
        ASSERT_TRUE(request.IsCompleted());
        const auto reply = request.GetResult();
        ASSERT_NE(reply, nullptr) << "the close overtook the reply";
        EXPECT_EQ(reply->value, 7);
    }
}

TEST_F(NetworkCommTest, DisposeClosesTheChannelAndStopsListeningToIt) {
    Mailbox<int> got;
    auto handle = comm->CreateMessageListener<A>([&](const A& m) { got.Push(m.value); }).Register();
    comm->Dispose();
    EXPECT_FALSE(client->IsOpen());
    EXPECT_TRUE(handle->IsRegistered()) << "listeners are not touched";
    client->Deliver(Make<A>(1));  // lost: the channel is closed
    // The channel is opened again directly, so that a message can get through it while the
    // disposed comm should no longer be listening.
    ASSERT_TRUE(client->OpenAsync().GetResult());
    client->Deliver(Make<A>(2));
    // One message and not two, as the first was lost. Waiting for it makes sure that the zero
    // below doesn't just mean the test looked too early.
    ASSERT_TRUE(client->WaitUntilReceived(1));
    Frames(1);
    EXPECT_EQ(got.PushedCount(), 0u);
}

TEST_F(NetworkCommTest, GetMessageIdIsNotImplementedHere) {
    EXPECT_THROW((void)comm->GetMessageId(Make<A>(1)), Orvex::Net::NotImplementedException);
}

// ---- channel management ----------------------------------------------------------------

TEST_F(NetworkCommTest, SwitchChannelMovesTheListenersToTheNewChannel) {
    Mailbox<int> got;
    (void)comm->CreateMessageListener<A>([&](const A& m) { got.Push(m.value); }).Register();
    auto [nextClient, nextServer] = MemoryChannel::CreatePair();
    // Keeps hold of the first channel, so that its state can be checked after the comm has let go
    // of it.
    auto oldClient = client;

    comm->SwitchChannel(nextClient);
    EXPECT_FALSE(oldClient->IsOpen());
    EXPECT_EQ(comm->Channel(), nextClient);
    EXPECT_FALSE(nextClient->IsOpen()) << "the new channel is not opened";

    Mailbox<Orvex::Net::ChannelState> states;
    Mailbox<bool> opened;
    // The first callback gets the outcome of the opening, the second each change of state on the
    // way there.
    comm->OpenChannel([&](bool isOpen) { opened.Push(isOpen); },
                      [&](Orvex::Net::ChannelState state) { states.Push(state); });
    ASSERT_TRUE(nextServer->OpenAsync().GetResult());
    EXPECT_EQ(opened.Pending(), std::vector<bool>{true});
    EXPECT_EQ(states.Pending(), (std::vector<Orvex::Net::ChannelState>{Orvex::Net::ChannelState::Opening,
                                                                       Orvex::Net::ChannelState::Open}));

    // ServerSends works with the fixture's own server end, which belongs to the old channel, so
    // the new server is used directly and the arrival is waited for by hand.
    nextServer->Send(Make<A>(7), {});
    ASSERT_TRUE(nextClient->WaitUntilReceived(1));
    Frames(1);
    // The listener was registered before the switch and is still served, without being registered
    // again.
    EXPECT_EQ(got.Pending(), std::vector<int>{7});
    // The callbacks refer to mailboxes local to this test, while the comm belongs to the fixture
    // and lives on. The connection is closed before those locals go.
    comm->Close();
}

}  // namespace
