#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/states/ZQStatesManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvalis::Analytics {

// The game's end of the phone's not-responding watchdog, a Java plug-in that
// watches the main thread and reports freezes.
//
// Once the configuration tables are loaded (the first exit of the
// configuration-load state) it configures and starts the plug-in from the
// row "default" of the ANR supervisor table, through the process's Java
// bridge (Platform::Java::JavaInterop): the activation object, then the
// configuration object, each a new Java object whose public fields are set
// by name, then "Initialize". It is configured once per run: later exits of
// that state change nothing. A device without Java (the bridge makes no
// objects) is not configured.
//
// The plug-in answers each check with SendAnrResult, as a message sent to
// this component's node by name (GameObject::SendMessage "SendAnrResult"
// with a std::string): "true" is a real detection, reported as the analytics
// event "app_termination" sent at once (queued by the client while its user
// id is pending). Every answer is logged as the warning
// "A <anr> ANR was detected!".
//
// Main thread only: the states machine's listener and SendAnrResult.
class ANRSupervisorManager final : public Platform::Component {
public:
    static constexpr const char* BindingsClass = "com.orvex.pelloran.CorvaSupervisorBindings";
    static constexpr const char* ActivationParametersClass =
        "com.orvex.anr_supervisor_wrapper.data.ActivationParameters";
    static constexpr const char* ConfigurationParametersClass =
        "com.orvex.anr_supervisor_wrapper.data.ConfigurationParameters";
    static constexpr const char* AnrSimulatorClass = "com.orvex.anr_supervisor.AnrSimulator";
    static constexpr const char* DefaultConfigurationRow = "default";
    static constexpr const char* SendAnrResultMessage = "SendAnrResult";

    // What the installer gives the component before its Start.
    struct Services {
        // Resolves the application-state machine at Start (from the game's
        // service container); null or answering null: nothing is configured.
        std::function<Orvex::StatesManager::ZQStatesManager*()> ResolveStatesManager;
        // The state whose first exit configures the plug-in.
        Orvex::StatesManager::StateType ConfigurationLoadState = typeid(void);
    };

    ANRSupervisorManager() = default;
    ANRSupervisorManager(const ANRSupervisorManager&) = delete;
    ANRSupervisorManager& operator=(const ANRSupervisorManager&) = delete;

    // Before the component's Start.
    void Construct(Services services);

    // One answer of the plug-in: "true" reports the detection; any answer is
    // logged.
    void SendAnrResult(const std::string& anr);

    // Makes the plug-in freeze the main thread, to test the chain
    // ("generateAnr" of AnrSimulatorClass). A failure of the Java call is
    // logged. Main thread.
    static void SimulateAnr();

    // Whether the plug-in has been configured in this component's life.
    [[nodiscard]] bool IsConfigured() const noexcept { return configured_; }

protected:
    void Start() override;
    void OnDestroy() override;
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    void OnConfigurationLoaded();
    void Configure();
    void RemoveListener();

    Services services_;
    // Held weakly: the machine's node may go first.
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager_;
    bool configured_ = false;
};

}  // namespace Corvalis::Analytics
