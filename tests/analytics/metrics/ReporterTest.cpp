/*
 * Tests the metrics reporter from its argument checks to the bytes it posts. Most tests build it
 * over a scripted HTTP client that completes at once, so a task's result and the recorded requests
 * can be read without running frames. The argument tests put constructor calls and sends into one
 * table by turning each into a function that returns its failure text. The send tests pin the
 * exact JSON, the meaning of the intake's answers and the effect of stopping. The last fixture
 * repeats the post over the real HTTP client against a local TLS server, where frames must be
 * pumped until the task completes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedHttpClient.h"
#include "analytics/metrics/Reporter.h"
#include "core/util/Json.h"
#include "platform/http/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"

namespace {

using Orvex::Datadog::DataDogTag;
using Orvex::Datadog::MetricType;
using Orvex::Datadog::Reporter;
using Platform::Http::HttpError;
using Platform::Http::HttpRequest;
using Platform::Http::HttpResponse;

using AnalyticsMetricsTest::ScriptedHttpClient;

// Names are the prefix and the index, so Tags(2) gives t0 and t1; another prefix makes a second
// list distinguishable from the first.
std::vector<DataDogTag> Tags(std::size_t count, const std::string& prefix = "t") {
    std::vector<DataDogTag> tags;
    for (std::size_t i = 0; i < count; ++i) tags.emplace_back(prefix + std::to_string(i), "v");
    return tags;
}

// GetResult rethrows what a task faulted with, which is how the text is reached. A task that ended
// with false also gives the empty text, so callers check IsFaulted first.
std::string FailureText(const Platform::Task<bool>& task) {
    try {
        (void)task.GetResult();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// Keeps the client beside the reporter that posts through it, so a test can script answers before
// a send and read the requests after it.
struct Made {
    std::shared_ptr<ScriptedHttpClient> client = std::make_shared<ScriptedHttpClient>();
    std::unique_ptr<Reporter> reporter;
};

// The payload tests spell out these fixed arguments in their expected JSON, the version also as
// its parts 1, 4 and 2; a change here has to be made there too.
Made MakeReporter(std::optional<std::string> uid = std::nullopt, std::vector<DataDogTag> globalTags = {}) {
    Made made;
    made.reporter =
        std::make_unique<Reporter>("https://metrics.corva.test/client_metrics", "corva", "1.4.2", "Testing",
                                   "linux", std::move(uid), std::move(globalTags), made.client);
    return made;
}

// For cases about the constructor alone: the client is created here and not handed out, so what it
// records can't be read. The arguments are plain strings so that a case can leave any one of them
// empty.
std::unique_ptr<Reporter> Construct(const char* endpoint, const char* appId, const char* version,
                                    const char* environment, const char* platform,
                                    std::vector<DataDogTag> globalTags = {}) {
    return std::make_unique<Reporter>(endpoint, appId, version, environment, platform, std::nullopt,
                                      std::move(globalTags), std::make_shared<ScriptedHttpClient>());
}

// One call of the reporter: the failure text it raised or its task faulted
// with, empty when it was accepted. A refused send posts nothing.
using Attempt = std::function<std::string()>;

// Only wraps the call; it runs when the table's loop invokes the attempt, so a failed expectation
// inside it is reported under that case's trace. Exceptions not derived from std::exception pass
// through.
Attempt Throws(std::function<void()> call) {
    return [call] {
        try {
            call();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    };
}

// Captures by value, because the returned function runs after these parameters are gone. Each run
// makes its own reporter, so cases can't affect one another.
Attempt Sends(MetricType type, std::size_t tagCount, float sampleRate) {
    return [=] {
        Made made = MakeReporter();
        Platform::Task<bool> sent = made.reporter->SendEvent(type, "metric", 1, Tags(tagCount), sampleRate);
        EXPECT_TRUE(sent.IsCompleted());
        // Both outcomes are checked against the client as well: an accepted metric is exactly one
        // request, a refused one none.
        if (!sent.IsFaulted()) {
            EXPECT_TRUE(sent.GetResult());
            EXPECT_EQ(made.client->Requests().size(), 1u);
            return std::string();
        }
        EXPECT_TRUE(made.client->Requests().empty());
        return FailureText(sent);
    };
}

TEST(ReporterArguments, EveryRefusalHasItsMessageAndTheLimitsPass) {
    struct Case {
        const char* what;
        Attempt attempt;
        const char* failure;  // "": accepted
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Limits are tested on both sides: 30 tags pass and 31 fail, rates 0 and 1 pass while -0.01
    // and 1.5 fail. Cases with several bad arguments fix the order of the checks: with everything
    // empty the endpoint is named, and version 1.4 is reported ahead of an empty environment.
    // 2147483648 is one more than an Int32 holds, which gives a different message from a part that
    // is no number at all.
    const Case cases[] = {
        {"a full reporter", Throws([] { Construct("https://m/", "corva", "1.4.2", "Testing", "linux"); }),
         ""},
        {"four version parts", Throws([] {
             auto reporter = Construct("https://m/", "corva", "1.4.2.7", "Testing", "linux");
             EXPECT_EQ(reporter->GetHeaderPayload().appVersion, "1.4.2");
             EXPECT_EQ(reporter->patch(), 2);
         }),
         ""},
        {"nothing given: the endpoint is named first", Throws([] { Construct("", "", "", "", ""); }),
         "'endpoint' is not initialized correctly"},
        {"no app id", Throws([] { Construct("https://m/", "", "1.4.2", "Testing", "linux"); }),
         "'appId' is not initialized correctly"},
        {"two version parts, before the environment",
         Throws([] { Construct("https://m/", "corva", "1.4", "", ""); }),
         "'appVersion' is not initialized correctly"},
        {"no version", Throws([] { Construct("https://m/", "corva", "", "Testing", "linux"); }),
         "'appVersion' is not initialized correctly"},
        {"no environment", Throws([] { Construct("https://m/", "corva", "1.4.2", "", "linux"); }),
         "'environment' is not initialized correctly"},
        {"no platform", Throws([] { Construct("https://m/", "corva", "1.4.2", "Testing", ""); }),
         "'platform' is not initialized correctly"},
        {"a version part of letters",
         Throws([] { Construct("https://m/", "corva", "1.x.2", "Testing", "linux"); }),
         "Input string was not in a correct format."},
        {"an empty version part",
         Throws([] { Construct("https://m/", "corva", "1.4.", "Testing", "linux"); }),
         "Input string was not in a correct format."},
        {"a version part beyond 32 bits",
         Throws([] { Construct("https://m/", "corva", "1.4.2147483648", "Testing", "linux"); }),
         "Value was either too large or too small for an Int32."},
        {"30 global tags",
         Throws([] { Construct("https://m/", "corva", "1.4.2", "Testing", "linux", Tags(30)); }), ""},
        {"31 global tags",
         Throws([] { Construct("https://m/", "corva", "1.4.2", "Testing", "linux", Tags(31)); }),
         "GlobalTags have too many tags"},
        {"31 global tags set later, keeping the old ones", Throws([] {
             Made made = MakeReporter(std::nullopt, Tags(2));
             try {
                 made.reporter->SetGlobalTags(Tags(31, "x"));
             } catch (...) {
                 // The refused list's first tag would be x0. Finding t0 shows that the count is
                 // checked before the old tags are replaced.
                 EXPECT_EQ(made.reporter->GetHeaderPayload().extraTags.front().tagName, "t0");
                 // Rethrown so that the surrounding Throws still sees the message the case
                 // expects.
                 throw;
             }
         }),
         "GlobalTags have too many tags"},
        {"sample rate 1.5", Sends(MetricType::Counter, 1, 1.5f), "Sample rate must be between 0 and 1"},
        {"sample rate below 0", Sends(MetricType::Counter, 1, -0.01f), "Sample rate must be between 0 and 1"},
        {"sample rate not a number", Sends(MetricType::Counter, 1, nan),
         "Sample rate must be between 0 and 1"},
        {"sample rate 0", Sends(MetricType::Counter, 1, 0.0f), ""},
        {"sample rate 1", Sends(MetricType::Histogram, 1, 1.0f), ""},
        {"30 event tags", Sends(MetricType::Counter, 30, 1.0f), ""},
        {"31 event tags", Sends(MetricType::Counter, 31, 1.0f), "Event have too many tags"},
        {"a type of no enumerator", Sends(static_cast<MetricType>(2), 0, 1.0f), "Unexpected metric type"},
        {"a null record to write",
         Throws([] { (void)Orvex::Datadog::JsonUtility::ToJson<Orvex::Datadog::PayloadEvent>(nullptr); }),
         "Argument 'obj' can't be null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor or send runs here, not while the table is built.
        EXPECT_EQ(c.attempt(), c.failure);
    }
}

TEST(ReporterArguments, AStoppedReporterChecksOnlyTheSampleRate) {
    Made stopped = MakeReporter();
    stopped.reporter->Stop();
    // The rate check comes before the stopped check, so a rate of 2 faults even though nothing
    // would be sent.
    EXPECT_TRUE(stopped.reporter->SendEvent(MetricType::Counter, "m", 1, {}, 2.0f).IsFaulted());
    Platform::Task<bool> tooManyTags =
        stopped.reporter->SendEvent(MetricType::Counter, "m", 1, Tags(31), 1.0f);
    // The same 31 tags fault on a running reporter; a stopped one returns false before it counts
    // them.
    EXPECT_FALSE(tooManyTags.IsFaulted());
    EXPECT_FALSE(tooManyTags.GetResult());
    EXPECT_TRUE(stopped.client->Requests().empty());
}

TEST(ReporterSendEvent, OnlyAnAnswerOf200IsTrue) {
    struct Case {
        const char* name;
        HttpResponse answer;
        bool fault;
        bool result;
    };
    // Other success codes such as 201 and 204 count as failures too. The "too large" case has
    // status 200 together with an error, so the status alone must not decide. The last case has an
    // empty answer because its send faults instead.
    const Case cases[] = {
        {"200", {HttpError::None, "", 200, ""}, false, true},
        {"201", {HttpError::None, "", 201, ""}, false, false},
        {"204", {HttpError::None, "", 204, ""}, false, false},
        {"302", {HttpError::None, "", 302, ""}, false, false},
        {"500", {HttpError::None, "", 500, ""}, false, false},
        {"unreachable", {HttpError::Unreachable, "no route", 0, ""}, false, false},
        {"too large", {HttpError::TooLarge, "too large", 200, ""}, false, false},
        {"faulted send", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Made made = MakeReporter();
        made.client->Answer({c.answer});
        // Makes the client's own task fault; the reporter has to turn that into a plain false, as
        // the check of IsFaulted below requires.
        if (c.fault) made.client->FaultNext();
        Platform::Task<bool> sent = made.reporter->SendEvent(MetricType::Counter, "m", 1, {}, 1.0f);
        ASSERT_TRUE(sent.IsCompleted());
        ASSERT_FALSE(sent.IsFaulted());
        EXPECT_EQ(sent.GetResult(), c.result);
    }
}

TEST(ReporterSendEvent, APostCarriesTheWholePayloadInMemberOrder) {
    // A tag may have no value; it is still sent, with a null tagVal, both here among the global
    // tags and for "table" in the event.
    Made made = MakeReporter("player-7", {{"store", "play"}, {"build", std::nullopt}});
    Platform::Task<bool> sent =
        made.reporter->SendEvent(MetricType::Histogram, "login", 1250,
                                 {{"realm", "guest"}, {"result", "ok"}, {"table", std::nullopt}}, 0.25f);
    ASSERT_TRUE(sent.GetResult());
    const std::vector<HttpRequest> requests = made.client->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://metrics.corva.test/client_metrics");
    // The body is JSON but is declared as plain text, and this must be the only header the
    // reporter sets.
    EXPECT_EQ(
        request.headers,
        (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain; charset=utf-8"}}));
    // Compared as text, so member order counts as well as content. The version's parts follow the
    // caller's global tags as major, minor and patch, the metric's name gains the prefix "corva.",
    // and a Histogram is written as "sample".
    EXPECT_EQ(request.body,
              R"({"global":{"UID":"player-7","appId":"corva","environment":"Testing","platform":"linux",)"
              R"("appVersion":"1.4.2","extraTags":[{"tagName":"store","tagVal":"play"},)"
              R"({"tagName":"build","tagVal":null},{"tagName":"major","tagVal":"1"},)"
              R"({"tagName":"minor","tagVal":"4"},{"tagName":"patch","tagVal":"2"}]},)"
              R"("events":[{"name":"corva.login","type":"sample","instances":[{"value":1250,"tags":[)"
              R"({"tagName":"realm","tagVal":"guest"},{"tagName":"result","tagVal":"ok"},)"
              R"({"tagName":"table","tagVal":null}],"sample_rate":0.25}]}]})");
}

TEST(ReporterSendEvent, NoUidAndNoTagsLeaveTheirMembersOut) {
    struct Case {
        std::optional<std::string> uid;
        float rate;
        const char* rateText;
    };
    // A missing, an empty and a blank uid must all leave UID out. The rates fix the number format:
    // 0.1f is written as 0.1, not with the digits it gains when widened to double, and 1e-5f takes
    // the exponent form 1E-05.
    const Case cases[] = {{std::nullopt, 1.0f, "1"}, {"", 0.1f, "0.1"}, {" \t", 1e-5f, "1E-05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rateText);
        Made made = MakeReporter(c.uid);
        ASSERT_TRUE(
            made.reporter->SendEvent(MetricType::Counter, "config_restore", -3, {}, c.rate).GetResult());
        // With no event tags there is no "tags" member, not an empty list, so sample_rate directly
        // follows the value. The global extraTags remain even without tags from the caller, since
        // the version's parts are always in them.
        EXPECT_EQ(made.client->Requests().at(0).body,
                  std::string(R"({"global":{"appId":"corva","environment":"Testing","platform":"linux",)"
                              R"("appVersion":"1.4.2","extraTags":[{"tagName":"major","tagVal":"1"},)"
                              R"({"tagName":"minor","tagVal":"4"},{"tagName":"patch","tagVal":"2"}]},)"
                              R"("events":[{"name":"corva.config_restore","type":"counter",)"
                              R"("instances":[{"value":-3,"sample_rate":)") +
                      c.rateText + "}]}]}");
    }
}

TEST(ReporterSendEvent, AStoppedReporterSendsNothingUntilStartedAgain) {
    Made made = MakeReporter();
    made.reporter->Stop();
    Platform::Task<bool> stopped = made.reporter->SendEvent(MetricType::Counter, "m", 1, {}, 1.0f);
    EXPECT_FALSE(stopped.GetResult());
    EXPECT_TRUE(made.client->Requests().empty());
    made.reporter->Start();
    EXPECT_TRUE(made.reporter->SendEvent(MetricType::Counter, "m", 1, {}, 1.0f).GetResult());
    // One request, not two: the metric sent while stopped was dropped, not kept for the restart.
    EXPECT_EQ(made.client->Requests().size(), 1u);
}

TEST(ReporterSendEvent, TheSampleRateNeverDropsAMetricOnTheClient) {
    Made made = MakeReporter();
    // If the client sampled at this rate, about 0.01 * 50 = 0.5 requests would be expected. All 50
    // must arrive, so the rate is only passed on in the payload.
    for (int i = 0; i < 50; ++i) (void)made.reporter->SendEvent(MetricType::Counter, "m", 1, {}, 0.01f);
    EXPECT_EQ(made.client->Requests().size(), 50u);
}

// The reporter over the real HTTP client, posting to a TLS intake.
class ReporterPost : public CorvaTest::EngineTest {
protected:
    // The URL, the server's certificate and the client's address mapping all use this name; TLS
    // verification fails if the certificate and the URL disagree.
    static constexpr const char* Host = "metrics.corva.test";

    // The client trusts the test CA and maps the host name to the loopback address at the intake's
    // port, so the normal certificate and name checks run without DNS. The reporter receives the
    // only reference to the client, which therefore goes away with it.
    std::unique_ptr<Reporter> Make() {
        auto client = std::make_shared<Platform::Http::CurlHttpClient>(
            Platform::Http::HttpClientOptions{{pki.TrustedCaPem()}, {{Host, intake.Port(), "127.0.0.1"}}});
        return std::make_unique<Reporter>(intake.UrlFor(Host, "/client_metrics"), "corva", "2.0.1", "Testing",
                                          "linux", "u-1", std::vector<DataDogTag>{}, std::move(client));
    }
    // The real transfer finishes while frames run, unlike with the scripted client, so the result
    // is read only after pumping.
    bool Await(const Platform::Task<bool>& task) {
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        return task.GetResult();
    }

    // Must stay declared before the intake: members are initialized in declaration order, and the
    // intake's certificate is issued by this object.
    CorvaTest::TestPki pki;
    CorvaTest::LoopbackHttpServer intake{pki.IssueServer({Host})};
};

TEST_F(ReporterPost, TheIntakeReceivesTheMetricAsTextAndItsAnswerDecides) {
    std::unique_ptr<Reporter> reporter = Make();
    // The answers are used in order, 200 for the first send and 503 for the second. Awaiting the
    // first before sending the second keeps that pairing certain.
    intake.Script("/client_metrics", {{200, "", "text/plain", {}}, {503, "", "text/plain", {}}});
    EXPECT_TRUE(
        Await(reporter->SendEvent(MetricType::Counter, "config_download", 1, {{"type", "client"}}, 1.0f)));
    EXPECT_FALSE(Await(reporter->SendEvent(MetricType::Counter, "config_download", 1, {}, 1.0f)));

    const auto requests = intake.RecordedRequests("/client_metrics");
    // The metric answered with 503 was received too; its false result comes from the answer, not
    // from a lost request. A count of exactly two also shows that it was not posted again.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain; charset=utf-8");
    namespace Json = Orvex::Core::Json;
    const Json::Value body = Json::Deserialize(requests[0].body);
    const Json::Map& global = body.Get<Json::Map>().At("global").Get<Json::Map>();
    EXPECT_EQ(global.At("UID").Get<std::string>(), "u-1");
    EXPECT_EQ(global.At("appVersion").Get<std::string>(), "2.0.1");
    const Json::Map& event =
        body.Get<Json::Map>().At("events").Get<Json::Value::List>().at(0).Get<Json::Map>();
    EXPECT_EQ(event.At("name").Get<std::string>(), "corva.config_download");

    // Once the reporter is gone, nothing more reaches the intake.
    reporter.reset();
    EXPECT_EQ(intake.RecordedRequests().size(), 2u);
}

}  // namespace
