#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"

using namespace Platform;
using namespace Platform::Http;

namespace {

class CurlClient : public CorvaTest::EngineTest {
protected:
    HttpResponse Get(const std::string& url, std::size_t maxBytes = DefaultMaxResponseBytes, double timeout = 10) {
        auto task = client.GetAsync(url, timeout, maxBytes);
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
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
    EXPECT_EQ(Get(server.Url("/big"), 1024).error, HttpError::TooLarge);
    EXPECT_EQ(Get(server.Url("/dropped")).error, HttpError::Connection);
    EXPECT_EQ(Get(server.Url("/slow"), DefaultMaxResponseBytes, 0.2).error, HttpError::Timeout);
    EXPECT_EQ(Get("http://127.0.0.1:1/").error, HttpError::Connection);
    HttpResponse invalid = Get("file:///etc/passwd");
    EXPECT_EQ(invalid.error, HttpError::InvalidUrl);
    EXPECT_TRUE(invalid.body.empty());
}

TEST_F(CurlClient, HeldRequestsCompleteOnceReleased) {
    server.SetFile("/held", "late");
    server.Hold("/held");
    auto task = client.GetAsync(server.Url("/held"));
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; }));
    EXPECT_FALSE(task.IsCompleted());
    server.Release("/held");
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult().body, "late");
}

}  // namespace
