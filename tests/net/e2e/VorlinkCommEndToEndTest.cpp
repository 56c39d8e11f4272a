// The user-service client against the loopback backend over real TLS: the
// session, the heartbeat, every close reason, context ids, compression, the
// lobby relay, direct lobby connections and a change of endpoint. The client's waits run on the engine
// clocks; while real I/O proceeds the tests step zero-length frames.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_gameplay_user.pb.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "duvessa_user.pb.h"
#include "net/backend/NetworkExtension.h"
#include "net/backend/VorlinkComm.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "net/lobby/DuvessaComm.h"
#include "platform/net/IReachability.h"
#include "platform/net/ISocket.h"
#include "platform/util/Exceptions.h"
#include "protocol/user/ContextId.h"
#include "protocol/user/MessageSupport.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackServer.h"
#include "support/Mailbox.h"
#include "support/TestBackend.h"

namespace {

namespace user = vorlink::user_proto;
namespace lobby = duvessa::user_proto;
using CorvaTest::BackendConnection;
using CorvaTest::BackendExchange;
using CorvaTest::TestBackend;
using Orvex::Net::CommCloseReason;
using Orvex::Net::DuvessaComm;
using Orvex::Net::MessageId;
using Orvex::Net::Object;
using Orvex::Net::VorlinkComm;
using Cause = CommCloseReason::CauseScope;
using namespace std::chrono_literals;

// Encodes a message id the way it travels in a context_id field, so a test can compare raw bytes.
// The session test, for example, expects IdBytes(1) both on the request and echoed on its answer.
std::string IdBytes(std::uint64_t id) { return ::Vorlink::UserProto::ContextIdToBytes(id); }

// Builds equal content on each call. The first session test relies on that: it compares what the
// backend received with a fresh call, so nothing here may vary between calls.
user::CreateSessionRequest SessionRequest() {
    user::CreateSessionRequest request;
    request.mutable_account_credentials()->mutable_user_store()->set_auth_token("device-token");
    request.set_platform(user::ANDROID);
    request.set_client_version("1.4.0");
    return request;
}

// The signature is derived from the data, so a test can tell which properties were used.
// Signed("duvessa", "lobby-1") carries "signature-of-lobby-1", the text the direct lobby sign-in
// looks for.
user::SignedUserProperties Signed(const std::string& service, const std::string& data) {
    user::SignedUserProperties properties;
    properties.set_service(service);
    properties.set_game_opaque_data(data);
    properties.set_signature("signature-of-" + data);
    return properties;
}

// Fills the success branch of the answer; the id and the display name are what the tests use to
// tell several answers apart.
user::GetUserProfileResponse Profile(const std::string& id, const std::string& name) {
    user::GetUserProfileResponse response;
    response.mutable_success()->set_id(id);
    response.mutable_success()->set_display_name(name);
    return response;
}

// Sockets of another factory whose writes fail while FailWrites is on, as
// when the network drops a write: the channel then closes from this side,
// quietly (no error text).
class WriteFailingSockets final : public Platform::Net::ISocketFactory {
public:
    explicit WriteFailingSockets(std::shared_ptr<Platform::Net::ISocketFactory> inner)
        : inner_(std::move(inner)) {}

    // Each socket gets the factory's own flag rather than a copy of its value, so a later
    // FailWrites also reaches sockets handed out before it.
    [[nodiscard]] std::shared_ptr<Platform::Net::ISocket> CreateSocket() override {
        return std::make_shared<Socket>(inner_->CreateSocket(), failing_);
    }
    // Takes effect at the next Write of each socket from this factory. It has to be turned off
    // again before a new connection is opened, because the new socket shares the flag.
    void FailWrites(bool fail) { failing_->store(fail); }

private:
    // Forwards each call to the real socket and interferes with Write alone, so reads, the TLS
    // handshake call and closing behave as they do without the wrapper.
    class Socket final : public Platform::Net::ISocket {
    public:
        Socket(std::shared_ptr<Platform::Net::ISocket> inner, std::shared_ptr<std::atomic<bool>> failing)
            : inner_(std::move(inner)), failing_(std::move(failing)) {}

        std::size_t Read(std::span<std::uint8_t> buffer) override { return inner_->Read(buffer); }
        void Write(std::span<const std::uint8_t> bytes) override {
            // Checked on each write, before the inner socket is touched: a failing write puts none
            // of its bytes on the wire and surfaces as a connection reset.
            if (failing_->load()) {
                throw Platform::Net::SocketException(Platform::Net::SocketError::ConnectionReset,
                                                     "write dropped");
            }
            inner_->Write(bytes);
        }
        void Flush() override { inner_->Flush(); }
        void Connect(const std::string& host, int port) override { inner_->Connect(host, port); }
        void AuthenticateAsClient(const std::string& host) override { inner_->AuthenticateAsClient(host); }
        void SetReadTimeout(int milliseconds) override { inner_->SetReadTimeout(milliseconds); }
        bool Connected() const override { return inner_->Connected(); }
        bool PollDisconnected() override { return inner_->PollDisconnected(); }
        void Close() noexcept override { inner_->Close(); }

    private:
        std::shared_ptr<Platform::Net::ISocket> inner_;
        std::shared_ptr<std::atomic<bool>> failing_;
    };

    std::shared_ptr<Platform::Net::ISocketFactory> inner_;
    // Shared with the sockets, so one that outlives the factory still has a valid flag. It is
    // atomic because a test can flip it while another thread is writing.
    std::shared_ptr<std::atomic<bool>> failing_ = std::make_shared<std::atomic<bool>>(false);
};

// What the session callbacks received (they run on the main thread).
struct SessionOutcome {
    std::vector<user::CreateSessionResponse> successes;
    std::vector<user::ConnectionError> failures;
};

// The client units requests of one kind in a connection's received unions.
std::vector<user::FromClient> ReceivedOfCase(const BackendConnection& connection,
                                             user::FromClient::ContentCase kind) {
    std::vector<user::FromClient> found;
    for (const user::FromClient& received : connection.Received()) {
        // Arrival order is kept, so index 0 is the earliest request of that kind on the
        // connection.
        if (received.content_case() == kind) found.push_back(received);
    }
    return found;
}

// Holds one backend and one client per test. A test sets the backend's answers, calls MakeClient
// or MakeRelayClient, then Open for a bare channel or Connect for a channel with a session. The
// callbacks write into the shared `outcome` and `closes`, which the test reads while pumping
// frames.
class VorlinkCommEndToEndTest : public CorvaTest::CoreTest {
protected:
    static constexpr auto PingInterval = 100ms;

    void SetUp() override { backend = MakeBackend(); }

    // Takes things down from the client inwards: the client goes while its backend still runs, the
    // backend's list of problems is checked while it still exists, and the base fixture comes
    // last. A test whose client breaks the protocol on `backend` therefore fails here even if its
    // own checks passed.
    void TearDown() override {
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        CoreTest::TearDown();
    }

    // Backends of one test share an authority, as the hosts of one service do.
    std::unique_ptr<TestBackend> MakeBackend(std::chrono::milliseconds pingInterval = PingInterval) {
        CorvaTest::TestBackendOptions options;
        // The first call, from SetUp, finds no backend and leaves the option at its default; a
        // later call takes over the authority, so a client that trusts one backend also trusts the
        // next.
        if (backend) options.Pki = backend->Pki();
        options.PingInterval = pingInterval;
        // A hundred times the default ping interval, which leaves ample room for a pong that a
        // busy machine delays.
        options.PingTimeout = 10s;
        // Platform() gives the client this same object, so a loss of reachability played on the
        // backend's side is what the client's monitor sees.
        options.Reachability = reachability;
        return std::make_unique<TestBackend>(options);
    }

    // The client as the game makes it, trusting the backend's authority.
    void MakeClient(int readTimeoutMilliseconds = Orvex::Net::BackendReadStreamTimeoutInMilliseconds) {
        comm =
            VorlinkComm::CreateVorlinkComm(backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
                                           readTimeoutMilliseconds, Platform());
        // Shared with the relay path, so both kinds of client have the same settings, session
        // time-out and close callback before anything is opened.
        Prepare();
    }

