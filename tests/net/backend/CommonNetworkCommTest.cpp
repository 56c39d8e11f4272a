/*
 * Drives a service connection over an in-memory channel pair and checks its message ids, session
 * gate, caller contexts, dropped input, closing and reachability watch. What a test sends goes
 * through comm and is read back from client->Sent(); what the server says goes in through
 * ServerSends, which returns after the client's read thread has dispatched it. Background
 * listeners have run by then, while main-thread listeners need a call to Frames. Ordinary requests
 * are written once StartSession has run, so a test without that call is testing the gate.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "net/backend/CommonNetworkComm.h"
#include "net/backend/NetworkExtension.h"
#include "net/comm/CommErrors.h"
#include "platform/util/Exceptions.h"
#include "support/FramePump.h"

namespace {

using namespace BackendTest;
using namespace std::chrono_literals;
using CorvaTest::Mailbox;
using Orvex::Net::CommCloseReason;
using Orvex::Net::MessageContext;
using Orvex::Net::NetworkExtension;
using Orvex::Net::SendOperation;
using Platform::Net::NetworkReachability;
using Cause = CommCloseReason::CauseScope;
namespace lobby = duvessa::user_proto;

using CommonNetworkCommTest = ServiceCommFixture;

// The user id is the content that context lookups later go by, and idBytes names the request being
// answered. Empty idBytes make the message a push that answers no request.
user::FromServer ProfileResponse(const std::string& userId, std::string idBytes) {
    user::FromServer server;
    server.set_client_context_id(std::move(idBytes));
    server.mutable_get_user_profile_response()->mutable_success()->set_id(userId);
    return server;
}

// The pointer form of any_cast gives null for another type instead of throwing, so a missing
// context and one of the wrong type show up as different texts in a failed comparison.
std::string TextOf(const MessageContext& context) {
    if (!context.has_value()) return "<none>";
    const auto* text = std::any_cast<std::string>(&context);
    return text ? *text : "<not a string>";
}

// ---- message ids -------------------------------------------------------------------

TEST_F(CommonNetworkCommTest, RequestsGetContextIdsOneTwoThreeAndPongsNone) {
    // This also registers the ping listener, without which the ping below would get no pong and
    // client->Sent() would hold four objects instead of five.
    comm->StartSession();
    auto first = comm->CreateSendOperation(Make(user::GetUserProfileRequest())).AssignIdToMessage().Send();
    ServerSends(ServerPing(77));  // answered at once on the read thread
    auto second = comm->CreateSendOperation(Make(user::GetTimedEventsRequest())).AssignIdToMessage().Send();
    (void)comm->SendMessage(Make(user::GetLeaderboardsRequest()));  // a plain send: no id
    // Passing a context, even an empty one, makes this overload assign an id, unlike the plain
    // send above.
    auto third = comm->SendMessage(Make(user::GetUserProfileRequest()), MessageContext());

    EXPECT_EQ(first->AssignedId(), 1u);
    EXPECT_EQ(second->AssignedId(), 2u);
    EXPECT_EQ(third->AssignedId(), 3u);
    // Written order: request 1, the pong, request 2, the plain send, request 3. The two empty
    // strings show that neither the pong nor the plain send used up a number.
    EXPECT_EQ(SentContextIds(*client),
              (std::vector<std::string>{IdBytes(1), "", IdBytes(2), "", IdBytes(3)}));
    const auto sent = client->Sent();
    ASSERT_EQ(sent.size(), 5u);
    // The pong echoes the id of the ping, and sits at index 1 because it was written before
    // ServerSends returned.
    EXPECT_EQ(ClientUnionOf(sent[1]).pong().id(), 77u);
    EXPECT_EQ(first->SendStatus(), SendOperation::Status::Sent);
}

TEST_F(CommonNetworkCommTest, ARelayedLobbyRequestCarriesNoIdAndItsListenerTakesAnyReply) {
    // The handler is shared with the connection already created in SetUp, so switching its mode
    // here affects the sends that follow.
    handler->ActivateDuvessaRelayMode(std::make_shared<PelloranDuvessaExtension>());
    comm->StartSession();
    Mailbox<int> replies;
    auto listener = comm->CreateSendOperation(Make(lobby::LeaveLobbyIntent()))
                        .WithResponse<lobby::LobbyUpdate>([&](const lobby::LobbyUpdate&) { replies.Push(1); })
                        .SendAndRegister();
    // A reply id of 0 means that the listener is bound to no particular request.
    EXPECT_EQ(listener->MessageReplyId(), 0u);
    ASSERT_EQ(client->Sent().size(), 1u);
    const user::FromClient fromClient = ClientUnionOf(client->Sent()[0]);
    // The length is given because the second byte is zero: built from the pointer alone, the
    // string would end after one byte.
    EXPECT_EQ(fromClient.duvessa_msg(), std::string("\x52\x00", 2));
    EXPECT_TRUE(fromClient.context_id().empty());
    EXPECT_EQ(handler->GetNextMessageId(), 1u);

    lobby::FromServer update;
    // Calling the mutable accessor is enough to select this message in the union, even with no
    // field filled in.
    update.mutable_lobby_update();
    user::FromServer carried;
    // No request was given id 5. The listener must fire all the same, since a relayed request has
    // no id to match a reply against.
    carried.set_client_context_id(IdBytes(5));
    carried.set_duvessa_msg(update.SerializeAsString());
    ServerSends(ServerEnvelope(carried));
    Frames(1);
    EXPECT_EQ(replies.PushedCount(), 1u);
}

TEST_F(CommonNetworkCommTest, AMessageWithNoPlaceInTheUnionFailsToWrapAndWritesNothing) {
    comm->StartSession();
    // A try block instead of EXPECT_THROW, because the text of the error is checked too. It must
    // name the message type that the client union could not take.
    try {
        (void)comm->SendMessage(Make(user::CreateSessionResponse()));
        ADD_FAILURE() << "no error";
    } catch (const Orvex::Net::FailedToWrapException& error) {
        EXPECT_STREQ(error.what(),
                     "Failed to wrap message of type vorlink::user_proto::CreateSessionResponse");
    }
    EXPECT_TRUE(client->Sent().empty());
    EXPECT_EQ(handler->GetNextMessageId(), 1u);
}

TEST_F(CommonNetworkCommTest, ARepliesIdDecidesWhichWaitingRequestGetsIt) {
    comm->StartSession();
    // Starting at 7 gives the two requests the ids 7 and 8, so a match below cannot come from
    // counting requests from one.
    handler->SetNextMessageId(7);
    Mailbox<std::string> got;
    auto seven = comm->CreateSendOperation(Make(user::GetUserProfileRequest()))
                     .WithResponse<user::GetUserProfileResponse>(
                         [&](const user::GetUserProfileResponse&) { got.Push("seven"); })
                     .SendAndRegister();
    auto eight = comm->CreateSendOperation(Make(user::GetUserProfileRequest()))
                     .WithResponse<user::GetUserProfileResponse>(
                         [&](const user::GetUserProfileResponse&) { got.Push("eight"); })
                     .SendAndRegister();
    ASSERT_EQ(seven->MessageReplyId(), 7u);
    ASSERT_EQ(eight->MessageReplyId(), 8u);

    // This listener is bound to no request and is handed the id the reply carried. It shows that a
    // reply claimed by a waiting request is still published to general listeners.
    Mailbox<MessageId> published;
    (void)comm
        ->CreateMessageListener<user::GetUserProfileResponse>(
            [&](const user::GetUserProfileResponse&, MessageId id) { published.Push(id); })
        .OnBackgroundThread()
        .Register();
    ServerSends(ServerEnvelope(ProfileResponse("u", IdBytes(7))));
    Frames(1);
    // Both requests wait for the same response type, so the type alone would fit either callback;
    // id 7 picks the first.
    EXPECT_EQ(got.Pending(), std::vector<std::string>{"seven"});
    EXPECT_EQ(published.Pending(), std::vector<MessageId>{7});
    // The reply to 7 must not use up the listener waiting for 8.
    EXPECT_TRUE(eight->IsRegistered());
}

// ---- the session gate ----------------------------------------------------------------

TEST_F(CommonNetworkCommTest, BeforeTheSessionOnlyTheSessionRequestIsWritten) {
    // StartSession has not run, so the gate is shut. The four ways of sending below must all be
    // refused through their handle or listener, not by an exception.
    auto plain = comm->SendMessage(Make(user::GetUserProfileRequest()));
    auto withId = comm->CreateSendOperation(Make(user::GetUserProfileRequest())).AssignIdToMessage().Send();
    auto withContext = comm->SendMessage(Make(user::GetUserProfileRequest()), std::string("lost"));
    auto listener =
        comm->CreateSendOperation(Make(user::GetUserProfileRequest()))
            .WithResponse<user::GetUserProfileResponse>([](const user::GetUserProfileResponse&) {})
            .SendAndRegister();
    // A refused send reports id 0 and leaves the counter alone, even when it asked for an id or
    // brought a context.
    for (const auto& handle : {plain, withId, withContext}) {
        EXPECT_EQ(handle->SendStatus(), SendOperation::Status::FailedToSend);
        EXPECT_EQ(handle->AssignedId(), 0u);
    }
    EXPECT_EQ(listener->MessageReplyId(), 0u);
    EXPECT_TRUE(listener->IsRegistered()) << "the caller's listener stays";
    EXPECT_TRUE(client->Sent().empty()) << "no bytes written";
    EXPECT_EQ(handler->GetNextMessageId(), 1u);

    // A reply that comes anyway finds no context: nothing was stored under 0.
    ServerSends(ServerEnvelope(ProfileResponse("u", "")));
    // Lookups go by content, so a message built here with the same content stands in for the one
    // delivered. Had "lost" been stored under 0, it would be found now.
    const user::GetUserProfileResponse reply = ProfileResponse("u", "").get_user_profile_response();
    EXPECT_EQ(TextOf(comm->GetContextForMessage(reply)), "<none>");

    // The session request passes the gate, and it gets id 1 because the refused requests before it
    // took none.
    auto session = comm->CreateSendOperation(Make(user::CreateSessionRequest())).AssignIdToMessage().Send();
    EXPECT_EQ(session->SendStatus(), SendOperation::Status::Sent);
    EXPECT_EQ(session->AssignedId(), 1u);
    ASSERT_EQ(client->Sent().size(), 1u);
    EXPECT_EQ(ClientUnionOf(client->Sent()[0]).content_case(), user::FromClient::kCreateSessionRequest);

    // With this switch on, an ordinary request is written although there is still no session.
    comm->SetIgnoreAuthentication(true);
    EXPECT_EQ(comm->SendMessage(Make(user::GetUserProfileRequest()))->SendStatus(),
              SendOperation::Status::Sent);
    EXPECT_EQ(client->Sent().size(), 2u);
}

// ---- caller contexts -----------------------------------------------------------------

TEST_F(CommonNetworkCommTest, AnAnswerFindsTheContextOfItsRequest) {
    comm->StartSession();
    // The context is stored under the id assigned to this request, here 1, and the reply carrying
    // that id leads back to it.
    auto handle = comm->SendMessage(Make(user::GetUserProfileRequest()), std::string("profile screen"));
    ASSERT_EQ(handle->AssignedId(), 1u);
    Mailbox<std::string> contexts;
    (void)comm
        ->CreateMessageListener<user::GetUserProfileResponse>([&](const user::GetUserProfileResponse& reply) {
            // The listener looks the context up from the message it was handed, without seeing an
            // id itself.
            contexts.Push(TextOf(comm->GetContextForMessage(reply)));
        })
        .Register();
    ServerSends(ServerEnvelope(ProfileResponse("a", IdBytes(1))));
    ServerSends(ServerEnvelope(ProfileResponse("b", "")));  // a push: no id
    Frames(1);
    // The replies use different user ids on purpose. With equal content the push would share the
    // lookup entry of the answer and could find its context.
    EXPECT_EQ(contexts.Pending(), (std::vector<std::string>{"profile screen", "<none>"}));
}

TEST_F(CommonNetworkCommTest, ContextsAreFoundByTheReceivedMessagesContent) {
    comm->StartSession();
    // Contexts can be stored for ids that no request here was given, which lets the test choose 7
    // and 9 freely.
    comm->AddMessageContext(7, std::string("seven"));
    comm->AddMessageContext(9, std::string("nine"));
    // A bait for the last check: content that was never received must give no context at all, and
    // not fall back to the one offered for id 0.
    comm->AddMessageContext(0, std::string("nothing"));
    ServerSends(ServerEnvelope(ProfileResponse("same", IdBytes(7))));
    // Same content as the message before but with id 9, so the entry for this content moves from 7
    // to 9 and the lookup gives "nine".
    ServerSends(ServerEnvelope(ProfileResponse("same", IdBytes(9))));

    user::GetUserProfileResponse received;
    received.mutable_success()->set_id("same");
    EXPECT_EQ(TextOf(comm->GetContextForMessage(received)), "nine") << "equal content shares the later id";
    // One changed field makes it different content, for which no id was recorded.
    received.mutable_success()->set_id("changed");
    EXPECT_EQ(TextOf(comm->GetContextForMessage(received)), "<none>");
}

TEST_F(CommonNetworkCommTest, TheSendExtensionsStoreTheirContext) {
    comm->StartSession();
    // The three extension calls below each send one request with a context, so their ids are 1, 2
    // and 3 in the order of the sends. The replies further down rely on those numbers.
    SendOperation plain = comm->CreateSendOperation(Make(user::GetUserProfileRequest()));
    auto sent = NetworkExtension::Send(plain, std::string("plain"));
    EXPECT_EQ(sent->AssignedId(), 1u);

    auto withResponse =
        comm->CreateSendOperation(Make(user::GetTimedEventsRequest()))
            .WithResponse<user::GetTimedEventsResponse>([](const user::GetTimedEventsResponse&) {});
    auto listener = NetworkExtension::SendAndRegister(withResponse, std::string("registered"));
    EXPECT_EQ(listener->MessageReplyId(), 2u);

    // The awaitable form hands its reply to a task instead of a callback, but its listener still
    // carries the reply id.
    Orvex::Net::SendOperationWithResponseAsync<user::GetLeaderboardsResponse> awaitable(
        comm->CreateSendOperation(Make(user::GetLeaderboardsRequest())));
    auto awaited = NetworkExtension::SendAndRegisterAsync(awaitable, std::string("awaited"));
    EXPECT_EQ(awaited.MessageListenerHandle()->MessageReplyId(), 3u);

    user::FromServer timed;
    timed.set_client_context_id(IdBytes(2));
    // The response stays empty; selecting it in the union is what makes it a timed events reply.
    timed.mutable_get_timed_events_response();
    user::FromServer leaderboards;
    leaderboards.set_client_context_id(IdBytes(3));
    leaderboards.mutable_get_leaderboards_response();
    ServerSends(ServerEnvelope(ProfileResponse("p", IdBytes(1))));
    ServerSends(ServerEnvelope(timed));
    ServerSends(ServerEnvelope(leaderboards));
    Frames(1);
    // Stops the test here if the reply did not complete the task, before its result is
    // dereferenced below.
    ASSERT_TRUE(awaited.GetTask().IsCompletedSuccessfully());
    EXPECT_EQ(TextOf(comm->GetContextForMessage(ProfileResponse("p", "").get_user_profile_response())),
              "plain");
    // This response and the leaderboards one are both empty, yet each finds its own context, so
    // the message type counts in the lookup as well as the fields.
    EXPECT_EQ(TextOf(comm->GetContextForMessage(user::GetTimedEventsResponse())), "registered");
    EXPECT_EQ(TextOf(comm->GetContextForMessage(*awaited.GetTask().GetResult())), "awaited");

    // Only a service connection keeps contexts.
    auto [plainEnd, peer] = CorvaTest::MemoryChannel::CreatePair();
    auto basic = Orvex::Net::NetworkComm::Create(plainEnd);
    SendOperation other = basic->CreateSendOperation(Make(user::GetUserProfileRequest()));
    EXPECT_THROW((void)NetworkExtension::Send(other, std::string("x")), Platform::InvalidOperationException);
}

// ---- receiving -----------------------------------------------------------------------

TEST_F(CommonNetworkCommTest, AnEnvelopeThatCannotBeOpenedIsDroppedAndReadingGoesOn) {
    comm->StartSession();
    // The listener runs on the read thread, so the count can be checked without running a frame.
    Mailbox<int> got;
    (void)comm
        ->CreateMessageListener<user::GetUserProfileResponse>(
            [&](const user::GetUserProfileResponse&) { got.Push(1); })
        .OnBackgroundThread()
        .Register();
    // An envelope whose server union has no message selected, which is the first of the two errors
    // expected in the log.
    ServerSends(ServerEnvelope(user::FromServer()));
    ServerSends(Make(vorlink::common_proto::Ping()));  // not an envelope
    // A good message after the two bad ones shows that the read thread survived both.
    ServerSends(ServerEnvelope(ProfileResponse("after", "")));
    EXPECT_EQ(got.PushedCount(), 1u);
    const auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[CommonNetworkComm] Dropped a received message: Empty Message From Server");
    // rfind with position 0 compares the start of the text only, so the rest of the cast error may
    // vary.
    EXPECT_EQ(errors[1].rfind("[CommonNetworkComm] Dropped a received message: Unable to cast object of type "
                              "'vorlink::common_proto::Ping'",
                              0),
              0u)
        << errors[1];
    EXPECT_TRUE(client->IsOpen());
}

// ---- closing -------------------------------------------------------------------------

TEST_F(CommonNetworkCommTest, CloseReportsARequestedCloseOnce) {
    comm->StartSession();
    comm->Close();
    // Popping with no wait requires the report to be there already: Close makes it before
    // returning, not on a later frame.
    auto reason = closes->Pop(0ms);
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::RequestedClose);
    EXPECT_FALSE(reason->UnexpectedClose());
    EXPECT_EQ(reason->ErrorMsg, "");
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_FALSE(client->IsOpen());
    EXPECT_FALSE(comm->ReachabilityMonitor().IsRunning());
    // Closing again must add no second report.
    comm->Close();
    EXPECT_EQ(closes->PushedCount(), 1u);
}

TEST_F(CommonNetworkCommTest, TheChannelClosingWithAnErrorShutsDownAndReportsItsText) {
    comm->StartSession();
    server->Close();  // the client's end then closes from its read thread
    // This Pop waits, unlike the one after a requested close, because the report comes from the
    // client's read thread.
    auto reason = closes->Pop();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::SocketInternalError);
    EXPECT_EQ(reason->ErrorMsg, "Server Disconnect Socket");
    EXPECT_TRUE(reason->UnexpectedClose());
    EXPECT_FALSE(comm->IsAuthenticated());
    // The session is ended once, by the channel's close; the flag checked above is cleared by that
    // same TerminateSession.
    EXPECT_EQ(comm->TerminateSessionCount(), 1);
    EXPECT_FALSE(comm->ReachabilityMonitor().IsRunning());
    comm->Close();
    EXPECT_EQ(closes->PushedCount(), 1u) << "the report cleared the callback";
}

// The owner lets go of the connection and its channel in the close callback,
// which runs inside the channel's close event on its read thread: both are
// destroyed there, and nothing touches them afterwards.
TEST_F(CommonNetworkCommTest, TheOwnerMayLetGoOfTheConnectionInItsCloseCallback) {
    comm->StartSession();
    // Weak pointers let the test watch both objects go without keeping either alive.
    std::weak_ptr<TestServiceComm> weakComm = comm;
    std::weak_ptr<CorvaTest::MemoryChannel> weakChannel = client;
    struct Owner {
        std::shared_ptr<TestServiceComm> comm;
        std::shared_ptr<CorvaTest::MemoryChannel> channel;
    };
    // Moving leaves the fixture's comm and client null, so it holds neither object any more.
    // ServerSends uses client and cannot be called after this.
    auto owner = std::make_shared<Owner>(Owner{std::move(comm), std::move(client)});
    // The callback holds the owner, and the owner holds the connection that keeps the callback.
    // The two resets break this ring; without them neither weak pointer would expire.
    owner->comm->RegisterOnCommClosedCallback([owner, closes = closes](const CommCloseReason& reason) {
        closes->Push(reason);
        owner->comm.reset();
        owner->channel.reset();
    });
    server->Close();

    // The reason is pushed before the two resets, so having it does not yet mean that either
    // object is gone. That is why the check below pumps frames until both are.
    auto reason = closes->Pop();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->ErrorMsg, "Server Disconnect Socket");
    // The read thread's own hold on the connection goes once the event returns.
    EXPECT_TRUE(
        CorvaTest::PumpFramesUntil(GetEngine(), [&] { return weakComm.expired() && weakChannel.expired(); }));
}

// This side's own close of the channel (as after a failed send) is no
// shut-down, but the server's session went with the connection, and the
// reachability watch stops with it: a closed connection reports no lost
// network. The next open watches again.
TEST_F(CommonNetworkCommTest, TheChannelClosingWithoutAnErrorEndsTheSessionAndKeepsTheCallback) {
    comm->StartSession();
    // Closes the channel directly instead of through comm, so the connection learns of it from the
    // channel's close event. The report is made before this call returns.
    client->Close();
    auto reason = closes->Pop(0ms);
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::RequestedClose);
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_EQ(comm->TerminateSessionCount(), 1);
    EXPECT_FALSE(comm->ReachabilityMonitor().IsRunning());
    // The count is taken after the close, so a single further check during the three one-second
    // frames below would show.
    const int queries = reachability->QueryCount();
    reachability->Set(NetworkReachability::NotReachable);
    Frames(3, 1.0);
    EXPECT_EQ(reachability->QueryCount(), queries) << "the watch stopped";
    EXPECT_EQ(closes->PushedCount(), 1u) << "no lost network for a closed connection";
    // Opening checks reachability at once, so the network has to be back before the channel opens
    // again or that check would report a loss.
    reachability->Set(NetworkReachability::ReachableViaLocalAreaNetwork);

    // Open again without a session: the ended session's listeners are gone.
    ASSERT_TRUE(server->WaitUntilClosed());
    ASSERT_TRUE(server->OpenAsync().GetResult());
    ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    EXPECT_TRUE(comm->ReachabilityMonitor().IsRunning());
    // Authenticated without StartSession, so no new heartbeat listeners exist. A pong or a close
    // after this could come only from listeners left over from the first session.
    comm->MarkAuthenticated();
    ServerSends(ServerPing(5));
    user::FromServer error;
    error.mutable_connection_error()->set_reason(user::ConnectionError_Reason_PING_TIMEOUT);
    ServerSends(ServerEnvelope(error));
    Frames(2);
    // Nothing was written in the first session either, so one pong would make this 1.
    EXPECT_EQ(client->Sent().size(), 0u) << "no pong from the old ping listener";
    EXPECT_EQ(closes->PushedCount(), 1u) << "no close from the old connection-error listener";
    comm->Close();
    // One report from the channel's close and one from this Close: a close without an error leaves
    // the callback in place.
    EXPECT_EQ(closes->PushedCount(), 2u) << "still registered";
}

TEST_F(CommonNetworkCommTest, LostReachabilityClosesOnceWithLostInternetConnection) {
    comm->StartSession();
    EXPECT_EQ(reachability->QueryCount(), 1) << "the first check runs when the channel opens";
    // Three frames of one second give three checks on top of the one made at opening, hence 4.
    Frames(3, 1.0);
    EXPECT_EQ(reachability->QueryCount(), 4) << "then one a second";
    EXPECT_EQ(closes->PushedCount(), 0u);

    reachability->Set(NetworkReachability::NotReachable);
    // One more second brings the fifth check, the first to see the loss, and the close is reported
    // within that frame.
    Frames(1, 1.0);
    auto reason = closes->Pop(0ms);
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::LostInternet);
    EXPECT_EQ(reason->ErrorMsg, "Lost Internet Connection");
    // The server sent no error here, so this field says nothing about the cause; Cause is what
    // tells a lost network apart.
    EXPECT_EQ(reason->ServerErrorReason, user::ConnectionError_Reason_INTERNAL_ERROR);
    EXPECT_FALSE(client->IsOpen());
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_FALSE(comm->ReachabilityMonitor().IsRunning());

    const int queries = reachability->QueryCount();
    Frames(5, 1.0);
    EXPECT_EQ(closes->PushedCount(), 1u);
    EXPECT_EQ(reachability->QueryCount(), queries) << "the watch stopped";
    EXPECT_EQ(comm->TerminateSessionCount(), 1);

    // The next open starts the watch again.
    reachability->Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Reporting the loss used up the earlier callback, so a later report needs a new registration.
    RegisterCloseCallback();
    ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    EXPECT_TRUE(comm->ReachabilityMonitor().IsRunning());
    Frames(2, 1.0);
    // One check at opening and one for each of the two frames: from 5 the count goes to 8.
    EXPECT_EQ(reachability->QueryCount(), queries + 3);
    EXPECT_EQ(closes->PushedCount(), 1u) << "a carrier network counts as reachable";
}

TEST_F(CommonNetworkCommTest, SwitchingChannelsLetsGoOfTheOldOneAndTheNextOpenWatchesTheNewOne) {
    comm->StartSession();
    auto [newClient, newServer] = CorvaTest::MemoryChannel::CreatePair();
    // The switch closes the old channel and ends its session but makes no report, so the close
    // callback stays registered for the new channel.
    comm->SwitchChannel(newClient);
    EXPECT_FALSE(client->IsOpen());
    EXPECT_EQ(closes->PushedCount(), 0u) << "the old channel's close is not reported";
    EXPECT_FALSE(comm->IsAuthenticated()) << "the session ended with the old channel";
    EXPECT_EQ(comm->TerminateSessionCount(), 1);

    ASSERT_TRUE(newServer->OpenAsync().GetResult());
    ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    // Opening the channel does not bring a session with it; the gate stays shut until StartSession
    // runs again.
    EXPECT_EQ(comm->SendMessage(Make(user::GetUserProfileRequest()))->SendStatus(),
              SendOperation::Status::FailedToSend)
        << "no session on the new channel yet";
    comm->StartSession();
    (void)comm->SendMessage(Make(user::GetUserProfileRequest()));
    // Just the request sent after StartSession is there, as the refused one wrote nothing.
    EXPECT_EQ(newClient->Sent().size(), 1u);
    newServer->Close();
    // The callback registered in SetUp, before the switch, receives the close of the new channel.
    auto reason = closes->Pop();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->ErrorMsg, "Server Disconnect Socket");
}

TEST(NetworkReachabilityMonitor, ChecksAtOnceThenEachIntervalUntilStopped) {
    // This test has no fixture, so it boots an engine of its own, whose frames drive the monitor's
    // interval.
    Platform::Engine engine;
    engine.Boot();
    auto reachability = std::make_shared<Platform::Net::FakeReachability>();
    int lost = 0;
    Orvex::Net::NetworkReachabilityMonitor monitor([&] { ++lost; }, Orvex::Net::TimeSpan(0.5), reachability);
    monitor.Start();
    EXPECT_EQ(reachability->QueryCount(), 1);
    // Four frames of 0.25 seconds make one second, or two intervals of 0.5: with the check made by
    // Start the count is 3.
    engine.RunFrames(4, 0.25);
    EXPECT_EQ(reachability->QueryCount(), 3);
    monitor.Stop();
    engine.RunFrames(4, 0.25);
    EXPECT_EQ(reachability->QueryCount(), 3);

    reachability->Set(NetworkReachability::NotReachable);
    // The callback runs inside Start, before any frame, and the monitor stops itself after telling
    // of the loss. This start adds one check, so the count ends at 4 however many frames follow.
    monitor.Start();
    EXPECT_EQ(lost, 1) << "a loss found at once is told at once";
    EXPECT_FALSE(monitor.IsRunning());
    engine.RunFrames(4, 0.25);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(reachability->QueryCount(), 4);
}

}  // namespace
