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

    [[nodiscard]] bool Started() const override { return true; }
    [[nodiscard]] Orvex::Ostrel::OstrelLogger& Logger() override { return logger; }
    [[nodiscard]] std::string UserId() const override { return userId; }
    [[nodiscard]] bool ShouldPublishHttpRequestInfo() const override { return false; }
    void Setup(Orvex::Ostrel::EnvironmentProperties, std::string, std::string) override {}
    void Start() override {}
    void Stop() override {}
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
};

}  // namespace CorvaTest