    // Relay mode from the factory, or turned on afterwards as the game's
    // connection manager does.
    void MakeRelayClient(bool fromTheFactory) {
        // Both branches must leave an equivalent client, since RelayModeTest runs the same checks
        // on either. They run before the channel is opened.
        if (fromTheFactory) {
            comm = VorlinkComm::CreateVorlinkCommWithDuvessaRelay(
                backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
                std::make_shared<PelloranDuvessaExtension>(),
                Orvex::Net::BackendReadStreamTimeoutInMilliseconds, Platform());
            Prepare();
            return;
        }
        MakeClient();
        // An ordinary client starts with the relay off, so what the test sees later is the work of
        // the activation on the next line.
        EXPECT_FALSE(comm->Settings().RelayDuvessaMessages);
        comm->ActivateDuvessaRelayMode(std::make_shared<PelloranDuvessaExtension>());
    }

    // Read when the client is made. A test that wants its own sockets has to assign `sockets`
    // before MakeClient; otherwise the client gets the factory that trusts the backend's
    // certificate.
    Orvex::Net::VorlinkCommPlatform Platform() const {
        return Orvex::Net::VorlinkCommPlatform{sockets ? sockets : backend->TrustingSocketFactory(),
                                               reachability};
    }

    void Prepare() {
        comm->SetupCommSettings(Orvex::Net::CommSettings{Orvex::Net::CallbackLifetimeBehaviour::Permanent});
        // The timing tests count against these two seconds in engine frames of 20 ms: 100 frames
        // reach the limit, so 99 stay below it and 101 are past it.
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(2.0);
        RegisterCloseCallback();
    }

    // One registration serves one close. Tests that reopen call this again after the close, and
    // the refused-session test counts exactly one push per close, two in all, after registering
    // twice. The lambda copies the shared pointer to the mailbox, so it does not depend on the
    // fixture staying alive.
    void RegisterCloseCallback() {
        comm->RegisterOnCommClosedCallback(
            [closes = closes](const CommCloseReason& reason) { closes->Push(reason); });
    }

    // Steps the engine until the condition holds, and returns false if it never does. Session
    // callbacks run on the main thread, so a test that merely blocked there would not see them
    // arrive.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // Opens on the main thread, as the game does, and returns the server's side.
    std::shared_ptr<BackendConnection> Open(TestBackend& server) {
        // Connections are numbered from 0 in order of arrival, so the count before the open is the
        // index of the new one: with one earlier connection, `before` is 1 and Connection(1) is
        // returned.
        const int before = server.ConnectionCount();
        Platform::Task<bool> opened = comm->OpenChannelAsync();
        EXPECT_TRUE(Pump([&] { return opened.IsCompleted(); }));
        // These are EXPECT checks because the fatal ASSERT macros need a function returning void;
        // after a failure the helper goes on and the caller sees the result.
        EXPECT_TRUE(opened.IsCompletedSuccessfully() && opened.GetResult()) << "the channel did not open";
        // The client's open and the backend's bookkeeping finish on different threads, so the
        // channel may be open before the backend has counted it. Without this wait,
        // Connection(before) could be asked for too early.
        EXPECT_TRUE(Pump([&] { return server.ConnectionCount() > before; }));
        return server.Connection(before);
    }
    std::shared_ptr<BackendConnection> Open() { return Open(*backend); }

    void StartSession(const VorlinkComm::ExtraMessages& extraMessages = {}) {
        // The callbacks capture copies of the shared pointer to the outcome, so a late callback
        // still writes to live memory. Calling this does not wait; the caller pumps until a
        // success or a failure shows up.
        comm->CreateSession(
            SessionRequest(), extraMessages,
            [outcome = outcome](const user::CreateSessionResponse& response) {
                outcome->successes.push_back(response);
            },
            [outcome = outcome](const user::ConnectionError& error) { outcome->failures.push_back(error); });
    }

    // Opens and creates a session with the backend's answer.
    std::shared_ptr<BackendConnection> Connect() {
        auto connection = Open();
        // Compares with the count from before the request, so this also works for a second or
        // later session in the same test, where `successes` is already not empty.
        const std::size_t before = outcome->successes.size();
        StartSession();
        EXPECT_TRUE(Pump([&] { return outcome->successes.size() > before; })) << "no session";
        return connection;
    }

    // Good for the first close of a test. PushedCount counts pushes over the mailbox's life,
    // including those already popped, so once a close has been taken the wait ends at once and the
    // pop may find nothing. Tests expecting a second close wait for a count of 2 and pop for
    // themselves.
    std::optional<CommCloseReason> WaitForClose() {
        if (!Pump([&] { return closes->PushedCount() > 0; })) return std::nullopt;
        return closes->Pop(0ms);
    }

    // One object shared by the backend's options and the client's platform, so both sides agree on
    // whether the network can be reached.
    std::shared_ptr<Platform::Net::FakeReachability> reachability =
        std::make_shared<Platform::Net::FakeReachability>();
    // The client's sockets (null: the backend's trusting ones).
    std::shared_ptr<Platform::Net::ISocketFactory> sockets;
    std::unique_ptr<TestBackend> backend;
    std::shared_ptr<VorlinkComm> comm;
    // Collects the results of the sessions of a test without resetting between them, so a test
    // with two sessions compares sizes of 1 and then 2.
    std::shared_ptr<SessionOutcome> outcome = std::make_shared<SessionOutcome>();
    // A mailbox rather than a plain vector because a close can be reported from the channel's read
    // thread: one test below blocks on it while no frame runs and still gets its reason.
    std::shared_ptr<CorvaTest::Mailbox<CommCloseReason>> closes =
        std::make_shared<CorvaTest::Mailbox<CommCloseReason>>();
};

// ---- session creation -------------------------------------------------------------

TEST_F(VorlinkCommEndToEndTest, ASessionIsCreatedOverTlsOnceAndAnnouncesItsContentVersion) {
    user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
    // The entry without a name comes first on purpose: the announced version must come from the
    // named entry (42) and not simply from the first element of the list (7).
    response.add_shared_config_infos()->mutable_qbx()->set_version(7);
    auto* named = response.add_shared_config_infos()->mutable_named();
    named->set_name("configuration");
    named->set_version(42);
    backend->AnswerWith<user::CreateSessionRequest>(response);
    MakeClient();
    std::vector<std::int32_t> versions;
    // Registered before the session is requested, because the version is announced as part of
    // handling the session's answer.
    comm->RegisterToNewContentVersion([&versions](std::int32_t version) { versions.push_back(version); });
    auto connection = Open();
    ASSERT_TRUE(connection);
    // An open channel alone does not authenticate; that takes the session's answer.
    EXPECT_FALSE(comm->IsAuthenticated());

    StartSession();
    ASSERT_TRUE(Pump([&] { return !outcome->successes.empty(); }));
    ASSERT_EQ(outcome->successes.size(), 1u);
    EXPECT_TRUE(Protocol::Equals(outcome->successes[0], response));
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_TRUE(comm->IsAuthenticated());
    EXPECT_EQ(versions, std::vector<std::int32_t>{42}) << "the first named entry, past the wallet's";

    const auto requests = ReceivedOfCase(*connection, user::FromClient::kCreateSessionRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].context_id(), IdBytes(1)) << "the first request of the connection";
    EXPECT_TRUE(Protocol::Equals(requests[0].create_session_request(), SessionRequest()));
    EXPECT_EQ(connection->Sent().front().clientContextId, IdBytes(1)) << "the answer echoes it";

    // A second request while authenticated sends nothing and calls nothing.
    StartSession();
    // 150 frames of 20 ms are 3 s, more than the two-second session time-out, so a second request
    // that was wrongly pending would have reported its failure by now.
    Frames(150);
    EXPECT_EQ(ReceivedOfCase(*connection, user::FromClient::kCreateSessionRequest).size(), 1u);
    EXPECT_EQ(outcome->successes.size(), 1u);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_EQ(closes->PushedCount(), 0u);
}

