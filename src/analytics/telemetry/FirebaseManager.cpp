/*
 * Holds back the start of three telemetry helpers until an asynchronous dependency check has
 * answered. Construct has to run before that answer arrives, since InitializeComponents returns
 * without effect when the helpers do not exist. Start launches the check as a coroutine, and a
 * process-wide flag tells static callers when the helpers are running.
 */
#include "analytics/telemetry/FirebaseManager.h"

#include <atomic>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Orvex::ZQFirebase {

namespace {

// The release store pairs with the acquire load in IsInitialized, so a thread that reads true also
// sees the writes made while the helpers were started.
std::atomic<bool> initialized{false};

const bool firebaseManagerResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { initialized.store(false, std::memory_order_release); });
    return true;
}();

}  // namespace

bool FirebaseManager::IsInitialized() noexcept {
    (void)firebaseManagerResetRegistered;
    return initialized.load(std::memory_order_acquire);
}

void FirebaseManager::Construct(StatesManager::ZQStatesManager& statesManager,
                                ::Corvalis::Services::VorlinkConnectionManager& networkServices,
                                UI::UIManagerBase& uiManager, Net::VorlinkComm& comm) {
    stateLogger_ = std::make_unique<CrashlyticsStateLogger>(statesManager, networkServices, uiManager);
    userIdManager_ = std::make_unique<FirebaseAnalyticsUserIdManager>(comm);
    qbxLogger_ = std::make_unique<CrashlyticsQBXLogger>();
}

void FirebaseManager::Start() {
    dependencyCheck_ = CheckDependencies(Platform::Handle<FirebaseManager>(this));
}

// Static and given a weak handle, so the coroutine keeps no raw component pointer across the
// suspension and looks the component up again once resumed.
Platform::Task<void> FirebaseManager::CheckDependencies(Platform::Handle<FirebaseManager> self) {
    Platform::Task<Platform::Telemetry::DependencyStatus> check =
        Platform::Telemetry::MobileAnalytics::Current().CheckAndFixDependenciesAsync();
    const Platform::Telemetry::DependencyStatus status = co_await check;
    if (FirebaseManager* manager = self.Get()) manager->OnDependenciesChecked(status);
}

void FirebaseManager::OnDependenciesChecked(Platform::Telemetry::DependencyStatus status) {
    if (status != Platform::Telemetry::DependencyStatus::Available) {
        Platform::Log::Error(std::string(DependencyErrorPrefix) + Platform::Telemetry::ToName(status));
        return;
    }
    InitializeComponents();
}

void FirebaseManager::InitializeComponents() {
    // One pointer stands for all three, because Construct creates them together.
    if (stateLogger_ == nullptr) return;
    stateLogger_->Initialize();
    userIdManager_->Initialize();
    qbxLogger_->Initialize();
    (void)firebaseManagerResetRegistered;
    initialized.store(true, std::memory_order_release);
}

void FirebaseManager::OnDisable() {
    // Disabling may come before Construct, hence the null tests. The initialized flag is not
    // touched, so IsInitialized keeps its answer after this.
    if (stateLogger_ != nullptr) stateLogger_->UnsubscribeToEvents();
    if (qbxLogger_ != nullptr) qbxLogger_->Unsubscribe();
}

}  // namespace Orvex::ZQFirebase
