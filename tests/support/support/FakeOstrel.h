#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"

namespace CorvaTest {

// An analytics client that records what it is handed, for tests of the code
// that builds events. Installs itself as IOstrel::Instance while alive.
// ShouldQueue answers `shouldQueue` and records each percentage asked.
// Setup, Start and Stop are recorded in order as "Setup(<api key>, <hmac
// key>, <user id>, <session id>)", "Start()" and "Stop()"; Started follows
// them (true until the first Stop, as a client the game already started).
// Thread-safe.
class FakeOstrel final : public Orvex::Ostrel::IOstrel {
public:
    struct Sent {
        std::string type;
        std::string json;
        bool transmitted = false;  // TransmitWithResponse rather than Queue
        Orvex::Ostrel::TransmitResponseCallback callback;
    };

    FakeOstrel() {
        logger.UseEngineLog = true;
        Orvex::Ostrel::IOstrel::SetInstance(this);
    }
    ~FakeOstrel() override { Orvex::Ostrel::IOstrel::SetInstance(nullptr); }
    FakeOstrel(const FakeOstrel&) = delete;
    FakeOstrel& operator=(const FakeOstrel&) = delete;

    [[nodiscard]] bool Started() const override {
        std::lock_guard lock(mutex_);
        return started_;
    }
    [[nodiscard]] Orvex::Ostrel::OstrelLogger& Logger() override { return logger; }
    [[nodiscard]] std::string UserId() const override { return userId; }
    [[nodiscard]] bool ShouldPublishHttpRequestInfo() const override { return false; }
    void Setup(Orvex::Ostrel::EnvironmentProperties properties, std::string setupUserId,
               std::string sessionId) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("Setup(" + properties.ApiKey() + ", " + properties.HmacKey() + ", " + setupUserId +
                         ", " + sessionId + ")");
    }
    void Start() override {
        std::lock_guard lock(mutex_);
        calls_.push_back("Start()");
        started_ = true;
    }
    void Stop() override {
        std::lock_guard lock(mutex_);
        calls_.push_back("Stop()");
        started_ = false;
    }
    void TransmitWithResponse(std::string eventType, std::string json,
                              Orvex::Ostrel::TransmitResponseCallback callback) override {
        std::lock_guard lock(mutex_);
        sent_.push_back({std::move(eventType), std::move(json), true, std::move(callback)});
    }
    bool Queue(std::string eventType, std::string json) override {
        std::lock_guard lock(mutex_);
        sent_.push_back({std::move(eventType), std::move(json), false, {}});
        return true;
    }
    [[nodiscard]] bool ShouldQueue(std::uint32_t queuePercentage) override {
        std::lock_guard lock(mutex_);
        percentages_.push_back(queuePercentage);
        return shouldQueue;
    }

    [[nodiscard]] std::vector<Sent> SentEvents() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    [[nodiscard]] std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // The types of the events handed over, in order.
    [[nodiscard]] std::vector<std::string> SentTypes() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> types;
        for (const Sent& sent : sent_) types.push_back(sent.type);
        return types;
    }
    [[nodiscard]] std::vector<std::uint32_t> Percentages() const {
        std::lock_guard lock(mutex_);
        return percentages_;
    }

    Orvex::Ostrel::OstrelLogger logger;
    std::string userId = "user-1";
    bool shouldQueue = true;

private:
    mutable std::mutex mutex_;
    std::vector<Sent> sent_;
    std::vector<std::uint32_t> percentages_;
    std::vector<std::string> calls_;
    bool started_ = true;
};

}  // namespace CorvaTest