TEST_F(VorlinkCommEndToEndTest, AConnectionErrorAnswerFailsTheSessionAndClosesAsRequested) {
    // Answers the session request itself with a connection error. As a reply it settles the
    // pending request, unlike an error pushed during a session, which reaches the close callback
    // as a server error.
    backend->On<user::CreateSessionRequest>([](const user::CreateSessionRequest&, BackendExchange& exchange) {
        user::ConnectionError error;
        error.set_reason(user::ConnectionError::BAD_CLIENT_VERSION);
        exchange.Reply(error);
    });
    MakeClient();
    auto connection = Open();
    StartSession();

    ASSERT_TRUE(Pump([&] { return !outcome->failures.empty(); }));
    EXPECT_EQ(outcome->failures[0].reason(), user::ConnectionError::BAD_CLIENT_VERSION);
    auto reason = WaitForClose();
    ASSERT_TRUE(reason);
    // The client closes because its session failed, so the cause is its own request, with no error
    // text. The server's reason is found in the failure callback instead.
    EXPECT_EQ(reason->Cause, Cause::RequestedClose);
    EXPECT_FALSE(reason->UnexpectedClose());
    EXPECT_TRUE(reason->ErrorMsg.empty());
    // The backend notices the closed socket on its own thread, later than the client's callback,
    // so its view has to be waited for.
    EXPECT_TRUE(Pump([&] { return connection->IsClosed(); }));
    EXPECT_TRUE(connection->ClosedByClient());
    EXPECT_TRUE(outcome->successes.empty());
    EXPECT_FALSE(comm->IsAuthenticated());
}

TEST_F(VorlinkCommEndToEndTest, AnUnansweredSessionRequestTimesOutOnTheEngineClockAsInternalError) {
    // The backend still records the request but sends no answer, which leaves the client's
    // time-out as the thing that ends the attempt.
    backend->Ignore<user::CreateSessionRequest>();
    MakeClient();
    auto connection = Open();
    StartSession();
    // This wait steps zero-length frames, so it uses up none of the two engine seconds that are
    // counted out next.
    ASSERT_TRUE(Pump([&] { return !connection->Received().empty(); }));

    Frames(99);  // 1.98 s of the 2 s
    EXPECT_TRUE(outcome->failures.empty());
    // Brings the total to 101 frames, or 2.02 s, just past the limit.
    Frames(2);
    ASSERT_EQ(outcome->failures.size(), 1u);
    EXPECT_EQ(outcome->failures[0].reason(), user::ConnectionError::INTERNAL_ERROR);
    // Popped without waiting and without pumping: the close must already have been reported within
    // the frame that reported the failure.
    auto reason = closes->Pop(0ms);
    ASSERT_TRUE(reason) << "the close follows the failure at once";
    EXPECT_EQ(reason->Cause, Cause::RequestedClose);
    EXPECT_TRUE(Pump([&] { return connection->ClosedByClient(); }));
    EXPECT_TRUE(outcome->successes.empty());
}

TEST_F(VorlinkCommEndToEndTest, TheSessionKeepsSignedPropertiesAndFilesLaterPushes) {
    user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
    *response.add_signed_user_properties_list() = Signed("gameplay", "gp-1");
    *response.add_signed_user_properties_list() = Signed("wallet", "unknown");
    *response.add_signed_user_properties_list() = Signed("duvessa", "lobby-1");
    backend->AnswerWith<user::CreateSessionRequest>(response);
    MakeClient();
    auto connection = Connect();
    auto& properties = comm->GetServicesPropertyManager();
    // The properties arrived in the session's answer, so they must be in place once Connect has
    // returned.
    ASSERT_TRUE(properties.ReceivedSignedUserProperties());
    EXPECT_TRUE(Protocol::Equals(*properties.DuvessaSignedUserProperties(), Signed("duvessa", "lobby-1")));
    EXPECT_TRUE(Protocol::Equals(*properties.GameplaySignedUserProperties(), Signed("gameplay", "gp-1")));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{std::string(Orvex::Net::IgnoredSignedUserPropertiesPrefix) +
                                       "Signed user properties for an unknown service: 'wallet'. "
                                       "(Parameter 'properties')"})
        << "a service the client does not know is skipped, the session goes on";

    // Sent by the server unasked, after the session was made; it replaces the stored properties of
    // that one service.
    connection->Push(Signed("duvessa", "lobby-2"));
    EXPECT_TRUE(Pump([&] {
        return Protocol::Equals(*properties.DuvessaSignedUserProperties(), Signed("duvessa", "lobby-2"));
    }));

    // Signed properties belong to the session, so a close must drop them at once; the checks that
    // follow do not pump.
    comm->Close();
    EXPECT_FALSE(properties.DuvessaSignedUserProperties());
    EXPECT_FALSE(properties.GameplaySignedUserProperties());
}

TEST_F(VorlinkCommEndToEndTest, ExtraMessagesGoOutAfterTheSessionAndSuccessWaitsForTheirAnswers) {
    backend->AnswerWith<user::GetUserProfileRequest>(Profile("loopback-user-1", "Ada"));
    MakeClient();
    auto connection = Open();
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    user::GetUserProfileRequest profileRequest;
    profileRequest.set_user_id("loopback-user-1");
    // Pairs the type of the awaited answer with the request to send. The type is what counts a
    // step, as this request travels without an id to match.
    const VorlinkComm::ExtraMessages extra{
        {typeid(user::GetUserProfileResponse), Object::Make(profileRequest)}};
    comm->CreateSessionWithProgress(
        SessionRequest(), extra,
        [&steps](const Orvex::Net::CreateSessionProgress& progress) {
            steps.emplace_back(progress.Count, progress.Total);
        },
        [](const user::ConnectionError&) { ADD_FAILURE() << "the session failed"; });
    ASSERT_TRUE(Pump([&] { return steps.size() == 2; }));
    // The total is the session's own answer plus one extra message, which makes 2: the session
    // gives {1, 2} and the profile gives {2, 2}.
    EXPECT_EQ(steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 2}}));

    const auto received = connection->Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].content_case(), user::FromClient::kCreateSessionRequest);
    EXPECT_EQ(received[1].content_case(), user::FromClient::kGetUserProfileRequest)
        << "sent once the session admits it";
    EXPECT_TRUE(received[1].context_id().empty()) << "a plain send carries no id";
}

// The listeners counting a session's steps belong to its connection: when it
// closes before the extra answers came, they end with it, and the next
// session's answers count only for that session.
TEST_F(VorlinkCommEndToEndTest, ExtraMessageStepsEndWithTheirConnection) {
    backend->On<user::GetUserProfileRequest>(
        [](const user::GetUserProfileRequest&, BackendExchange& exchange) {
            // Returning without a reply leaves the first session one step short, so its listeners
            // are still waiting when its connection closes.
            if (exchange.Connection().Index() == 0) return;  // the first connection never answers it
            exchange.Reply(Profile("loopback-user-1", "Ada"));
        });
    MakeClient();
    user::GetUserProfileRequest profileRequest;
    profileRequest.set_user_id("loopback-user-1");
    const VorlinkComm::ExtraMessages extra{
        {typeid(user::GetUserProfileResponse), Object::Make(profileRequest)}};
    using Steps = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // Each session gets its own list, held by a shared pointer that its callback copies, so a step
    // counted for the wrong session shows up in the wrong list.
    auto first = std::make_shared<Steps>();
    auto second = std::make_shared<Steps>();
    auto startSession = [&](const std::shared_ptr<Steps>& steps) {
        comm->CreateSessionWithProgress(
            SessionRequest(), extra,
            [steps](const Orvex::Net::CreateSessionProgress& progress) {
                steps->emplace_back(progress.Count, progress.Total);
            },
            [](const user::ConnectionError&) { ADD_FAILURE() << "the session failed"; });
    };

    auto firstConnection = Open();
    startSession(first);
    // Both conditions are needed: the session step has been counted and the backend holds both
    // requests. The close then falls exactly while the extra answer is outstanding.
    ASSERT_TRUE(Pump([&] { return first->size() == 1 && firstConnection->Received().size() == 2; }));
    comm->Close();
    ASSERT_TRUE(Pump([&] { return firstConnection->IsClosed(); }));

    RegisterCloseCallback();
    (void)Open();
    startSession(second);
    ASSERT_TRUE(Pump([&] { return second->size() == 2; }));
    // A few more frames give a stray extra step time to appear before the lists are compared.
    Frames(5);
    EXPECT_EQ(*second, (Steps{{1, 2}, {2, 2}}));
    EXPECT_EQ(*first, (Steps{{1, 2}})) << "the ended session counts no later answer";
}

