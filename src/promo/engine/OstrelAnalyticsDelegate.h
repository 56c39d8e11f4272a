#pragma once

#include <string>
#include <utility>
#include <vector>

#include "promo/engine/AnalyticsDelegate.h"

namespace Orvex::PromoSystem {

// The in-house analytics client as the promotion engine uses it: one event
// of a type with its JSON body into its persistent queue.
class IOstrel {
public:
    virtual ~IOstrel() = default;
    virtual void Queue(const std::string& eventType, const std::string& json) = 0;

    // The client's single instance (borrowed; null: events are dropped with a warning).
    [[nodiscard]] static IOstrel* Instance();
    static void SetInstance(IOstrel* instance) noexcept;
};

// Records queued events, for tests.
class RecordingOstrel final : public IOstrel {
public:
    void Queue(const std::string& eventType, const std::string& json) override {
        queued.emplace_back(eventType, json);
    }
    std::vector<std::pair<std::string, std::string>> queued;
};

// Posts promotion analytics to the in-house client: the pair's first name is
// the event type, the parameters its JSON body.
class OstrelAnalyticsDelegate final : public AnalyticsDelegate {
public:
    void PostAnalyticsEvent(const AnalyticsEventPair& pair, const Core::Json::Map& eventParameters) override;
};

}  // namespace Orvex::PromoSystem
