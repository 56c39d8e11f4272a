#pragma once

#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/http/HttpClient.h"

namespace AnalyticsMetricsTest {

// Plays the metrics intake without a network: records every request and
// answers each at once with the next scripted response (200 once the script
// is used up), or with a faulted task when asked. Thread-safe.
class ScriptedHttpClient final : public Platform::Http::IHttpClient {
public:
    Platform::Task<Platform::Http::HttpResponse> SendAsync(Platform::Http::HttpRequest request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        if (faultNext_) {
            faultNext_ = false;
            return Platform::Task<Platform::Http::HttpResponse>::FromException(
                std::make_exception_ptr(std::runtime_error("transport fault")));
        }
        Platform::Http::HttpResponse answer;
        answer.status = 200;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.erase(answers_.begin());
        }
        return Platform::Task<Platform::Http::HttpResponse>::FromResult(answer);
    }

    void Answer(std::vector<Platform::Http::HttpResponse> answers) {
        std::lock_guard lock(mutex_);
        answers_ = std::move(answers);
    }
    void FaultNext() {
        std::lock_guard lock(mutex_);
        faultNext_ = true;
    }
    [[nodiscard]] std::vector<Platform::Http::HttpRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Platform::Http::HttpRequest> requests_;
    std::vector<Platform::Http::HttpResponse> answers_;
    bool faultNext_ = false;
};

}  // namespace AnalyticsMetricsTest
