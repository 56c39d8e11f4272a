#pragma once

#include "platform/util/EventSource.h"

namespace Orvex::Qbx {
struct OnQbxErrorEvent;
}

namespace Orvex::ZQFirebase {

// Copies every wallet error message (OnQbxErrorEvent on the global bus) into
// the crash report's log and into the monitoring SDK's log with severity
// error, between Initialize and Unsubscribe. Main thread (events on the
// publishing thread).
class CrashlyticsQBXLogger {
public:
    CrashlyticsQBXLogger() = default;
    CrashlyticsQBXLogger(const CrashlyticsQBXLogger&) = delete;
    CrashlyticsQBXLogger& operator=(const CrashlyticsQBXLogger&) = delete;

    // Subscribes (again: replaces the earlier subscription).
    void Initialize();
    void Unsubscribe();
    void OnQBXDebugLogEvent(const Qbx::OnQbxErrorEvent& event);

private:
    Platform::Subscription qbxError_;
};

}  // namespace Orvex::ZQFirebase