TEST_F(VorlinkCommEndToEndTest, AfterACloseTheSameConnectionOpensAgainAndIdsKeepCounting) {
    MakeClient();
    auto first = Connect();
    comm->Close();
    ASSERT_TRUE(Pump([&] { return first->IsClosed(); }));
    EXPECT_FALSE(comm->IsAuthenticated());

    RegisterCloseCallback();
    auto second = Connect();
    ASSERT_EQ(outcome->successes.size(), 2u);
    const auto request = ReceivedOfCase(*second, user::FromClient::kCreateSessionRequest);
    ASSERT_EQ(request.size(), 1u);
    // The id counter belongs to the client and not to the connection: the first session used 1, so
    // the first request on the new connection carries 2.
    EXPECT_EQ(request[0].context_id(), IdBytes(2));
    EXPECT_TRUE(Pump([&] { return second->PongsMatched() >= 2; })) << "the new session has its heartbeat";
}

// ---- connection lifecycle ------------------------------------------------------------------

TEST_F(VorlinkCommEndToEndTest,
       ARequestWhoseConnectionDroppedIsSettledThereAndItsTimeOutSparesTheNextSession) {
    // Connection 0 is closed with its request unanswered and later ones are answered normally, so
    // a single handler serves both halves of the test.
    backend->On<user::CreateSessionRequest>([](const user::CreateSessionRequest&, BackendExchange& exchange) {
        if (exchange.Connection().Index() == 0) {
            exchange.Connection().CloseCleanly();
            return;
        }
        exchange.Reply(TestBackend::DefaultSessionResponse());
    });
    MakeClient();
    (void)Open();
    StartSession();
    auto dropped = WaitForClose();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->Cause, Cause::SocketInternalError);
    // The drop must settle the pending request by itself. Pumped frames have no length, so the
    // two-second time-out cannot be what produced this failure.
    EXPECT_TRUE(Pump([&] { return !outcome->failures.empty(); })) << "settled at the close";

    RegisterCloseCallback();
    auto second = Connect();
    Frames(110);  // 2.2 s: past the first request's 2 s time-out
    ASSERT_EQ(outcome->failures.size(), 1u) << "the first request's time-out reports nothing";
    EXPECT_EQ(outcome->failures[0].reason(), user::ConnectionError::INTERNAL_ERROR);
    EXPECT_EQ(outcome->successes.size(), 1u);
    EXPECT_TRUE(comm->IsAuthenticated());
    // The one push is the first connection's drop. A second would mean that the old request's
    // time-out had closed the new connection.
    EXPECT_EQ(closes->PushedCount(), 1u) << "the signed-in connection stays open";
    EXPECT_FALSE(second->IsClosed());
    EXPECT_TRUE(Pump([&] { return second->PongsMatched() >= 1; }));
}

TEST_F(VorlinkCommEndToEndTest, AFailedSendEndsTheSessionSoTheNextOneIsRequested) {
    ExpectLoggedExceptions();  // the dropped write
    auto failing = std::make_shared<WriteFailingSockets>(backend->TrustingSocketFactory());
    // Must come before MakeClient, which reads `sockets` once when it builds the client.
    sockets = failing;
    MakeClient();
    auto first = Connect();
    // Switched on after the session exists, since creating it needs working writes.
    failing->FailWrites(true);
    user::GetUserProfileRequest request;
    request.set_user_id("loopback-user-1");
    // The failure is known when the call returns, from the status of the operation; no answer or
    // frame is involved.
    EXPECT_EQ(comm->SendMessage(Object::Make(request))->SendStatus(),
              Orvex::Net::SendOperation::Status::FailedToSend);
    auto reason = WaitForClose();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::RequestedClose) << "this side's own close carries no error";
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_TRUE(Pump([&] { return first->IsClosed(); }));

    // The next connection's socket shares the flag, so writes have to work again before Connect.
    failing->FailWrites(false);
    // Would fail if the client still believed it was signed in: a session request made while
    // authenticated sends nothing and calls nothing back.
    auto second = Connect();
    ASSERT_EQ(outcome->successes.size(), 2u);
    EXPECT_EQ(ReceivedOfCase(*second, user::FromClient::kCreateSessionRequest).size(), 1u);
    EXPECT_TRUE(Pump([&] { return second->PongsMatched() >= 2; }));
    EXPECT_EQ(second->UnexpectedPongs(), 0) << "one ping listener, one pong per ping";
}

TEST_F(VorlinkCommEndToEndTest, ASessionRefusedAfterACloseIsReportedOnceAsTheRefusal) {
    MakeClient();
    (void)Connect();
    comm->Close();
    // No frame is stepped between Close and this check, so an explicit close must be reported
    // before the call returns.
    ASSERT_EQ(closes->PushedCount(), 1u);
    (void)closes->Pop(0ms);
    // Installed after the first session, which therefore got the default answer; this refusal
    // meets just the second.
    backend->On<user::CreateSessionRequest>([](const user::CreateSessionRequest&, BackendExchange& exchange) {
        user::ConnectionError error;
        error.set_reason(user::ConnectionError::BAD_ACCOUNT_CREDENTIALS);
        exchange.Reply(error);
    });
    RegisterCloseCallback();
    auto second = Open();
    StartSession();

    // Waits for both the failure and the second close, as either may be seen first. The count is 2
    // because the first close, already popped, is still included.
    ASSERT_TRUE(Pump([&] { return !outcome->failures.empty() && closes->PushedCount() == 2; }));
    // Leaves room for a duplicate report to arrive before the counts are checked.
    Frames(5);
    ASSERT_EQ(outcome->failures.size(), 1u);
    EXPECT_EQ(outcome->failures[0].reason(), user::ConnectionError::BAD_ACCOUNT_CREDENTIALS);
    auto reason = closes->Pop(0ms);
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::RequestedClose)
        << "the refused session's own close, not the first session's connection-error listener: "
        << reason->ErrorMsg;
    EXPECT_EQ(closes->PushedCount(), 2u);
    EXPECT_TRUE(Pump([&] { return second->ClosedByClient(); }));
}

// ---- heartbeat ---------------------------------------------------------------------------

// The read time-out is forty ping intervals, so the connection lives on
// however the machine's load delays a ping, short of two seconds; and the
// backend never pings sooner than its interval, so 45 pongs span at least 44
// intervals (2.2 s), longer than the read time-out: only the pings kept it.
TEST_F(VorlinkCommEndToEndTest, PingsAreAnsweredWithPongsOfTheSameIdAndKeepTheConnectionAlive) {
    constexpr auto interval = 50ms;
    constexpr int readTimeoutMilliseconds = 2000;
    constexpr int pongsNeeded = 45;
    // Checks the arithmetic at build time: 44 intervals of 50 ms are 2200 ms, more than the 2000
    // ms read time-out. Whoever changes one of the three constants has to keep this true, or the
    // test no longer proves that pings keep the connection open.
    static_assert((pongsNeeded - 1) * interval > std::chrono::milliseconds(readTimeoutMilliseconds));
    // The new backend is built before the assignment destroys the old one, so it can still take
    // over the authority. No client exists yet, so nothing is connected to the backend being
    // replaced.
    backend = MakeBackend(interval);
    MakeClient(readTimeoutMilliseconds);
    auto connection = Connect();
    ASSERT_TRUE(Pump([&] { return connection->PongsMatched() >= pongsNeeded; }))
        << "pongs matched: " << connection->PongsMatched();
    EXPECT_EQ(connection->UnexpectedPongs(), 0);
    const auto pongs = ReceivedOfCase(*connection, user::FromClient::kPong);
    ASSERT_GE(pongs.size(), static_cast<std::size_t>(pongsNeeded));
    // Compares with the first pong's id instead of a fixed number, so the test does not depend on
    // where the backend starts counting. If the first id is n, the third pong must carry n + 2.
    for (std::size_t i = 1; i < pongs.size(); ++i) {
        EXPECT_EQ(pongs[i].pong().id(), pongs[0].pong().id() + i) << "each ping's own id, in order";
        EXPECT_TRUE(pongs[i].context_id().empty());
    }
    EXPECT_EQ(closes->PushedCount(), 0u) << "the pings outlast the read time-out";
    EXPECT_TRUE(comm->Channel()->IsOpen());
}

