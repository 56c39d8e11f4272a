/*
 * Runs the curl-based client against loopback servers, over plain HTTP and over TLS, and checks
 * answers, failures, redirects, options and shutdown. A send hands back a task, and the tests pump
 * engine frames until it completes, with a limit on the waiting. Whatever status a server answers
 * with is a normal response; a failed transport shows in the response's error field and not as an
 * exception. Several tests let the server hold a path, so that they know a request has arrived
 * before they act on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/tasks/ThreadPool.h"
#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"

using namespace Platform;
using namespace Platform::Http;

namespace {

class CurlClient : public CorvaTest::EngineTest {
protected:
    // The size limit comes before the timeout here, the other way round than in GetAsync. The wait
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value, so
    // GetResult is called even after a failed wait.
    HttpResponse Get(const std::string& url, std::size_t maxBytes = DefaultMaxResponseBytes,
                     double timeout = 10) {
        auto task = client.GetAsync(url, timeout, maxBytes);
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
    // Declared before the client, so the client is destroyed first, while the server still exists.
    CorvaTest::LoopbackHttpServer server;
    CurlHttpClient client;
};

TEST_F(CurlClient, AnswersComeBackAsResponsesWhateverTheirStatus) {
    server.SetFile("/a.txt", "hello");
    server.Fail("/broken", 503);
    struct Case {
        std::string path;
        HttpError error;
        long status;
        std::string body;
    };
    // The query does not take part in choosing the file. The statuses 404 and 503 come with
    // HttpError::None, because the exchange itself worked; only IsSuccess tells them from a 200.
    const Case cases[] = {
        {"/a.txt", HttpError::None, 200, "hello"},
        {"/a.txt?x=1", HttpError::None, 200, "hello"},
        {"/missing", HttpError::None, 404, ""},
        {"/broken", HttpError::None, 503, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse response = Get(server.Url(c.path));
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.IsSuccess(), c.status == 200);
    }
}

TEST_F(CurlClient, TransportFailuresAreReportedNotThrown) {
    server.SetFile("/big", std::string(4096, 'x'));
    server.Drop("/dropped");
    server.Delay("/slow", 3000);
    // The body has 4096 bytes and the limit is 1024.
    EXPECT_EQ(Get(server.Url("/big"), 1024).error, HttpError::TooLarge);
    EXPECT_EQ(Get(server.Url("/dropped")).error, HttpError::Connection);  // connected, then nothing
    EXPECT_EQ(Get(server.Url("/slow"), DefaultMaxResponseBytes, 0.2).error, HttpError::Timeout);
    // Here the connection cannot be made at all, which is Unreachable; the dropped request above
    // got its connection first and is reported as Connection.
    EXPECT_EQ(Get("http://127.0.0.1:1/").error, HttpError::Unreachable);
    // Curl knows the file scheme itself, so the client has to refuse such a URL; otherwise a local
    // file could come back as a response.
    HttpResponse invalid = Get("file:///etc/passwd");
    EXPECT_EQ(invalid.error, HttpError::InvalidUrl);
    EXPECT_TRUE(invalid.body.empty());
}

TEST_F(CurlClient, HeldRequestsCompleteOnceReleased) {
    server.SetFile("/held", "late");
    server.Hold("/held");
    auto task = client.GetAsync(server.Url("/held"));
    // Once the server holds the request, the task can be unfinished only because the answer is
    // being withheld, and not because the request is still on its way.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; }));
    EXPECT_FALSE(task.IsCompleted());
    server.Release("/held");
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult().body, "late");
}

TEST_F(CurlClient, RedirectsAreFollowedOnlyWhenTheRequestAsks) {
    // Two equal answers, one for each round of the loop, since a scripted answer is used up when
    // it is given.
    server.Script("/moved", {{302, "", "text/plain", {{"Location", "/target"}}},
                             {302, "", "text/plain", {{"Location", "/target"}}}});
    server.SetFile("/target", "arrived");
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        HttpRequest request;
        request.url = server.Url("/moved");
        request.followRedirects = follow;
        auto task = client.SendAsync(request);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        EXPECT_EQ(task.GetResult().error, HttpError::None);
        EXPECT_EQ(task.GetResult().status, follow ? 200 : 302);
        EXPECT_EQ(task.GetResult().body, follow ? "arrived" : "");
    }
    // Only the round that follows redirects reaches the target; the other one stops at the 302.
    EXPECT_EQ(server.RequestCount("/target"), 1u);
}

// Whoever lets go of the client last, on whichever thread, every post still
// in flight completes once, as stopped, and nothing waits for itself: the
// last owner may also go inside a continuation that runs on the client's
// own thread. Each case has a server of its own: a request of an earlier
// case whose client went before the server read it (the quick one, sent
// just before its client was destroyed) may still be read later, and would
// be held by the next case's holds, one more than that case waits for.
TEST_F(CurlClient, DestroyingTheClientOnAnyThreadSettlesEveryPostInFlight) {
    enum class Releaser { TestThread, PoolThread, ClientThread };
    struct Case {
        const char* name;
        Releaser releaser;
    };
    const Case cases[] = {
        {"the test's thread", Releaser::TestThread},
        {"a pool thread", Releaser::PoolThread},
        {"a continuation on the client's own thread", Releaser::ClientThread},
    };
    const std::thread::id testThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvaTest::LoopbackHttpServer caseServer;
        caseServer.SetFile("/held", "late");
        caseServer.SetFile("/quick", "at once");
        caseServer.Hold("/held");
        caseServer.Hold("/quick");
        // The continuation below copies the shared pointer, so it can destroy the client through
        // the inner pointer from another thread, while the holder itself lives on as long as
        // somebody refers to it.
        auto owner = std::make_shared<std::unique_ptr<CurlHttpClient>>(std::make_unique<CurlHttpClient>());
        std::vector<Task<HttpResponse>> posts;
        for (int i = 0; i < 3; ++i) {
            HttpRequest request;
            request.method = "POST";
            request.url = caseServer.Url("/held");
            request.body = "metric " + std::to_string(i);
            posts.push_back((*owner)->SendAsync(std::move(request)));
        }
        // All three posts have to be at the server before the client goes; otherwise the test
        // might destroy it with posts that were never sent.
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return caseServer.HeldCount() == 3; }));

        // Both flags are atomic because the thread that destroys the client writes them while the
        // test thread polls.
        std::atomic<bool> releasedElsewhere{false};
        std::atomic<bool> released{false};
        Task<HttpResponse> quick = (*owner)->GetAsync(caseServer.Url("/quick"));
        // Attached in every case, before the client goes. Where another thread does the releasing,
        // the continuation returns at once, since the quick request then settles too, as stopped.
        Task<void> releasing = quick.ContinueWith([&, owner](const Task<HttpResponse>&) {
            if (c.releaser != Releaser::ClientThread) return;
            // Noted before the client is destroyed, with released set last: once the test thread
            // sees released, this value is final.
            releasedElsewhere = std::this_thread::get_id() != testThread;
            owner->reset();
            released = true;
        });
        switch (c.releaser) {
            case Releaser::TestThread:
                owner->reset();
                released = true;
                break;
            case Releaser::PoolThread: {
                std::atomic<bool> done{false};
                // The flag done is set last because the test thread leaves the block that holds it
                // as soon as it reads true.
                ThreadPool::Shared().Post([&] {
                    owner->reset();
                    releasedElsewhere = std::this_thread::get_id() != testThread;
                    released = true;
                    done = true;
                });
                ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return done.load(); }));
                break;
            }
            case Releaser::ClientThread:
                // Four means three posts and the quick request. Releasing the quick one only now
                // makes sure that its continuation was attached before the answer could come.
                ASSERT_TRUE(
                    CorvaTest::PumpFramesUntil(GetEngine(), [&] { return caseServer.HeldCount() == 4; }));
                caseServer.Release("/quick");
                break;
        }
        // The destruction and the settling are awaited together, so a post that never completes
        // and a client that never finishes its destruction both end in a failed wait instead of a
        // hang.
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] {
            return released.load() && quick.IsCompleted() &&
                   std::all_of(posts.begin(), posts.end(),
                               [](const Task<HttpResponse>& post) { return post.IsCompleted(); });
        })) << "a post was never settled";
        EXPECT_EQ(releasedElsewhere.load(), c.releaser != Releaser::TestThread);
        // In this case the quick request got its real answer, and its continuation then destroyed
        // the client. In the other two it was still open and is stopped like the posts.
        if (c.releaser == Releaser::ClientThread) {
            EXPECT_EQ(quick.GetResult().body, "at once");
        } else {
            EXPECT_EQ(quick.GetResult().error, HttpError::Other);
        }
        for (const Task<HttpResponse>& post : posts) {
            // A stopped post is not a failed task: it completes normally, and its response carries
            // the error. The status is 0 because no answer arrived.
            ASSERT_TRUE(post.IsCompletedSuccessfully());
            EXPECT_EQ(post.GetResult().error, HttpError::Other);
            EXPECT_EQ(post.GetResult().errorText, "The HTTP client was stopped.");
            EXPECT_EQ(post.GetResult().status, 0);
        }
        caseServer.Release("/held");
        caseServer.Release("/quick");
        // Waits until the server has let go of its held requests, before it is destroyed at the
        // end of the round.
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return caseServer.HeldCount() == 0; }));
    }
}

// A post settled at the shutdown runs its continuation on the client's
// thread; sending again from there is refused at once ("stopped") and the
// destruction ends: the worker settles the last transfers outside its lock.
TEST_F(CurlClient, ASendFromAContinuationOfTheShutdownIsRefusedAtOnce) {
    server.SetFile("/held", "late");
    server.Hold("/held");
    auto owned = std::make_unique<CurlHttpClient>();
    // The continuation needs this plain pointer: reset() empties the unique_ptr before the
    // destructor runs, so during the shutdown owned no longer leads to the client.
    CurlHttpClient* client = owned.get();
    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/held");
    Task<HttpResponse> post = client->SendAsync(request);
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; }));
    std::optional<Task<HttpResponse>> again;
    Task<void> sendingAgain =
        post.ContinueWith([&](const Task<HttpResponse>&) { again = client->SendAsync(request); });
    std::atomic<bool> destroyed{false};
    // The client is destroyed on a thread of its own, so that the test thread can go on pumping
    // frames and give up after a while if the destructor hangs.
    std::thread releaser([&] {
        owned.reset();
        destroyed = true;
    });
    if (!CorvaTest::PumpFramesUntil(GetEngine(), [&] { return destroyed.load(); })) {
        // A std::thread that is still joinable when destroyed ends the whole process, and joining
        // this one would block, so it is let go before the test fails.
        releaser.detach();  // it waits for itself for good
        FAIL() << "the destruction never ended";
    }
    releaser.join();
    // Read only after the join: the continuation writes this variable on another thread, before
    // the destructor returns.
    ASSERT_TRUE(again.has_value());
    // No frames are pumped for the second send; it has to be complete already.
    ASSERT_TRUE(again->IsCompleted());
    EXPECT_EQ(again->GetResult().errorText, "The HTTP client was stopped.");
    EXPECT_EQ(post.GetResult().errorText, "The HTTP client was stopped.");
    server.Release("/held");
}

// A TLS server for a made-up host name, reached through an address override
// and trusted through the test authority given as an extra anchor.
class CurlHttpsClient : public CorvaTest::EngineTest {
protected:
    static constexpr const char* Host = "api.intake.test";

    // Takes the client as an argument because the tests compare clients with different options,
    // and the request by value so that a caller can send it again.
    HttpResponse Send(CurlHttpClient& through, HttpRequest request) {
        auto task = through.SendAsync(std::move(request));
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
    HttpClientOptions TrustingOptions(std::uint16_t port) const {
        // The first list holds the extra trust anchors. The second sends the made-up host name, on
        // this port, to the loopback address, so no name lookup is needed.
        return {{pki.TrustedCaPem()}, {{Host, port, "127.0.0.1"}}};
    }

    // Must stay above the server, whose initializer issues its certificate from it.
    CorvaTest::TestPki pki;
    CorvaTest::LoopbackHttpServer server{pki.IssueServer({Host})};
};

TEST_F(CurlHttpsClient, PostsReachTheServerAsSentAndAnswersComeBackInScriptOrder) {
    CurlHttpClient client(TrustingOptions(server.Port()));
    // Two scripted answers for four requests: 503, then 200, and 404 for the two that follow.
    server.Script("/intake", {{503, "", "text/plain", {}}, {200, R"({"ok":true})", "application/json", {}}});
    HttpRequest request;
    request.method = "POST";
    request.url = server.UrlFor(Host, "/intake?x=1");
    request.headers = {{"Accept", "application/json"}, {"apikey", "key-1"}, {"checksum", "c2lnbmVk"}};
    // The body has 3003 bytes: 3000 letters, a line break and a character of two bytes in UTF-8. A
    // body that was cut short or converted on the way would differ.
    request.body = std::string(3000, 'b') + "\n\xc3\xa9";
    request.followRedirects = false;

    EXPECT_EQ(Send(client, request).status, 503);
    HttpResponse second = Send(client, request);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, R"({"ok":true})");
    EXPECT_EQ(Send(client, request).status, 404);  // the script is used up

    request.method = "PUT";
    request.body = "put body";
    EXPECT_EQ(Send(client, request).status, 404);

    // Requests are recorded under the path without its query, and also when the answer was a 404,
    // which makes four.
    const auto recorded = server.RecordedRequests("/intake");
    ASSERT_EQ(recorded.size(), 4u);
    const auto& first = recorded[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.target, "/intake?x=1");
    EXPECT_EQ(first.body, std::string(3000, 'b') + "\n\xc3\xa9");
    // The port belongs in the Host header because it is not the default one of the scheme.
    EXPECT_EQ(first.Header("host"), std::string(Host) + ":" + std::to_string(server.Port()));
    // The request's own headers arrive in the order they were given.
    std::vector<std::string> names;
    // The client sends headers of its own as well, Host among them, so only the three given ones
    // are compared.
    for (const auto& [name, value] : first.headers) {
        if (name == "Accept" || name == "apikey" || name == "checksum") names.push_back(name + "=" + value);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Accept=application/json", "apikey=key-1", "checksum=c2lnbmVk"}));
    EXPECT_EQ(recorded[3].method, "PUT");
    EXPECT_EQ(recorded[3].body, "put body");
}

TEST_F(CurlHttpsClient, NoAnswerIsToldApartFromAFailedConnection) {
    CurlHttpClient trusting(TrustingOptions(server.Port()));
    // Has the same address override as the other client but no extra anchor, so the unknown
    // authority is the only difference between the first two cases.
    CurlHttpClient systemOnly(HttpClientOptions{{}, {{Host, server.Port(), "127.0.0.1"}}});
    CorvaTest::LoopbackHttpServer wrongName(pki.Server(CorvaTest::ServerCertificate::WrongHostName));
    CorvaTest::LoopbackHttpServer closed;
    // The port is read before the server stops; afterwards nothing listens on it, and a connection
    // to it is refused.
    const std::uint16_t closedPort = closed.Port();
    closed.Stop();

    struct Case {
        const char* name;
        CurlHttpClient& client;
        std::string url;
        HttpError error;
    };
    // A failure while the connection is being set up with a server that was reached, such as a
    // rejected certificate, is Connection. A server that cannot be reached at all, by name or by
    // port, is Unreachable. The name under .invalid never resolves, as that domain is reserved for
    // this.
    const Case cases[] = {
        {"trusted", trusting, server.UrlFor(Host, "/a"), HttpError::None},
        {"unknown authority", systemOnly, server.UrlFor(Host, "/a"), HttpError::Connection},
        {"wrong host name", trusting, wrongName.Url("/a"), HttpError::Connection},
        {"name not resolved", trusting, "https://no-such-host.invalid/a", HttpError::Unreachable},
        {"closed port", trusting, "https://127.0.0.1:" + std::to_string(closedPort) + "/a",
         HttpError::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        EXPECT_EQ(Send(c.client, request).error, c.error);
    }
    // Only the trusted request got through the handshake.
    EXPECT_EQ(server.RecordedRequests().size(), 1u);
    EXPECT_TRUE(wrongName.RecordedRequests().empty());
}

// The process-wide client takes the options a program sets before its first
// use (here one PEM text holding two authorities, the server's second), and
// refuses new ones once it runs. It starts once in a process, so each run of
// this test starts it in a process of its own (the whole test runs again in
// a child, which reports what went wrong on its error output).
TEST_F(CurlHttpsClient, TheSharedClientStartsWithTheConfiguredOptionsOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child gathers every deviation in one string, prints it and exits with 0 only if there is
    // none. It leaves through _Exit, so no destructors of static objects run, the shared client's
    // included.
    EXPECT_EXIT(
        {
            std::string wrong;
            const CorvaTest::TestPki other;
            HttpClientOptions options = TrustingOptions(server.Port());
            options.extraTrustAnchorsPem = {other.TrustedCaPem() + pki.TrustedCaPem()};
            CurlHttpClient::ConfigureShared(options);
            server.SetFile("/ping", "pong", 200, "text/plain");
            HttpRequest request;
            request.url = server.UrlFor(Host, "/ping");
            const HttpResponse response = Send(CurlHttpClient::Shared(), request);
            if (!response.IsSuccess() || response.body != "pong")
                wrong += "answer: " + response.Describe() + "\n";
            try {
                // Has to throw std::logic_error, because the request above has already started the
                // shared client.
                CurlHttpClient::ConfigureShared(HttpClientOptions{});
                wrong += "options taken after the start\n";
            } catch (const std::logic_error&) {
            }
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CurlClientOptions, MalformedAnchorsAndOverridesAreRefused) {
    // Each entry has exactly one bad part: the certificate text, the address, a host name with
    // colons and a comma in it, or port 0.
    const HttpClientOptions refused[] = {
        {{"not a certificate"}, {}},
        {{}, {{"api.intake.test", 443, "not-an-address"}}},
        {{}, {{"api.intake.test:1:2.3.4.5,", 443, "127.0.0.1"}}},
        {{}, {{"api.intake.test", 0, "127.0.0.1"}}},
    };
    // The constructor itself refuses them, before anything is sent.
    for (const auto& options : refused) EXPECT_THROW(CurlHttpClient{options}, std::invalid_argument);
    // An IPv6 address is accepted as well, written without brackets.
    EXPECT_NO_THROW(CurlHttpClient(HttpClientOptions{{}, {{"api.intake.test", 443, "::1"}}}));
}

}  // namespace
