/*
 * Keeps the process-wide pointer to the analytics client and hands it promotion events, with the
 * parameters serialized to JSON text; without a client an event is dropped.
 */
#include "promo/engine/OstrelAnalyticsDelegate.h"

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

namespace {
IOstrel* installed = nullptr;
}  // namespace

IOstrel* IOstrel::Instance() { return installed; }

void IOstrel::SetInstance(IOstrel* instance) noexcept { installed = instance; }

void OstrelAnalyticsDelegate::PostAnalyticsEvent(const AnalyticsEventPair& pair,
                                                 const Core::Json::Map& eventParameters) {
    IOstrel* client = IOstrel::Instance();
    if (client == nullptr) {
        Platform::Log::Warning("OstrelAnalyticsDelegate: no analytics client; " + pair.First + " dropped");
        return;
    }
    // Only the pair's first name travels; the second is not queued.
    client->Queue(pair.First, Core::Json::Serialize(Core::Json::Value(eventParameters)));
}

}  // namespace Orvex::PromoSystem
