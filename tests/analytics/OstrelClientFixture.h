#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/OstrelClient.h"
#include "core/util/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Timer.h"
#include "platform/util/WallClock.h"
#include "support/CoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"

namespace CorvaTest {

// Test values of the intake's keys (GUID texts, as the settings hold them).
inline constexpr const char* TestApiKey = "5f0c2a7e-3b91-4d6a-8e24-7a1c9b3d5e60";
inline constexpr const char* TestHmacKey = "c81d4e2f-6a07-4b35-9f1e-2d8a6c4b7e19";
inline constexpr const char* TestIntakeDomain = ".intake.test";

// Base64 of the HMAC-SHA1 of `body` under `key`, straight from OpenSSL.
[[nodiscard]] std::string OpenSslChecksum(const std::string& key, const std::string& body);

// An analytics client against the loopback HTTPS server playing the intake:
// "<api key>.intake.test" is pointed at 127.0.0.1 and the test authority is
// trusted; the timer is fired by hand and the wall clock is set by hand
// (2024-01-01 00:00:00 UTC unless moved).
class OstrelClientTest : public CoreTest {
protected:
    OstrelClientTest();
    ~OstrelClientTest() override;
    void TearDown() override;

    // A client over `port` (default: the server's), not set up; it sends
    // through `through` when given, else through `http`.
    [[nodiscard]] std::unique_ptr<Orvex::Ostrel::OstrelClient> MakeClient(
        std::uint16_t port = 0, Platform::Http::IHttpClient* through = nullptr);
    // Makes `client`, sets it up for `userId` and `sessionId` and starts it.
    void StartClient(const std::string& userId = "u-1", const std::string& sessionId = "s-1");
    // Fires the latest client's timer; false when it was not armed.
    bool FireTimer();
    // Waits for the client's sends, then runs a frame for the main-thread callbacks.
    void SettleSends();

    [[nodiscard]] std::vector<LoopbackHttpServer::Request> Posts() const {
        return server.RecordedRequests("/");
    }
    // The events of one type in a recorded body.
    [[nodiscard]] static Orvex::Core::Json::Value::List EventsOfType(const std::string& body,
                                                                     const std::string& type);
    [[nodiscard]] std::string QueueFilePath() const;

    TestPki pki;
    LoopbackHttpServer server;
    Platform::ManualTimerFactory timers;
    Platform::ManualWallClock clock;
    std::unique_ptr<Platform::Http::CurlHttpClient> http;
    std::unique_ptr<Orvex::Ostrel::OstrelClient> client;
};

}  // namespace CorvaTest