// ---- close reasons --------------------------------------------------------------------------

TEST_F(VorlinkCommEndToEndTest, APushedLoggedInElsewhereReachesTheCloseCallback) {
    user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
    *response.add_signed_user_properties_list() = Signed("duvessa", "lobby-1");
    backend->AnswerWith<user::CreateSessionRequest>(response);
    MakeClient();
    auto connection = Connect();
    // No request is pending, so this error is about the session as a whole: it arrives as a server
    // connection error, with its reason in both the text and the field.
    connection->PushConnectionError(user::ConnectionError::LOGGED_IN_ELSEWHERE);

    auto reason = WaitForClose();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, Cause::ServerConnectionError);
    EXPECT_EQ(reason->ErrorMsg, "Connection Error: LoggedInElsewhere");
    EXPECT_EQ(reason->ServerErrorReason, user::ConnectionError::LOGGED_IN_ELSEWHERE);
    EXPECT_FALSE(comm->IsAuthenticated());
    // The session's answer did bring lobby properties, so this shows that a close caused by the
    // server drops them just as Close does.
    EXPECT_FALSE(comm->GetServicesPropertyManager().ReceivedSignedUserProperties());
    EXPECT_TRUE(Pump([&] { return connection->IsClosed(); }));
    EXPECT_TRUE(connection->ClosedByClient()) << "the client shut the connection down itself";
    // More frames after the report, so that a second one, for instance from the socket closing,
    // would be counted.
    Frames(5);
    EXPECT_EQ(closes->PushedCount(), 1u) << "reported once";
}

// One way the far side ends a session, and what the close callback learns.
struct CloseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters that GoogleTest allows there.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they act on
    // comes in through the two parameters.
    void (*end)(TestBackend& backend, BackendConnection& connection);
    int readTimeoutMilliseconds;
    // Engine time to step after the end (the reachability watch checks each second).
    int framesToStep;
    Cause cause;
    const char* errorMessage;
    // True where the read fails with an exception. The test then expects exactly one logged
    // exception, with the same text as the close reason.
    bool logsTheReadError;
};

// The stalled case has a short read time-out of 1000 ms because that time-out is what it tests.
// The others use 20000 ms so that it cannot fire first. Losing reachability needs engine time: 60
// frames of 20 ms are 1.2 s, enough to reach a check that runs each second.
const CloseCase CloseCases[] = {
    {"CleanClose", [](TestBackend&, BackendConnection& c) { c.CloseCleanly(); }, 20000, 0,
     Cause::SocketInternalError, "Server Disconnect Socket", false},
    {"Stall", [](TestBackend&, BackendConnection& c) { c.Stall(); }, 1000, 0, Cause::SocketInternalError,
     "Unable to read data from the transport connection: the read timed out after 1000 ms.", true},
    {"Reset", [](TestBackend&, BackendConnection& c) { c.Reset(); }, 20000, 0, Cause::SocketInternalError,
     "Unable to read data from the transport connection: Connection reset by peer.", true},
    {"LostReachability", [](TestBackend& b, BackendConnection&) { b.LoseReachability(); }, 20000, 60,
     Cause::LostInternet, "Lost Internet Connection", false},
};

class CloseReasonTest : public VorlinkCommEndToEndTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseReasonTest, EachEndReachesTheCloseCallbackOnceWithItsReason) {
    const CloseCase& c = GetParam();
    // Announced before anything can fail, so that the exception logged by the read is expected by
    // the fixture.
    if (c.logsTheReadError) ExpectLoggedExceptions();
    MakeClient(c.readTimeoutMilliseconds);
    auto connection = Connect();
    // Waits for a working heartbeat, so that the end is played on an established session and not
    // in the middle of its setup.
    ASSERT_TRUE(Pump([&] { return connection->PongsMatched() >= 1; }));

    c.end(*backend, *connection);
    Frames(c.framesToStep);
    auto reason = WaitForClose();
    ASSERT_TRUE(reason) << "no close reported";
    EXPECT_EQ(reason->Cause, c.cause);
    EXPECT_EQ(reason->ErrorMsg, c.errorMessage);
    EXPECT_TRUE(reason->UnexpectedClose());
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_FALSE(comm->ReachabilityMonitor().IsRunning());
    // Another 1.2 s of engine time, so a reachability watch that was still running would get a
    // check in and could report a second close.
    Frames(60);
    EXPECT_EQ(closes->PushedCount(), 1u);
    if (c.logsTheReadError) {
        EXPECT_EQ(log.Texts(Platform::LogLevel::Exception), std::vector<std::string>{c.errorMessage});
    }
}

INSTANTIATE_TEST_SUITE_P(VorlinkCommEndToEnd, CloseReasonTest, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- requests and answers ------------------------------------------------------------------

TEST_F(VorlinkCommEndToEndTest, AnAnswerIsMatchedByItsEchoedContextIdAndAnUnrelatedOneIsNot) {
    backend->On<user::GetUserProfileRequest>(
        [](const user::GetUserProfileRequest& request, BackendExchange& exchange) {
            // Carries an id that the client never gave out: a general listener for the type sees
            // it, but it must not complete the request.
            exchange.ReplyWithContextId(Profile("someone-else", "Stranger"), IdBytes(9999));
            // A push has no context id at all, which the listener sees as id 0.
            exchange.Push(Profile("nobody", "Pushed"));
            // The genuine answer comes last, so a client that matched by type alone would already
            // have taken the stranger's profile.
            exchange.Reply(Profile(request.user_id(), "Ada"));
        });
    MakeClient();
    Connect();

    struct Seen {
        std::string name;
        MessageId id;
        std::string context;
    };
    auto seen = std::make_shared<std::vector<Seen>>();
    // The listener is stored in the client, so capturing a shared pointer to it would make the
    // client own itself and never be destroyed.
    std::weak_ptr<VorlinkComm> weak = comm;
    (void)comm
        ->CreateMessageListener<user::GetUserProfileResponse>(
            [seen, weak](const user::GetUserProfileResponse& response, MessageId id) {
                // Looked up while the message is being handled, for the very object the listener
                // was given; the first two answers have no context to find.
                const Orvex::Net::MessageContext context = weak.lock()->GetContextForMessage(response);
                seen->push_back(
                    {response.success().display_name(), id,
                     context.has_value() ? std::any_cast<std::string>(context) : std::string("none")});
            })
        .Register();
    std::vector<std::string> replies;
    user::GetUserProfileRequest request;
    request.set_user_id("loopback-user-1");
    auto operation =
        comm->CreateSendOperation(Object::Make(request))
            .WithResponse<user::GetUserProfileResponse>(
                [&replies](const user::GetUserProfileResponse& r) { replies.push_back(r.success().id()); });
    auto handle = Orvex::Net::NetworkExtension::SendAndRegister(operation, std::string("profile-context"));
    // The session request took id 1, so this request gets 2; the third answer seen by the listener
    // must show the same number.
    EXPECT_EQ(handle->MessageReplyId(), 2u);

    ASSERT_TRUE(Pump([&] { return seen->size() == 3 && !replies.empty(); }));
    EXPECT_EQ(replies, std::vector<std::string>{"loopback-user-1"})
        << "only the answer with the request's id";
    // The handle waits for one answer and is released once that has come.
    EXPECT_FALSE(handle->IsRegistered());
    ASSERT_EQ(seen->size(), 3u);
    EXPECT_EQ((*seen)[0].name, "Stranger");
    EXPECT_EQ((*seen)[0].id, 9999u);
    EXPECT_EQ((*seen)[0].context, "none");
    EXPECT_EQ((*seen)[1].name, "Pushed");
    EXPECT_EQ((*seen)[1].id, 0u);
    EXPECT_EQ((*seen)[1].context, "none");
    EXPECT_EQ((*seen)[2].name, "Ada");
    EXPECT_EQ((*seen)[2].id, 2u);
    EXPECT_EQ((*seen)[2].context, "profile-context");
}

TEST_F(VorlinkCommEndToEndTest, AnAnswerTheBackendWroteBeforeACleanCloseCompletesTheRequest) {
    backend->On<user::GetUserProfileRequest>(
        [](const user::GetUserProfileRequest& request, BackendExchange& exchange) {
            exchange.Reply(Profile(request.user_id(), "Ada"));
            exchange.Connection().CloseCleanly();  // after the answer, on the connection's thread
        });
    MakeClient();
    auto connection = Connect();
    user::GetUserProfileRequest request;
    request.set_user_id("loopback-user-1");
    auto answer = comm->SendRequestAsync<user::GetUserProfileResponse>(Object::Make(request));

    // No frame runs until the read thread has taken the answer and then seen
    // the close.
    const auto reason = closes->Pop(10s);
    // The close has been reported while the answer still waits for a frame. The checks below make
    // sure the answer is delivered all the same.
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->ErrorMsg, "Server Disconnect Socket");
    // The first frames since the request was sent run here; they deliver the answer that was read
    // before the close.
    ASSERT_TRUE(Pump([&] { return answer.IsCompleted(); }));
    const auto profile = answer.GetResult();
    ASSERT_TRUE(profile) << "the close overtook the answer";
    EXPECT_EQ(profile->success().display_name(), "Ada");
}

