#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/content/IMetricsReporter.h"

namespace CorvaTest {

// Plays the metrics intake's client: records what it was made with, its
// start and stop, and every metric sent, in order. Shared with the test
// through FakeMetricsReporter::Factory, so it outlives the manager that
// drops its reporter.
class FakeMetricsReporter final : public Corvalis::Content::IMetricsReporter {
public:
    struct Sent {
        Corvalis::Content::MetricType type;
        std::string name;
        double value;
        std::vector<Corvalis::Content::DataDogTag> tags;
        float sampleRate;
    };
    struct Record {
        std::vector<Corvalis::Content::MetricsReporterSettings> made;
        int starts = 0;
        int stops = 0;
        bool running = false;
        std::vector<Sent> sent;
        // When set, the factory refuses the settings with this message.
        std::string refuseWith;
    };

    explicit FakeMetricsReporter(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    // A factory whose reporters all write to `record`.
    static Corvalis::Content::MetricsReporterFactory Factory(std::shared_ptr<Record> record) {
        return [record](const Corvalis::Content::MetricsReporterSettings& settings)
                   -> std::unique_ptr<Corvalis::Content::IMetricsReporter> {
            if (!record->refuseWith.empty()) throw std::invalid_argument(record->refuseWith);
            record->made.push_back(settings);
            return std::make_unique<FakeMetricsReporter>(record);
        };
    }

    void Start() override {
        ++record_->starts;
        record_->running = true;
    }
    void Stop() override {
        ++record_->stops;
        record_->running = false;
    }
    Platform::Task<bool> SendEvent(Corvalis::Content::MetricType type, const std::string& name, double value,
                                   std::vector<Corvalis::Content::DataDogTag> tags,
                                   float sampleRate) override {
        if (!record_->running) return Platform::Task<bool>::FromResult(false);
        record_->sent.push_back(Sent{type, name, value, std::move(tags), sampleRate});
        return Platform::Task<bool>::FromResult(true);
    }

private:
    std::shared_ptr<Record> record_;
};

}  // namespace CorvaTest
