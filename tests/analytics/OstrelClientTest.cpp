/*
 * Drives an analytics client over HTTPS against a loopback server and checks what it sends, keeps,
 * logs and hands to callbacks. Events enter through Queue, and FireTimer runs one timer step that
 * sends at most one package on the calling thread, so Posts can be read as soon as it returns.
 * Events of type client_init and those given to TransmitWithResponse do not wait for the timer, so
 * their results are checked after SettleSends or WaitForTransmissions. A request with no scripted
 * answer gets a 404, which settles its package, so tests that script nothing still see the queue
 * drain. Unsent events outlive a client in the queue file, so tests that build several clients in
 * a loop remove or overwrite it between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "OstrelClientFixture.h"
#include "analytics/OstrelClient.h"
#include "analytics/OstrelQueueFile.h"
#include "core/events/EventDispatcher.h"
#include "core/util/Json.h"
#include "platform/engine/PlayerPrefs.h"
#include "support/FramePump.h"

namespace {

namespace Json = Orvex::Core::Json;
using CorvaTest::LoopbackHttpServer;
using CorvaTest::OstrelClientTest;
using CorvaTest::TestApiKey;
using CorvaTest::TestHmacKey;
using Orvex::Ostrel::EnvironmentProperties;
using Orvex::Ostrel::Event;
using Orvex::Ostrel::OstrelClient;
using Orvex::Ostrel::OstrelQueueFile;
using Orvex::Ostrel::TransmitResponse;
using Orvex::Ostrel::TransmitResponseError;
using Platform::LogLevel;

LoopbackHttpServer::Answer Reply(int status, std::string body = "",
                                 LoopbackHttpServer::Headers headers = {}) {
    LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

// Gives each event a number that can be read back from a posted body, so order, loss and
// duplication all show: Numbered(4) is {"n":4}.
std::string Numbered(int n) { return "{\"n\":" + std::to_string(n) + "}"; }

// Reads back what Numbered wrote. An event whose "n" is missing or is no 32-bit integer gives -1
// instead of being skipped, so the result keeps one entry per event and a comparison with Range
// fails at the right place.
std::vector<std::int64_t> Numbers(const Json::Value::List& events) {
    std::vector<std::int64_t> numbers;
    for (const Json::Value& event : events) {
        const Json::Value* n = event.Get<Json::Map>().Find("n");
        numbers.push_back(n != nullptr && n->Is<std::int32_t>() ? n->Get<std::int32_t>() : -1);
    }
    return numbers;
}

// Both ends are included: Range(21, 25) holds five numbers. The 64-bit element type matches that
// of Numbers, so the two compare directly.
std::vector<std::int64_t> Range(int first, int last) {
    std::vector<std::int64_t> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Binary mode keeps the bytes as given, which the ill-formed UTF-8 and exact-size cases rely on.
// An existing file is replaced, and the stream is closed on return, so a client started next reads
// the whole text.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string, which differs from the "[]" the client
// writes for an empty queue.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- what goes over the wire -------------------------------------------------

TEST_F(OstrelClientTest, PostsTheSignedBodyWithItsHeadersInOrder) {
    StartClient("u-1", "s-1");
    ASSERT_TRUE(client->Queue("tutorial_funnel", "{\"a\":1}"));
    // The clock moves between queueing and sending so that the two times differ: the event keeps
    // its creation time ending in 000000, the package gets the send time ending in 001500, and
    // event_age is their difference, 1500 ms.
    clock.Advance(std::chrono::milliseconds(1500));
    ASSERT_TRUE(FireTimer());

    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    const LoopbackHttpServer::Request& post = posts[0];
    EXPECT_EQ(post.method, "POST");
    // 2024-01-01 00:00:00 UTC is 63839664000000 ms after 0001-01-01.
    EXPECT_EQ(post.body,
              R"({"global_parameters":{"timestamp":63839664001500,"user_id":"u-1","session_id":"s-1"},)"
              R"("events":{"tutorial_funnel":[{"timestamp":63839664000000,"event_age":1500,"a":1}]}})");
    // The checksum is computed over the body as received, so it also proves that the signed bytes
    // are the sent bytes.
    EXPECT_EQ(post.Header("checksum"), CorvaTest::OpenSslChecksum(TestHmacKey, post.body));
    EXPECT_EQ(post.Header("apikey"), TestApiKey);
    EXPECT_EQ(post.Header("Accept"), "application/json");
    EXPECT_NE(post.Header("Content-Type").find("text/plain"), std::string::npos);
    // The HTTP library may add headers of its own, so only the three whose relative order matters
    // are picked out before comparing.
    std::vector<std::string> order;
    for (const auto& [name, value] : post.headers) {
        if (name == "Accept" || name == "apikey" || name == "checksum") order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Accept", "apikey", "checksum"}));
    EXPECT_EQ(client->QueuedCount(), 0u);
}

TEST_F(OstrelClientTest, NoLogLineCarriesAKeyAUserIdOrAnEventText) {
    StartClient("user-secret-id", "s-1");
    server.Script(
        "/", {Reply(200, R"({"content":[{"type":"user_property","name":"p","value":"response-text"}]})")});
    ASSERT_TRUE(client->Queue("tutorial_funnel", R"({"marker":"event-text"})"));
    ASSERT_TRUE(FireTimer());
    // Runs the main-thread callbacks before the log is scanned, so lines written while the
    // response is handled are searched too.
    SettleSends();
    ASSERT_EQ(Posts().size(), 1u);
    for (const auto& record : log.Records()) {
        for (const char* secret :
             {TestApiKey, TestHmacKey, "user-secret-id", "event-text", "response-text"}) {
            EXPECT_EQ(record.text.find(secret), std::string::npos) << record.text;
        }
    }
    // The host of the server address starts with the API key, so the client has to mask that part
    // when it logs the address; the port and domain stay readable.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Ostrel: Server URI is (https://***.intake.test:" +
                                                 std::to_string(server.Port()) + "/)"));
}

TEST_F(OstrelClientTest, AnnouncedRequestsPublishTheirStartAndEnd) {
    StartClient();
    // Without this switch the client need not announce its requests, and the two subscriptions
    // below would have nothing to collect.
    client->SetShouldPublishHttpRequestInfo(true);
    std::vector<std::string> starts;
    std::vector<Orvex::Ostrel::HttpRequestResponse> ends;
    std::vector<std::string> endIds;
    auto& dispatcher = Orvex::Core::EventDispatcher<>::GlobalInstance();
    auto start = dispatcher.Subscribe("NetworkRequestStart",
                                      [&](const std::string&, const Orvex::Core::ObjectArray& a) {
                                          // The start event carries the request id as its first
                                          // argument. The end event carries the response first and
                                          // the id second; any_cast throws if either type differs.
                                          starts.push_back(std::any_cast<std::string>(a.at(0)));
                                      });
    auto end =
        dispatcher.Subscribe("NetworkRequestEnd", [&](const std::string&, const Orvex::Core::ObjectArray& a) {
            ends.push_back(std::any_cast<Orvex::Ostrel::HttpRequestResponse>(a.at(0)));
            endIds.push_back(std::any_cast<std::string>(a.at(1)));
        });
    server.Script("/", {Reply(404)});
    ASSERT_TRUE(client->Queue("tutorial_funnel", "{}"));
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    // Start and end share one id, which is how a listener pairs them when several requests
    // overlap.
    EXPECT_EQ(endIds[0], starts[0]);
    EXPECT_EQ(ends[0].method, "POST");
    EXPECT_EQ(ends[0].url,
              "https://" + std::string(TestApiKey) + ".intake.test:" + std::to_string(server.Port()) + "/");
    // An error status is still an answer, so the response message is present for a 404.
    ASSERT_TRUE(ends[0].responseMessage.has_value());
    EXPECT_EQ(ends[0].responseMessage->status, 404);
}

// ---- answers -----------------------------------------------------------------

struct AnswerCase {
    const char* name;
    std::optional<LoopbackHttpServer::Answer> answer;  // none: the intake is unreachable
    // The error the callback must receive. It does not tell whether the event is kept: 503 and 302
    // both give FailedToTransmit, but only the 503 is requeued.
    TransmitResponseError error;
    // True when the package must be back in the queue after the send, so QueuedCount is 1 instead
    // of 0.
    bool requeued;
};

TEST_F(OstrelClientTest, EachAnswerGivesItsCallbackErrorAndDropsOrRequeues) {
    // The second entry, 7, is not an object. It must be left out without spoiling the rest, so one
    // content is expected from the two.
    const std::string contents = R"({"content":[{"type":"user_property","name":"a","value":"1"},7]})";
    const AnswerCase cases[] = {
        {"200 with contents", Reply(200, contents), TransmitResponseError::None, false},
        {"200 empty", Reply(200), TransmitResponseError::FailedToParseResponseFromServer, false},
        {"404", Reply(404, "no such api"), TransmitResponseError::InvalidRequest, false},
        {"503", Reply(503), TransmitResponseError::FailedToTransmit, true},
        {"302", Reply(302, "", {{"Location", "/elsewhere"}}), TransmitResponseError::FailedToTransmit, false},
        {"closed port", std::nullopt, TransmitResponseError::FailedToTransmit, true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.Clear("/");
        // Taken per case, since requests recorded in earlier cases may still be counted; only the
        // difference belongs to this case.
        const std::size_t postsBefore = Posts().size();
        // Port 0 selects the loopback server's own port. Port 1 stands for the unreachable intake,
        // where the connection is refused and the server records no request.
        client = MakeClient(c.answer ? 0 : 1);
        client->Setup(EnvironmentProperties(TestApiKey, TestHmacKey), "u-1", "s-1");
        client->Start();
        if (c.answer) server.Script("/", {*c.answer});

        std::vector<TransmitResponse> responses;
        std::vector<std::string> published;
        auto subscription = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "ostrel_server_response",
            [&](const std::string& key, const Orvex::Core::ObjectArray&) { published.push_back(key); });
        client->TransmitWithResponse("tutorial_funnel", "{\"a\":1}", [&](const TransmitResponse& response) {
            responses.push_back(response);
        });
        // The send does not run on the timer and its callback is delivered in a frame, so both
        // must be finished before the checks below.
        SettleSends();

        ASSERT_EQ(responses.size(), 1u);
        EXPECT_EQ(responses[0].error, c.error);
        EXPECT_EQ(client->QueuedCount(), c.requeued ? 1u : 0u);
        EXPECT_EQ(Posts().size() - postsBefore, c.answer ? 1u : 0u);
        // A redirect must not be followed, since that would carry the signed body to another
        // place; the request count of the target shows it.
        EXPECT_EQ(server.RequestCount("/elsewhere"), 0u);
        if (c.error == TransmitResponseError::None) {
            ASSERT_NE(responses[0].response, nullptr);
            EXPECT_EQ(responses[0].response->userId, "u-1");
            EXPECT_EQ(responses[0].response->contents.size(), 1u);
            EXPECT_EQ(responses[0].response->originClientEvents, std::set<std::string>{"tutorial_funnel"});
            // The parsed response is also published on the dispatcher, but only on success; every
            // error case must publish nothing.
            EXPECT_EQ(published.size(), 1u);
        } else {
            EXPECT_EQ(responses[0].response, nullptr);
            EXPECT_TRUE(published.empty());
        }
        // The callback and the subscription refer to variables of this loop pass, so the client is
        // stopped and destroyed before they go out of scope.
        client->Stop();
        client.reset();
        // Stop saves a requeued event to the file. Left there, it would be loaded by the next
        // case's client and upset its count.
        std::filesystem::remove(QueueFilePath());
    }
    const auto infos = log.Texts(LogLevel::Info);
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& line) {
        return line.starts_with(
            "Ostrel: Unable to reach Ostrel server, going to requeue events from request body: "
            "(1 event, ");
    }));
}

TEST_F(OstrelClientTest, ARequeuedPackageGoesBackToTheFrontOfTheQueue) {
    StartClient();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    // Only the first send is scripted to fail. The second gets the default 404, which is enough to
    // record its body.
    server.Script("/", {Reply(503)});
    ASSERT_TRUE(FireTimer());
    ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(4)));
    ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "tutorial_funnel")), Range(1, 3));
    // Event 4 was queued after the failed send, so the order 1 to 4 holds only if the package went
    // back in front of it; appending would give 4, 1, 2, 3.
    EXPECT_EQ(Numbers(EventsOfType(posts[1].body, "tutorial_funnel")), Range(1, 4));
}

// A failing intake is tried again after 5 s, then after 10, 20, 40, 80 and
// 160 s, and from then on every 5 minutes (the timer steps every 5 s); the
// events stay queued, each attempt logs once, and an answer that settles a
// package ends the back-off.
TEST_F(OstrelClientTest, AFailingIntakeIsRetriedAfterDoublingDelaysUpToFiveMinutes) {
    struct Case {
        const char* name;
        bool reachable;  // false: the intake's port is closed
    };
    const Case cases[] = {{"503", true}, {"closed port", false}};
    // Each entry is the previous one plus its delay divided by the 5 s step: 1 + 5/5 = 2, 2 + 10/5
    // = 4, and so on up to 32 + 160/5 = 64. From there the 300 s cap adds 60 steps each time,
    // giving 124 and 184.
    const std::vector<int> failingSteps = {1, 2, 4, 8, 16, 32, 64, 124, 184};
    const std::vector<int> delaySeconds = {5, 10, 20, 40, 80, 160, 300, 300, 300};
    auto retryLine = [](int failures, int seconds) {
        return "Ostrel: Sending failed " + std::to_string(failures) + (failures == 1 ? " time" : " times") +
               " in a row, the next attempt is in " + std::to_string(seconds) + " s";
    };
    // Searches both levels, so the checks do not depend on which one the client uses. The result
    // is grouped by level, not by time across levels.
    auto linesStartingWith = [this](const std::string& prefix) {
        std::vector<std::string> found;
        for (LogLevel level : {LogLevel::Info, LogLevel::Warning}) {
            for (const std::string& line : log.Texts(level)) {
                if (line.starts_with(prefix)) found.push_back(line);
            }
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Clear("/");
        log.Clear();
        client = MakeClient(c.reachable ? 0 : 1);
        client->Setup(EnvironmentProperties(TestApiKey, TestHmacKey), "u-1", "s-1");
        client->Start();
        // Attempts are counted by the published request starts and not by the server's records,
        // because a closed port leaves no record on the server.
        client->SetShouldPublishHttpRequestInfo(true);
        // The subscriber reads this variable by reference when a request starts, so it notes the
        // step being fired. It lives outside the loops because the later ones go on from the same
        // count.
        int step = 0;
        std::vector<int> attempts;
        auto subscription = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "NetworkRequestStart",
            [&](const std::string&, const Orvex::Core::ObjectArray&) { attempts.push_back(step); });
        // Unlike a script, which is used up answer by answer, this failure holds for every request
        // until the server is cleared.
        if (c.reachable) server.Fail("/", 503);
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));

        // The timer stays armed while the back-off waits: each of the 184 steps fires, but only
        // nine of them send.
        for (step = 1; step <= 184; ++step) ASSERT_TRUE(FireTimer());
        EXPECT_EQ(attempts, failingSteps);
        EXPECT_EQ(client->QueuedCount(), 3u) << "the events wait for the intake";
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < delaySeconds.size(); ++i)
            expected.push_back(retryLine(static_cast<int>(i) + 1, delaySeconds[i]));
        EXPECT_EQ(linesStartingWith("Ostrel: Sending failed "), expected);
        EXPECT_EQ(linesStartingWith("Ostrel: Unable to reach Ostrel server").size(), failingSteps.size())
            << "one line per attempt, none for the steps in between";

        if (c.reachable) {
            // One success ends the back-off: the next failure waits 5 s again.
            server.Clear("/");
            // The ninth failure, at step 184, waits 300 s, so the next attempt is at step 244 and
            // takes the 200. The two 503 answers are left for the events queued afterwards.
            server.Script("/", {Reply(200, "{}"), Reply(503), Reply(503)});
            for (; step <= 244; ++step) ASSERT_TRUE(FireTimer());
            EXPECT_EQ(client->QueuedCount(), 0u);
            ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(4)));
            // Drops the nine earlier retry lines, so the comparison below sees only those of the
            // new back-off.
            log.Clear();
            for (; step <= 248; ++step) ASSERT_TRUE(FireTimer());
            std::vector<int> expectedAttempts = failingSteps;
            // Step 244 succeeds. Step 245 fails and waits 5 s, step 246 fails and waits 10 s, and
            // step 248 finds the script used up and gets the 404.
            expectedAttempts.insert(expectedAttempts.end(), {244, 245, 246, 248});
            EXPECT_EQ(attempts, expectedAttempts);
            EXPECT_EQ(linesStartingWith("Ostrel: Sending failed "),
                      (std::vector<std::string>{retryLine(1, 5), retryLine(2, 10)}));
            EXPECT_EQ(client->QueuedCount(), 0u) << "the 404 at step 248 drops the package";
            // The 404 settled its package: it ends the back-off as a success does.
            server.Script("/", {Reply(503)});
            ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(5)));
            log.Clear();
            ASSERT_TRUE(FireTimer());
            // Had the 404 not ended the back-off, this would be the third failure in a row, with a
            // delay of 20 s.
            EXPECT_EQ(linesStartingWith("Ostrel: Sending failed "),
                      std::vector<std::string>{retryLine(1, 5)});
        }
        client->Stop();
        client.reset();
        std::filesystem::remove(QueueFilePath());
    }
}

// A send that throws (its request never started) is a failed attempt as an
// unanswered one is: the package stays queued and the next tries wait the
// back-off, for the timer's packages and for one sent at once alike.
TEST_F(OstrelClientTest, ASendThatThrowsCountsTowardTheBackOff) {
    // Throws from the call itself, before any task exists to carry the failure. The counter goes
    // up first, so failed attempts are counted too.
    struct ThrowingHttp final : Platform::Http::IHttpClient {
        int sends = 0;
        Platform::Task<Platform::Http::HttpResponse> SendAsync(Platform::Http::HttpRequest) override {
            ++sends;
            throw std::runtime_error("no request could be started");
        }
    };
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "sent at once" : "sent by the timer");
        ThrowingHttp throwing;
        client = MakeClient(0, &throwing);
        client->Setup(EnvironmentProperties(TestApiKey, TestHmacKey), "u-1", "s-1");
        client->Start();
        if (atOnce) {
            ASSERT_TRUE(client->Queue("client_init", Numbered(1)));
            // Waits until the immediate send has failed and been counted, otherwise the first
            // timer step could run before the back-off starts.
            client->WaitForTransmissions();
            ASSERT_EQ(throwing.sends, 1);
        } else {
            ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(1)));
        }
        std::vector<int> attempts;
        for (int step = 1; step <= 8; ++step) {
            const int before = throwing.sends;
            ASSERT_TRUE(FireTimer());
            if (throwing.sends != before) attempts.push_back(step);
        }
        // Sent at once, the first failure came before the timer's: its tries are one back-off along.
        const std::vector<int> expected = atOnce ? std::vector<int>{1, 3, 7} : std::vector<int>{1, 2, 4, 8};
        EXPECT_EQ(attempts, expected);
        EXPECT_EQ(client->QueuedCount(), 1u) << "the package is kept";
        client->Stop();
        // The client sends through a pointer to the local throwing object, so it has to go before
        // that object does.
        client.reset();
        std::filesystem::remove(QueueFilePath());
    }
}

// ---- packages ----------------------------------------------------------------

TEST_F(OstrelClientTest, TwentyFiveEventsGoAsTwentyThenFive) {
    StartClient();
    for (int n = 1; n <= 25; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    ASSERT_TRUE(FireTimer());
    ASSERT_TRUE(FireTimer());
    // The queue is empty by now: the timer is still armed, so this returns true, but no third post
    // may follow.
    EXPECT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "tutorial_funnel")), Range(1, 20));
    EXPECT_EQ(Numbers(EventsOfType(posts[1].body, "tutorial_funnel")), Range(21, 25));
    EXPECT_EQ(timers.Last()->DueTime(), std::chrono::milliseconds(5000));
    EXPECT_EQ(timers.Last()->Period(), std::chrono::milliseconds(5000));
}

TEST_F(OstrelClientTest, EventsOfAlternatingSessionsGoOneByOne) {
    StartClient("u-1", "s-a");
    for (int n = 1; n <= 3; ++n) {
        // The sessions run a, b, a. Events 1 and 3 share a session but are not joined over event
        // 2, because a package only takes neighbouring events with equal parameters and so keeps
        // the order.
        client->SetSessionId(n % 2 == 1 ? "s-a" : "s-b");
        ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Numbers(EventsOfType(posts[static_cast<std::size_t>(i)].body, "tutorial_funnel")),
                  std::vector<std::int64_t>{i + 1});
    }
    // The client is back on session s-a when this package is sent, so the id must come from the
    // time of queueing.
    EXPECT_NE(posts[1].body.find("\"session_id\":\"s-b\""), std::string::npos);
}

TEST_F(OstrelClientTest, EmptyObjectsCarryOnlyTheirTimes) {
    StartClient();
    ASSERT_TRUE(client->Queue("a_type", "{}"));
    // The times are put in front of the event's own members. An object with only white space
    // inside must be seen as empty, or a stray comma would follow event_age.
    ASSERT_TRUE(client->Queue("a_type", " {  \n\t } "));
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_NE(Posts()[0].body.find(R"("a_type":[{"timestamp":63839664000000,"event_age":0},)"
                                   R"({"timestamp":63839664000000,"event_age":0}]})"),
              std::string::npos);
}

TEST_F(OstrelClientTest, VipEventsGoAtOnceInAPackageOfTheirOwn) {
    StartClient();
    ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(1)));
    ASSERT_TRUE(client->Queue("client_init", Numbered(2)));
    SettleSends();
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    // The package holds event 2 alone although event 1 was queued earlier; event 1 stays behind
    // for the timer.
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "client_init")), std::vector<std::int64_t>{2});
    EXPECT_EQ(client->QueuedCount(), 1u);
}

// ---- the pending user id ------------------------------------------------------

TEST_F(OstrelClientTest, EventsOfAPendingUserWaitAndGoWithTheRealId) {
    StartClient(OstrelClient::PendingUserIdTag, "s-1");
    // This type is normally sent at once, but a pending user id holds it back as well.
    ASSERT_TRUE(client->Queue("client_init", Numbered(1)));
    std::vector<TransmitResponse> responses;
    client->TransmitWithResponse("tutorial_funnel", Numbered(2),
                                 [&](const TransmitResponse& response) { responses.push_back(response); });
    SettleSends();
    // The timer is not armed while the id is pending; SetUserId arms it further down.
    EXPECT_FALSE(FireTimer());
    EXPECT_TRUE(Posts().empty());
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].error, TransmitResponseError::FailedToTransmitPendingUserId);
    // The callback reports an error, yet its event is kept: both events are still queued and must
    // not be queued again by the caller.
    EXPECT_EQ(client->QueuedCount(), 2u);

    client->SetUserId("u-9");
    ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].body.find(R"({"global_parameters":{"timestamp":63839664000000,"user_id":"u-9",)"
                                 R"("session_id":"s-1"},)"),
              std::string::npos);
    // Both events now carry the same user and session, so they travel in one package, including
    // the type that otherwise goes alone.
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "client_init")), std::vector<std::int64_t>{1});
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "tutorial_funnel")), std::vector<std::int64_t>{2});
}

// ---- event checks -------------------------------------------------------------

TEST_F(OstrelClientTest, EventsThatAreNotOneJsonObjectAreRefused) {
    StartClient();
    struct Case {
        const char* type;
        const char* json;
        bool accepted;
        const char* loggedType;
    };
    // The first case has a closing brace inside a string, which must not count as the end of the
    // object. The byte 0xFF can never occur in UTF-8. In the logged type, characters that are not
    // allowed appear as question marks, so a bad type cannot distort the log line.
    const Case cases[] = {
        {"tutorial_funnel", "{\"a\":[1,{\"b\":\"}\"}]}", true, nullptr},
        {"tutorial_funnel", "  {\"a\":1}\n", true, nullptr},
        {"tutorial_funnel", "no object here", false, "tutorial_funnel"},
        {"tutorial_funnel", "[1,2]", false, "tutorial_funnel"},
        {"tutorial_funnel", "{\"a\":1} trailing", false, "tutorial_funnel"},
        {"tutorial_funnel", "{\"a\":1}{\"b\":2}", false, "tutorial_funnel"},
        {"tutorial_funnel", "{\"a\":", false, "tutorial_funnel"},
        {"tutorial_funnel", "x{\"a\":1}", false, "tutorial_funnel"},
        {"tutorial_funnel", "{\"a\":\"\xff\"}", false, "tutorial_funnel"},
        {"bad type\"", "{}", false, "bad?type?"},
        {"", "{}", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.json);
        log.Clear();
        EXPECT_EQ(client->Queue(c.type, c.json), c.accepted);
        if (c.loggedType != nullptr) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Ostrel: Failed to create event ") +
                                                          c.loggedType +
                                                          ". The event does not contain a JSON object"));
        }
    }
    // Only the first two cases are accepted; a refused event leaves nothing in the queue.
    EXPECT_EQ(client->QueuedCount(), 2u);
}

TEST_F(OstrelClientTest, BeforeSetupEveryEventIsRefused) {
    client = MakeClient();
    EXPECT_FALSE(client->Queue("tutorial_funnel", "{}"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Ostrel: Failed to create event tutorial_funnel. Api key was not set"));
    std::vector<TransmitResponse> responses;
    client->TransmitWithResponse("tutorial_funnel", "{}",
                                 [&](const TransmitResponse& response) { responses.push_back(response); });
    // Even a refusal made before any send reaches the callback through a frame, not from inside
    // the call.
    Frames(1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].error, TransmitResponseError::FailedToCreateEventBeforeTransmitting);
}

TEST_F(OstrelClientTest, ShouldQueueIsNeverAtZeroAndAlwaysFromAHundred) {
    StartClient();
    int zero = 0;
    int hundred = 0;
    int above = 0;
    // The answer in between is random, so one call proves little. A slip that lets 1 in 100
    // through at zero would show up in 200 rounds with a chance of about 87 %.
    for (int i = 0; i < 200; ++i) {
        zero += client->ShouldQueue(0) ? 1 : 0;
        hundred += client->ShouldQueue(100) ? 1 : 0;
        above += client->ShouldQueue(250) ? 1 : 0;
    }
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(hundred, 200);
    EXPECT_EQ(above, 200);
}

TEST_F(OstrelClientTest, AnalyticsEventsOnTheDispatcherAreQueued) {
    StartClient();
    auto& dispatcher = Orvex::Core::EventDispatcher<>::GlobalInstance();
    dispatcher.Publish("analytics_event",
                       Orvex::Core::ObjectArray{std::any(Json::Map{
                           {"event_name", "video_ad_funnel"}, {"payload", Json::Map{{"step", "start"}}}})});
    // The two malformed messages, one without a name and one that is no map, must each be logged
    // and dropped without throwing into the publisher.
    dispatcher.Publish("analytics_event",
                       Orvex::Core::ObjectArray{std::any(Json::Map{{"payload", Json::Map{}}})});
    dispatcher.Publish("analytics_event", Orvex::Core::ObjectArray{std::any(7)});
    EXPECT_EQ(client->QueuedCount(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: The event type is null or empty!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ostrel: The analytics payload is null!"));
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    // The event name becomes the type, and the members of the payload become members of the event
    // itself, next to its times.
    EXPECT_NE(Posts()[0].body.find(
                  R"("video_ad_funnel":[{"timestamp":63839664000000,"event_age":0,"step":"start"}])"),
              std::string::npos);
}

// ---- the queue file -----------------------------------------------------------

TEST_F(OstrelClientTest, StopThenStartKeepsTheOrder) {
    StartClient();
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    client->Stop();
    // Stop moves the events from memory to the file, and Start reads them back, so an event is
    // counted in one place at a time.
    EXPECT_EQ(client->QueuedCount(), 0u);
    const std::string file = ReadFile(QueueFilePath());
    EXPECT_EQ(file.find("hmacKey"), std::string::npos);
    EXPECT_EQ(file.find(TestHmacKey), std::string::npos);
    client->Start();
    EXPECT_EQ(client->QueuedCount(), 4u);
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Numbers(EventsOfType(Posts()[0].body, "tutorial_funnel")), Range(1, 4));
}

TEST_F(OstrelClientTest, AStopThatCannotWriteKeepsTheEventsOnceOnly) {
    StartClient();
    for (int n = 1; n <= 2; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    // A folder in the file's place: the rename over it fails.
    std::filesystem::create_directories(std::filesystem::path(QueueFilePath()) / "blocker");
    client->Stop();
    // The events leave memory only once the file is written. As the write failed here, they must
    // still be counted.
    EXPECT_EQ(client->QueuedCount(), 2u);
    const auto errors = log.Texts(LogLevel::Error);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.starts_with("Ostrel: Wasn't able to serialize the events: ");
    }));
    client->Start();
    EXPECT_EQ(client->QueuedCount(), 2u);
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    // Start joins what memory kept with what the file gives; each event must come out once.
    EXPECT_EQ(Numbers(EventsOfType(Posts()[0].body, "tutorial_funnel")), Range(1, 2));
}

TEST_F(OstrelClientTest, AnOlderFileWithHmacKeysReadsWithTheCurrentKey) {
    // The parameters are JSON text stored as a string inside JSON, hence the escaped quotes. Both
    // events share them, so they fit in one package.
    const std::string gp = R"({\"user_id\":\"u-1\",\"session_id\":\"s-1\"})";
    // The second element has no API key and must take the current one. timeCreated is ten thousand
    // times the 63839664000000 ms of 2024-01-01, so it counts in units of 100 ns.
    WriteFile(QueueFilePath(),
              "[{\"globalParametersJson\":\"" + gp +
                  R"(","type":"tutorial_funnel","json":"{\"n\":1}","apiKey":")" + TestApiKey +
                  R"(","hmacKey":"an-old-secret","timeCreated":638396640000000000},)" +
                  "{\"globalParametersJson\":\"" + gp +
                  R"(","type":"tutorial_funnel","json":"{\"n\":2}","hmacKey":"an-old-secret",)" +
                  R"("timeCreated":638396640000000000}])");
    StartClient();
    EXPECT_EQ(client->QueuedCount(), 2u);
    ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Numbers(EventsOfType(posts[0].body, "tutorial_funnel")), Range(1, 2));
    // The stored key must be ignored when signing, and the file written by Stop must no longer
    // contain it.
    EXPECT_EQ(posts[0].Header("checksum"), CorvaTest::OpenSslChecksum(TestHmacKey, posts[0].body));
    client->Stop();
    EXPECT_EQ(ReadFile(QueueFilePath()).find("an-old-secret"), std::string::npos);
}

TEST_F(OstrelClientTest, FileEventsThatWouldRedirectOrChangeASendAreSkipped) {
    auto element = [](const std::string& json, const std::string& apiKey) {
        return Json::Value(Json::Map{{"globalParametersJson", R"({"user_id":"u-1","session_id":"s-1"})"},
                                     {"type", "tutorial_funnel"},
                                     {"json", json},
                                     {"apiKey", apiKey},
                                     {"timeCreated", std::int64_t{638396640000000000}}});
    };
    // The API key becomes the start of the host name, so a key with "/#" in it would end the host
    // early and turn the intake's domain into a fragment. Such an element is skipped; elements are
    // numbered from 0, so the log calls it element 1.
    std::string text = Json::Serialize(Json::Value(
        Json::Value::List{element(Numbered(1), TestApiKey), element(Numbered(2), "evil.example/#"),
                          element(R"({"n":"@FF@"})", TestApiKey), element(Numbered(4), TestApiKey)}));
    // An ill-formed UTF-8 byte, which the writer never writes.
    text.replace(text.find("@FF@"), 4, "\xff");
    WriteFile(QueueFilePath(), text);
    StartClient();
    EXPECT_EQ(client->QueuedCount(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Ostrel: Failed to parse event, event dictionary may be corrupted: element 1"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Ostrel: Failed to create event tutorial_funnel. The event does not contain a JSON object"));
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    // A bad element is skipped alone: those before and after it survive in their order.
    EXPECT_EQ(Numbers(EventsOfType(Posts()[0].body, "tutorial_funnel")), (std::vector<std::int64_t>{1, 4}));
}

TEST_F(OstrelClientTest, AClientDroppedWithoutStopLeavesAFileWithoutTheSentEvents) {
    StartClient();
    for (int n = 1; n <= 25; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    ASSERT_TRUE(FireTimer());
    client.reset();

    StartClient();
    // The step sent 20 of the 25 events and the file was brought up to date with it, so a client
    // that starts without a preceding Stop finds the other 5 and sends none twice.
    EXPECT_EQ(client->QueuedCount(), 5u);
    ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Numbers(EventsOfType(posts[1].body, "tutorial_funnel")), Range(21, 25));
}

TEST_F(OstrelClientTest, ATimerStepKeepsThePackageInFlightInTheFile) {
    StartClient();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    // Keeps the answer back, so the step's thread stays inside its send while the file is read.
    server.Hold("/");
    std::thread step([&] { FireTimer(); });
    // The send is on the step's thread: a wait on the wall clock, bounded,
    // with the engine's clocks standing still.
    const bool held = CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; });
    // Mid-send the file holds the package, so a crash now loses nothing.
    const OstrelQueueFile::ParseResult read =
        OstrelQueueFile::Parse(ReadFile(QueueFilePath()), TestApiKey, TestHmacKey, client->Logger());
    server.Release("/");
    step.join();
    // Checked only after the release and the join. Returning earlier would destroy a thread that
    // is still joinable, which ends the whole process.
    ASSERT_TRUE(held);
    EXPECT_EQ(read.events.size(), 3u);
    // Once answered, the package is settled and the step writes the now empty queue.
    EXPECT_EQ(ReadFile(QueueFilePath()), "[]");
}

TEST_F(OstrelClientTest, TruncatedOrOversizedFilesAreRefusedAndReplaced) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::string valid = OstrelQueueFile::Serialize({});
    // The oversized text is a valid empty array behind spaces, 16777215 + 3 = 16777218 bytes, so
    // only its size can be the reason to refuse it.
    const Case cases[] = {
        {"truncated",
         R"([{"globalParametersJson":"{\"user_id\":\"u-1\"}","type":"tutorial_funnel","json":"{\"n\":1}")",
         "Ostrel: Error deserializing events: the file is not a JSON array; it is replaced at the next "
         "write"},
        {"oversized", std::string(OstrelQueueFile::MaxFileBytes - 1, ' ') + "[ ]",
         "Ostrel: Error deserializing events: the file is larger than 16777216 bytes; it is replaced at the "
         "next "
         "write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        WriteFile(QueueFilePath(), c.text);
        StartClient();
        EXPECT_EQ(client->QueuedCount(), 0u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(1)));
        client->Stop();
        const OstrelQueueFile::ParseResult read =
            OstrelQueueFile::Parse(ReadFile(QueueFilePath()), TestApiKey, TestHmacKey, client->Logger());
        EXPECT_TRUE(read.readable);
        // The refused text is gone and the file holds just the new event, so a bad file does not
        // stop later events from being saved.
        EXPECT_EQ(read.events.size(), 1u);
        client.reset();
    }
}

TEST_F(OstrelClientTest, TheQueueKeepsTheNewestTenThousandEvents) {
    StartClient();
    // Spares the log the info lines of some ten thousand events; the warning checked below still
    // comes through.
    client->Logger().LogInfo = false;
    const int total = static_cast<int>(OstrelClient::MaxQueuedEvents) + 3;
    for (int n = 1; n <= total; ++n) ASSERT_TRUE(client->Queue("tutorial_funnel", Numbered(n)));
    EXPECT_EQ(client->QueuedCount(), OstrelClient::MaxQueuedEvents);
    // Each event beyond the limit pushes out one, so the last of the three warnings says 1 dropped
    // now and 3 in all.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Ostrel: The event queue is full (10000 events): dropped the 1 oldest, 3 dropped in all"));
    ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Posts().size(), 1u);
    // Events 1 to 3 were dropped, so the first package of 20 runs from 4 to 23.
    EXPECT_EQ(Numbers(EventsOfType(Posts()[0].body, "tutorial_funnel")), Range(4, 23));
}

TEST_F(OstrelClientTest, TheFirstClientOnADeviceMarksItAndExpectsNoFile) {
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(OstrelClient::FirstRunPreference, 0), 0);
    StartClient();
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(OstrelClient::FirstRunPreference, 0), 1);
    const std::string missing = "Ostrel: Failed to deserialize: File not found at " + QueueFilePath();
    // A missing file is normal on a first run and must not be warned about. With the mark set, the
    // second client expects a file and does warn.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, missing));
    client.reset();
    StartClient();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, missing));
}

}  // namespace