TEST_F(VorlinkCommEndToEndTest, AWalletSendWithAContextFindsItOnTheAnswer) {
    backend->On<user::QBX>([](const user::QBX& request, BackendExchange& exchange) {
        user::QBX answer;
        answer.set_qbx_opaque_data("answer-to-" + request.qbx_opaque_data());
        exchange.Reply(answer);
    });
    MakeClient();
    Connect();
    auto contexts = std::make_shared<std::vector<std::string>>();
    std::weak_ptr<VorlinkComm> weak = comm;
    (void)comm
        ->CreateMessageListener<user::QBX>([contexts, weak](const user::QBX& answer) {
            const Orvex::Net::MessageContext context = weak.lock()->GetContextForMessage(answer);
            contexts->push_back(
                answer.qbx_opaque_data() + "/" +
                (context.has_value() ? std::any_cast<std::string>(context) : std::string("none")));
        })
        .Register();

    // Two sends of the same type, so that a context stored by type instead of by id would be
    // overwritten or swapped.
    for (const char* purchase : {"first", "second"}) {
        user::QBX message;
        message.set_qbx_opaque_data(purchase);
        Orvex::Net::SendOperation operation = comm->CreateSendOperation(Object::Make(message));
        auto sent = Orvex::Net::NetworkExtension::Send(operation, std::string("context-") + purchase);
        EXPECT_EQ(sent->SendStatus(), Orvex::Net::SendOperation::Status::Sent);
        // The context is kept under the id of the message, so a send with a context needs an id
        // other than 0.
        EXPECT_NE(sent->AssignedId(), 0u);
    }
    ASSERT_TRUE(Pump([&] { return contexts->size() == 2; }));
    EXPECT_EQ(*contexts,
              (std::vector<std::string>{"answer-to-first/context-first", "answer-to-second/context-second"}));
}

TEST_F(VorlinkCommEndToEndTest, ALargeAnswerArrivesCompressedAndIntact) {
    backend->On<user::UpdateUserSettingsRequest>(
        [](const user::UpdateUserSettingsRequest& request, BackendExchange& exchange) {
            user::UpdateUserSettingsResponse response;
            *response.mutable_updated_settings() = request.settings_updates();
            exchange.Reply(response);
        });
    MakeClient();
    auto connection = Connect();
    user::UpdateUserSettingsRequest request;
    // The text of the 3000 entries alone comes to 129,780 bytes (2000 entries of 44, 900 of 42, 90
    // of 40 and 10 of 38), safely above the 100,000 checked below, and it repeats enough to
    // compress well.
    for (int i = 0; i < 3000; ++i) {
        user::KV* setting = request.add_settings_updates();
        setting->set_ns("settings");
        setting->set_key("key_" + std::to_string(i));
        setting->set_string("value of setting number " + std::to_string(i));
    }
    MessageId replyId = 0;
    auto answer =
        comm->SendRequestWithReplyIdAsync<user::UpdateUserSettingsResponse>(Object::Make(request), replyId);
    ASSERT_TRUE(Pump([&] { return answer.IsCompleted(); }));
    auto response = answer.GetResult();
    ASSERT_TRUE(response);
    ASSERT_EQ(response->updated_settings_size(), 3000);
    // The last entry is compared because a truncated or badly inflated answer would go wrong there
    // first.
    EXPECT_TRUE(Protocol::Equals(response->updated_settings(2999), request.settings_updates(2999)));

    const auto frames = connection->Sent();
    auto answerFrame =
        std::find_if(frames.begin(), frames.end(), [](const CorvaTest::BackendSentFrame& frame) {
            return frame.content == user::FromServer::kUpdateUserSettingsResponse;
        });
    ASSERT_NE(answerFrame, frames.end());
    const auto& frame = *answerFrame;
    EXPECT_EQ(frame.clientContextId, IdBytes(replyId));
    EXPECT_TRUE(frame.compressed);
    EXPECT_GT(frame.unionBytes, 100'000u);
    // The body must be under a quarter of the union: a union of 160,000 bytes has to travel in
    // fewer than 40,000.
    EXPECT_LT(frame.bodyBytes * 4, frame.unionBytes) << "the wire carries the deflated union";
    EXPECT_FALSE(frames.front().compressed) << "a small answer goes plain";
    EXPECT_EQ(connection->CompressedFramesReceived(), 1)
        << "the large request went compressed, the rest plain";
}

// ---- relay and endpoint -------------------------------------------------------------------------

class RelayModeTest : public VorlinkCommEndToEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RelayModeTest, LobbyTrafficTravelsInsideTheConnectionWithoutIdsAndNoPropertiesAreKept) {
    user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
    *response.add_signed_user_properties_list() = Signed("duvessa", "lobby-1");
    *response.add_signed_user_properties_list() = Signed("gameplay", "gp-1");
    backend->AnswerWith<user::CreateSessionRequest>(response);
    // One request leads to two lobby messages, a reply and a push of a type from another package,
    // so both kinds are seen coming through the relay.
    backend->On<lobby::EnterLobbyRequest>([](const lobby::EnterLobbyRequest&, BackendExchange& exchange) {
        lobby::EnterLobbyResponse entered;
        entered.set_your_member_id(3);
        exchange.Reply(entered);
        brelmont::duvessa::user_proto::PlayWithBot bot;
        bot.set_reward_token("token-1");
        exchange.Push(bot);
    });
    MakeRelayClient(GetParam());
    EXPECT_TRUE(comm->Settings().RelayDuvessaMessages);
    EXPECT_TRUE(comm->VorlinkMessageHandlerInstance()->RelayDuvessaMessages());
    auto connection = Connect();
    // The session's answer did contain both sets of properties. In relay mode the lobby is reached
    // through this connection, and they are not kept.
    EXPECT_FALSE(comm->GetServicesPropertyManager().DuvessaSignedUserProperties());
    EXPECT_FALSE(comm->GetServicesPropertyManager().GameplaySignedUserProperties());

