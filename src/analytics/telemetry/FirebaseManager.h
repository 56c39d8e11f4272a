#pragma once

#include <memory>

#include "analytics/telemetry/CrashlyticsQBXLogger.h"
#include "analytics/telemetry/CrashlyticsStateLogger.h"
#include "analytics/telemetry/FirebaseAnalyticsUserIdManager.h"
#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"
#include "platform/telemetry/MobileAnalytics.h"

namespace Orvex::ZQFirebase {

// Starts the crash-report keys, the analytics user id and the wallet log copy
// once the analytics SDK's dependency check (Platform::Telemetry::
// MobileAnalytics) reports every dependency available:
// - Construct creates the state logger, the user-id manager and the wallet
//   logger;
// - Start asks for the check; on Available, InitializeComponents (state
//   logger, user-id manager, wallet logger, in this order, then
//   IsInitialized); on any other status the error line
//   "Could not resolve all Firebase dependencies: " + the status's name, and
//   nothing starts for the whole run;
// - disabling the component ends the state logger's and the wallet logger's
//   subscriptions; the user-id listener stays.
// The check's answer reaches the main thread before anything is started; an
// answer arriving after the component is gone starts nothing. One component
// for the application's life; main thread.
class FirebaseManager final : public Platform::Component {
public:
    static constexpr const char* DependencyErrorPrefix = "Could not resolve all Firebase dependencies: ";

    // False until the check succeeded and the three parts were started; back
    // to false when the engine goes.
    [[nodiscard]] static bool IsInitialized() noexcept;

    // The collaborators outlive the component.
    void Construct(StatesManager::ZQStatesManager& statesManager,
                   ::Corvalis::Services::VorlinkConnectionManager& networkServices,
                   UI::UIManagerBase& uiManager, Net::VorlinkComm& comm);

    void InitializeComponents();

    // Null before Construct.
    [[nodiscard]] CrashlyticsStateLogger* StateLogger() const noexcept { return stateLogger_.get(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    static Platform::Task<void> CheckDependencies(Platform::Handle<FirebaseManager> self);
    void OnDependenciesChecked(Platform::Telemetry::DependencyStatus status);

    std::unique_ptr<CrashlyticsStateLogger> stateLogger_;
    std::unique_ptr<FirebaseAnalyticsUserIdManager> userIdManager_;
    std::unique_ptr<CrashlyticsQBXLogger> qbxLogger_;
    Platform::Task<void> dependencyCheck_;
};

}  // namespace Orvex::ZQFirebase
