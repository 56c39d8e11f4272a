/*
 * Hands the ANR settings row to the Java plug-in once the game leaves a given state, and
 * afterwards takes in the plug-in's answers. Start registers an exit listener,
 * OnConfigurationLoaded removes it and runs Configure, and answers come through ReceiveMessage to
 * SendAnrResult. Construct has to come before Start, which reads both the resolver and the state
 * type from services_.
 */
#include "analytics/watchdog/ANRSupervisorManager.h"

#include <exception>
#include <utility>

#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "platform/java/IJavaBridge.h"
#include "platform/log/Log.h"
#include "tables/GameTables.h"

namespace Corvalis::Analytics {

namespace {

using Platform::Java::JavaInterop;
using Platform::Java::JavaObjectPtr;

constexpr const char* LogPrefix = "[ANRSupervisorManager] ";

}  // namespace

void ANRSupervisorManager::Construct(Services services) { services_ = std::move(services); }

void ANRSupervisorManager::Start() {
    // Calling an empty std::function throws, so it is tested first.
    Orvex::StatesManager::ZQStatesManager* statesManager =
        services_.ResolveStatesManager ? services_.ResolveStatesManager() : nullptr;
    if (statesManager == nullptr) return;
    statesManager_ = statesManager;
    statesManager->AddExitEventListener(
        services_.ConfigurationLoadState, this,
        [this](const Orvex::StatesManager::StateEventArgs&, Orvex::StatesManager::ZQStatesManager&) {
            OnConfigurationLoaded();
        });
}

// The component can be destroyed before the state was ever left, and the listener captures this,
// so it must not stay behind.
void ANRSupervisorManager::OnDestroy() { RemoveListener(); }

// Can run twice, at the first exit and again at destruction; the second time the handle is empty
// and nothing happens.
void ANRSupervisorManager::RemoveListener() {
    if (Orvex::StatesManager::ZQStatesManager* statesManager = statesManager_.Get())
        statesManager->RemoveExitEventListener(services_.ConfigurationLoadState, this);
    statesManager_ = nullptr;
}

void ANRSupervisorManager::OnConfigurationLoaded() {
    // This removes the listener that is running at this moment, so the states machine must
    // tolerate removal during its dispatch. The lambda does nothing more after this method
    // returns.
    RemoveListener();
    if (configured_) return;
    // Set before the attempt, so a failed one counts too and is not repeated.
    configured_ = true;
    // A missing row or a failing Java call leaves the watchdog off; the
    // states machine carries on.
    try {
        Configure();
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(LogPrefix) + "The watchdog is not configured: " + error.what());
    }
}

void ANRSupervisorManager::Configure() {
    const auto row = Configuration::ANRSupervisor::Default();
    Platform::Java::IJavaBridge& java = JavaInterop::Current();
    // Both objects are made before either is filled or passed on, so if one cannot be made the
    // plug-in receives nothing.
    const JavaObjectPtr activation = java.NewObject(ActivationParametersClass, {});
    const JavaObjectPtr configuration = java.NewObject(ConfigurationParametersClass, {});
    if (activation == nullptr || configuration == nullptr) return;  // no Java on this device

    // Field names are plain strings here, so a mismatch with the Java classes shows up only at run
    // time, never when compiling.
    activation->Set("isActive", row->IsActive());
    activation->Set("percentOfPopulationWithActiveSupervision", row->PercentOfActivePopulation());
    configuration->Set("checkIntervalSeconds", row->CheckIntervalSeconds());
    configuration->Set("anrTimeoutSeconds", row->AnrTimeoutSeconds());
    configuration->Set("falsePositiveTimeoutSeconds", row->FalsePositiveTimeoutSeconds());
    configuration->Set("maxReportingDurationSeconds", row->MaxReportingDurationSeconds());
    configuration->Set("maxNumReboots", row->MaxNumReboots());
    configuration->Set("reportingIsEnabled", row->ReportingIsEnabled());
    configuration->Set("sigquitWatcherIsEnabled", row->SigquitWatcherIsEnabled());

    (void)java.CallStatic(BindingsClass, "UpdateActivationParameters", {activation});
    (void)java.CallStatic(BindingsClass, "UpdateConfiguration", {configuration});
    (void)java.CallStatic(BindingsClass, "Initialize", {});
}

void ANRSupervisorManager::SendAnrResult(const std::string& anr) {
    // The match is exact: "True" or an empty text is logged but not reported as an event.
    if (anr == "true") Orvex::Ostrel::OstrelBrelmontEventFactory::ReportAnr();
    Platform::Log::Warning("A " + anr + " ANR was detected!");
}

void ANRSupervisorManager::SimulateAnr() {
    try {
        (void)JavaInterop::Current().CallStatic(AnrSimulatorClass, "generateAnr", {});
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(LogPrefix) + "No freeze was simulated: " + error.what());
    }
}

bool ANRSupervisorManager::ReceiveMessage(std::string_view method,
                                          const Platform::MessageArgument& argument) {
    if (method != SendAnrResultMessage) return false;
    // The pointer form of any_cast gives null for another type instead of throwing. A const char*
    // argument, for example, is not a std::string and is handled as an empty answer.
    const auto* anr = std::any_cast<std::string>(&argument);
    SendAnrResult(anr != nullptr ? *anr : std::string());
    return true;
}

}  // namespace Corvalis::Analytics