    std::vector<std::string> arrived;
    (void)comm
        ->CreateMessageListener<lobby::EnterLobbyResponse>([&arrived](const lobby::EnterLobbyResponse& r) {
            arrived.push_back("member " + std::to_string(r.your_member_id()));
        })
        .Register();
    (void)comm
        ->CreateMessageListener<brelmont::duvessa::user_proto::PlayWithBot>(
            [&arrived](const brelmont::duvessa::user_proto::PlayWithBot& bot) {
                arrived.push_back("bot " + bot.reward_token());
            })
        .Register();
    lobby::EnterLobbyRequest enter;
    enter.mutable_matchmaking()->set_group("tier1");
    Orvex::Net::SendOperation operation = comm->CreateSendOperation(Object::Make(enter));
    auto sent = Orvex::Net::NetworkExtension::Send(operation, std::string("lobby-context"));
    // A context is given, yet the operation reports id 0; compare the wallet send above, where a
    // context brings an id with it.
    EXPECT_EQ(sent->AssignedId(), 0u) << "relayed lobby bytes carry no id";

    ASSERT_TRUE(Pump([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived, (std::vector<std::string>{"member 3", "bot token-1"}));
    // The lobby request arrives wrapped in a single message of the user service, and the wrapper
    // has no context id either.
    const auto relayed = ReceivedOfCase(*connection, user::FromClient::kDuvessaMsg);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_TRUE(relayed[0].context_id().empty());
}

INSTANTIATE_TEST_SUITE_P(VorlinkCommEndToEnd, RelayModeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FromTheFactory" : "Activated"; });

TEST_F(VorlinkCommEndToEndTest, SetEndPointMovesTheNextOpenToTheNewHostAndPortOverTls) {
    MakeClient();
    auto first = Connect();
    // Made while `backend` exists, so it shares the authority and the client's trust settings
    // still hold for the new host.
    auto other = MakeBackend();
    comm->SetEndPoint("tls://127.0.0.1:" + std::to_string(other->Port()));
    // Closing the old channel is the work of SetEndPoint itself; the explicit Close comes only
    // afterwards.
    ASSERT_TRUE(Pump([&] { return first->IsClosed(); })) << "the old channel is closed";

    comm->Close();
    RegisterCloseCallback();
    auto moved = Open(*other);
    ASSERT_TRUE(moved);
    StartSession();
    // The second success comes from the new backend; the first was the session made before the
    // move.
    ASSERT_TRUE(Pump([&] { return outcome->successes.size() == 2; }));
    EXPECT_TRUE(moved->HasSession());
    // Still the one connection from before the move, so the reopened channel did not go back to
    // the old host.
    EXPECT_EQ(backend->ConnectionCount(), 1);
    // TearDown checks the problems of `backend` alone, so the second backend has to be checked
    // here.
    EXPECT_EQ(other->Problems(), std::vector<std::string>());
    // `other` is destroyed when this function ends, before TearDown runs. The client is released
    // first, so that it does not outlive the backend it is connected to.
    comm.reset();
}

TEST_F(VorlinkCommEndToEndTest, BadEndpointTextIsRefusedBeforeAnythingChanges) {
    MakeClient();
    auto channel = comm->Channel();
    EXPECT_THROW(comm->SetEndPoint("127.0.0.1:4000"), Orvex::Net::UriFormatException);
    EXPECT_THROW(comm->SetEndPoint("tls://127.0.0.1:99999"), Orvex::Net::UriFormatException);
    // The same channel object as before, so the text was parsed and refused before the current
    // channel was touched.
    EXPECT_EQ(comm->Channel(), channel);
    EXPECT_THROW((void)VorlinkComm::CreateVorlinkComm("not a uri", nullptr, 20000),
                 Orvex::Net::UriFormatException);
}

TEST_F(VorlinkCommEndToEndTest, AConnectionLetGoInsideItsReadThreadsDispatchClosesThere) {
    MakeClient();
    auto connection = Connect();
    auto closedOn = std::make_shared<CorvaTest::Mailbox<std::thread::id>>();
    // Keep this subscription in scope to the end of the test. The channel's closed event is
    // watched directly because the client that would otherwise report the close is being
    // destroyed.
    Platform::Subscription watch = comm->Channel()->SubscribeChannelClosed(
        [closedOn](Orvex::Net::IChannel&, const std::shared_ptr<const Orvex::Net::ChannelCloseReason>&) {
            closedOn->Push(std::this_thread::get_id());
        });
    auto listenerRanOn = std::make_shared<CorvaTest::Mailbox<std::thread::id>>();
    std::weak_ptr<VorlinkComm> weak = comm;
    // From here a read-thread listener holds the only owner and lets go of
    // it, so the connection and its channel are destroyed inside the
    // channel's own event, on its read thread.
    auto owner = std::make_shared<std::shared_ptr<VorlinkComm>>(std::move(comm));
    (void)(*owner)
        ->CreateMessageListener<user::GetUserProfileResponse>(
            [owner, listenerRanOn](const user::GetUserProfileResponse&) {
                // Recorded before the reset: letting go of the client may destroy this listener
                // along with what it captured, so nothing may be used after the next line.
                listenerRanOn->Push(std::this_thread::get_id());
                // Breaks a cycle as well: the client stores the listener, and the listener holds
                // the owner of the client.
                owner->reset();
            })
        .OnBackgroundThread()
        .Register();
    connection->Push(Profile("loopback-user-1", "Ada"));

    auto readThread = listenerRanOn->Pop();
    ASSERT_TRUE(readThread);
    auto closedThread = closedOn->Pop();
    ASSERT_TRUE(closedThread) << "the destroyed channel closed";
    // The same thread for both shows that the close happened within the dispatch and was not
    // handed to another thread.
    EXPECT_EQ(*closedThread, *readThread);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(Pump([&] { return connection->ClosedByClient(); }));
    Frames(5);
    EXPECT_EQ(closedOn->PushedCount(), 1u);
    EXPECT_EQ(closes->PushedCount(), 0u) << "a connection that is gone reports nothing";
}

// ---- accessors -------------------------------------------------------------------------------------

TEST_F(VorlinkCommEndToEndTest, TheHeartbeatAccessorsRefuseOtherClasses) {
    MakeClient();
    // Has the same name and the same id field as the expected ping but belongs to another package,
    // so the accessor has to check the exact type.
    brelmont::gameplay::user_proto::Ping gameplayPing;
    gameplayPing.set_id(5);
    try {
        (void)comm->GetPingId(Object::Make(gameplayPing));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "Ping message '{\"id\":5}' is not of expected type 'vorlink::common_proto::Ping'");
    }
    lobby::ConnectionError lobbyError;
    try {
        (void)comm->GetCommCloseReason(Object::Make(lobbyError));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(
            error.what(),
            "ConnectionError message '{}' is not of expected type 'vorlink::user_proto::ConnectionError'");
    }
    vorlink::common_proto::Ping ping;
    ping.set_id(0xFEEDu);
    EXPECT_EQ(comm->GetPingId(Object::Make(ping)), 0xFEEDu);
    EXPECT_EQ(comm->GetPong(77).Get<vorlink::common_proto::Pong>()->id(), 77u);
    // A ping is a valid message but has no context id to read, so the result is 0 and not an
    // error.
    EXPECT_EQ(comm->GetMessageId(Object::Make(ping)), 0u) << "not an envelope";
}

// ---- direct lobby connections ----------------------------------------------------------------

using LobbyTask = Platform::Task<std::shared_ptr<DuvessaComm>>;

// Gives the text of a task's failure for comparison and for failure output. Rethrowing is how the
// message is reached, since an exception pointer cannot be inspected directly.
std::string FailureOf(const LobbyTask& task) {
    if (!task.IsFaulted()) return "not failed";
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A port on 127.0.0.1 that refuses connections: bound, never listening, held
// for the test.
class RefusingPort {
public:
    // The port in the address is 0, so the system picks a free one, and getsockname then reads
    // back which. Keeping the socket bound stops another process from listening there during the
    // test.
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    [[nodiscard]] int Port() const noexcept { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// The lobby's side of a direct connection: a loopback TLS server whose
// certificate comes from the backend's authority, so the client trusts it
// only through the sockets the user-service connection was made with.
class DirectLobbyTest : public VorlinkCommEndToEndTest {
protected:
    // The base has to run first, as the lobby's certificate is issued by the authority of the
    // backend it creates.
    void SetUp() override {
        VorlinkCommEndToEndTest::SetUp();
        lobbyServer = std::make_unique<CorvaTest::LoopbackServer>(
            backend->Pki()->Server(CorvaTest::ServerCertificate::Valid));
    }

    // The lobby server goes first and the base then releases the client and the backend, the
    // reverse of SetUp.
    void TearDown() override {
        lobbyServer.reset();
        VorlinkCommEndToEndTest::TearDown();
    }

    std::string LobbyEndpoint() const { return "tls://localhost:" + std::to_string(lobbyServer->Port()); }

    // A session that holds the lobby's properties.
    void ConnectWithLobbyProperties() {
        user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
        *response.add_signed_user_properties_list() = Signed("gameplay", "gp-1");
        *response.add_signed_user_properties_list() = Signed("duvessa", "lobby-1");
        backend->AnswerWith<user::CreateSessionRequest>(response);
        MakeClient();
        (void)Connect();
    }

    // Plays the lobby's side by hand: the message goes uncompressed into an envelope, preceded by
    // the length of the body in four bytes, most significant first. A body of 300 bytes gets the
    // header 0, 0, 1, 44.
    static void SendLobbyUnion(CorvaTest::ServerConnection& peer, const lobby::FromServer& message) {
        lobby::Envelope envelope;
        envelope.set_uncompressed(message.SerializeAsString());
        const std::string body = envelope.SerializeAsString();
        std::vector<std::uint8_t> frame = {
            static_cast<std::uint8_t>(body.size() >> 24), static_cast<std::uint8_t>(body.size() >> 16),
            static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
        frame.insert(frame.end(), body.begin(), body.end());
        peer.Send(frame);
    }

    std::unique_ptr<CorvaTest::LoopbackServer> lobbyServer;
};

TEST_F(DirectLobbyTest, ConnectAndAuthenticateSignsInWithTheSessionsLobbySignature) {
    ConnectWithLobbyProperties();
    auto states = std::make_shared<CorvaTest::Mailbox<Orvex::Net::ChannelState>>();
    // Declared outside the block because the scope inside it must end before the test goes on to
    // pump frames.
    LobbyTask task;
    {
        // The open and the session request complete on the channel's worker.
        auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
        task = comm->ConnectToDuvessaAndAuthenticate(
            LobbyEndpoint(), std::make_shared<PelloranDuvessaExtension>(),
            [states](Orvex::Net::ChannelState state) { states->Push(state); });
    }
    // The main thread blocks here and in ReceiveFrame without stepping a frame, so the client has
    // to finish its handshake and send its request on other threads; the scope above makes that
    // possible.
    auto peer = lobbyServer->Accept();
    ASSERT_NE(peer, nullptr) << "the handshake trusts the backend's authority";
    auto body = peer->ReceiveFrame();
    ASSERT_TRUE(body);
    lobby::Envelope envelope;
    ASSERT_TRUE(envelope.ParseFromString(*body));
    lobby::FromClient request;
    ASSERT_TRUE(request.ParseFromString(envelope.uncompressed()));
    ASSERT_TRUE(request.has_create_session_request());
    lobby::CreateSessionRequest expected;
    expected.set_user_properties_signature("signature-of-lobby-1");
    EXPECT_TRUE(Protocol::Equals(request.create_session_request(), expected))
        << "the lobby's signature alone, not the gameplay one";

    lobby::FromServer created;
    // Touching the field selects it in the union, so an empty answer is sent and still counts as a
    // session response.
    created.mutable_create_session_response();
    SendLobbyUnion(*peer, created);
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    std::shared_ptr<DuvessaComm> lobbyComm = task.GetResult();
    ASSERT_NE(lobbyComm, nullptr);
    EXPECT_TRUE(lobbyComm->IsAuthenticated());
    EXPECT_EQ(states->Pending(), (std::vector<Orvex::Net::ChannelState>{Orvex::Net::ChannelState::Opening,
                                                                        Orvex::Net::ChannelState::Open}))
        << "the state callback follows the lobby's channel";
    EXPECT_TRUE(comm->IsAuthenticated()) << "the user-service session goes on";

    // Closing the lobby connection is left to its holder; the user-service client stays signed in
    // and is released by TearDown.
    lobbyComm->Close();
    EXPECT_TRUE(peer->WaitForClientClose());
}

TEST_F(DirectLobbyTest, ConnectToDuvessaOpensALobbyChannelWithoutASession) {
    MakeClient();
    std::shared_ptr<DuvessaComm> lobbyComm = comm->ConnectToDuvessa(LobbyEndpoint());
    ASSERT_NE(lobbyComm, nullptr);
    auto peer = lobbyServer->Accept();
    ASSERT_NE(peer, nullptr) << "the handshake trusts the backend's authority";
    // ConnectToDuvessa returned before the channel was necessarily open, so the test pumps until
    // it is.
    ASSERT_TRUE(Pump([&] { return lobbyComm->Channel()->IsOpen(); }));
    EXPECT_FALSE(lobbyComm->IsAuthenticated());
    lobbyComm->Close();
    EXPECT_TRUE(peer->WaitForClientClose()) << "nothing was sent before the close";
}

TEST_F(DirectLobbyTest, WithoutTheLobbysPropertiesNothingIsConnected) {
    struct Case {
        const char* name;
        // A std::function and not a plain pointer, since the cases capture the fixture to make
        // their clients.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no session yet", [&] { MakeClient(); }},
        {"relay-mode session",
         [&] {
             user::CreateSessionResponse response = TestBackend::DefaultSessionResponse();
             *response.add_signed_user_properties_list() = Signed("duvessa", "lobby-1");
             backend->AnswerWith<user::CreateSessionRequest>(response);
             MakeRelayClient(true);
             (void)Connect();
         }},
        {"ended session",
         [&] {
             ConnectWithLobbyProperties();
             comm->Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a new client that replaces the one before it, so no session carries over
        // from one case to the next.
        c.arrange();
        try {
            (void)comm->ConnectToDuvessaAndAuthenticate(LobbyEndpoint(), nullptr);
            // The refusal has to be thrown by the call itself and not stored in the returned task;
            // a task that failed later would end up here.
            ADD_FAILURE() << "no error";
        } catch (const Platform::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), Orvex::Net::NoDuvessaSignedUserPropertiesMessage);
        }
    }
    // Asked once after the three cases, without waiting, so a connection made by one of them would
    // be found.
    EXPECT_EQ(lobbyServer->Accept(std::chrono::milliseconds(0)), nullptr) << "no lobby connection was made";
}

TEST_F(DirectLobbyTest, ARefusedOrMalformedLobbyEndpointFailsTheConnection) {
    ConnectWithLobbyProperties();
    RefusingPort refusing;
    LobbyTask task =
        comm->ConnectToDuvessaAndAuthenticate("tls://127.0.0.1:" + std::to_string(refusing.Port()), nullptr);
    // The text of this endpoint is valid, so the call returns a task and the refusal arrives
    // through it, unlike the malformed texts below, which throw at once.
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));
    EXPECT_THROW((void)task.GetResult(), Orvex::Net::DuvessaConnectException);
    EXPECT_EQ(FailureOf(task), Orvex::Net::FailedToConnectToDuvessaMessage);

    // The first lacks a scheme, the second has a port above 65535, and the third is no address at
    // all; both ways of connecting must refuse each one.
    for (const char* text : {"localhost", "tls://127.0.0.1:99999", "not a uri"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)comm->ConnectToDuvessaAndAuthenticate(text, nullptr),
                     Orvex::Net::UriFormatException);
        EXPECT_THROW((void)comm->ConnectToDuvessa(text), Orvex::Net::UriFormatException);
    }
    // None of the failed lobby attempts may disturb the user-service session they were started
    // from.
    EXPECT_TRUE(comm->IsAuthenticated());
}

}  // namespace
