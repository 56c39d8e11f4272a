/*
 * Bridges wallet error events from the global dispatcher to two telemetry sinks, with one stored
 * subscription handle deciding whether the bridge is active.
 */
#include "analytics/telemetry/CrashlyticsQBXLogger.h"

#include "core/events/GlobalEventDispatcher.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/PerfMonitor.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace Orvex::ZQFirebase {

void CrashlyticsQBXLogger::Initialize() {
    // The handler captures this, so its handle is kept as a member, which ties delivery to the
    // logger's own lifetime.
    qbxError_ = Core::GlobalEventDispatcher::Subscribe<Qbx::OnQbxErrorEvent>(
        [this](const Qbx::OnQbxErrorEvent& event) { OnQBXDebugLogEvent(event); });
}

void CrashlyticsQBXLogger::Unsubscribe() { qbxError_.Reset(); }

void CrashlyticsQBXLogger::OnQBXDebugLogEvent(const Qbx::OnQbxErrorEvent& event) {
    Platform::Telemetry::CrashReporter::Current().Log(event.message);
    Platform::Telemetry::PerfMonitor::Current().Log(Platform::Telemetry::PerfLogSeverity::Error,
                                                    event.message);
}

}  // namespace Orvex::ZQFirebase
