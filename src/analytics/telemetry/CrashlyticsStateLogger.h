#pragma once

#include <string>

#include "analytics/telemetry/SessionWithWrongEquipmentLevel.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/UIManagerBase.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
struct StateEventArgs;
}  // namespace Orvex::StatesManager
namespace Corvalis::Services {
class VorlinkConnectionManager;
}

namespace Orvex::ZQFirebase {

// Keeps the crash report's custom keys (Platform::Telemetry::CrashReporter)
// current with the game's situation. Nothing is written before Initialize,
// which subscribes to:
// - every application-state entry: the entered state's qualified class name
//   becomes the current state, the old current one the previous; a key
//   refresh follows, unless the state is the current one already;
// - the UI manager's StateUpdated in EnteringUIs with at least one window:
//   the first window's node name likewise for the UI state;
// - scene loads and unloads, focus and pause, each button click
//   (LastButtonClickedUpdate) and the game-initialised event, each writing its
//   single key at once;
// and drives the over-maximum equipment reports (SessionWithWrongEquipmentLevel).
//
// A key refresh writes, in order: "Previous State", "Current State",
// "UI Previous State", "UI Current State", "Seconds Elapsed for Session"
// (real time since start), "InternalBuild" (always "False"), "Was Connected to
// Internet" (the connection manager's IsConnected).
//
// The states machine and the UI manager are held weakly (a gone one reads as
// having no subscription to remove); the connection manager outlives the
// logger. Main thread.
class CrashlyticsStateLogger {
public:
    static constexpr const char* PREVIOUS_STATE_KEY = "Previous State";
    static constexpr const char* CURRENT_STATE_KEY = "Current State";
    static constexpr const char* UI_PREVIOUS_STATE_KEY = "UI Previous State";
    static constexpr const char* UI_CURRENT_STATE_KEY = "UI Current State";
    static constexpr const char* SESSION_TIME_KEY = "Seconds Elapsed for Session";
    static constexpr const char* INTERNAL_BUILD_KEY = "InternalBuild";
    static constexpr const char* CONNECTED_TO_INTERNET_KEY = "Was Connected to Internet";
    static constexpr const char* SCENE_LOADED_KEY = "Last Scene Loaded";
    static constexpr const char* SCENE_UNLOADED_KEY = "Last Scene Unloaded";
    static constexpr const char* APPLICATION_FOCUS_KEY = "Application was Focused";
    static constexpr const char* APPLICATION_PAUSED_KEY = "Application Paused";
    static constexpr const char* LAST_BUTTON_CLICKED_KEY = "Last Button Clicked";
    static constexpr const char* PREVIOUS_APP_VERSION_STATE_KEY = "Previous App version";
    // This build is not an internal one.
    static constexpr bool InternalBuild = false;

    CrashlyticsStateLogger(StatesManager::ZQStatesManager& statesManager,
                           ::Corvalis::Services::VorlinkConnectionManager& networkServices,
                           UI::UIManagerBase& uiManager);
    ~CrashlyticsStateLogger();
    CrashlyticsStateLogger(const CrashlyticsStateLogger&) = delete;
    CrashlyticsStateLogger& operator=(const CrashlyticsStateLogger&) = delete;

    // Marks the logger initialised, subscribes, then writes the monitoring
    // SDK's device id under its product name followed by " Id".
    void Initialize();
    // Again: replaces the earlier subscriptions.
    void SubscribeToEvents();
    void UnsubscribeToEvents();
    // The key refresh; nothing before Initialize.
    void UpdateCrashlyticsStateKeys();

    void OnAnyStateEnter(const StatesManager::StateEventArgs& args);
    void OnUIStateUpdated(const UI::UIManagerBase::StateUpdatedEventArgs& args);

    [[nodiscard]] bool IsInitialized() const noexcept { return isInitialized_; }
    [[nodiscard]] const std::string& PreviousState() const noexcept { return previousState_; }
    [[nodiscard]] const std::string& NewState() const noexcept { return newState_; }
    [[nodiscard]] const std::string& PreviousUIState() const noexcept { return previousUIState_; }
    [[nodiscard]] const std::string& NewUIState() const noexcept { return newUIState_; }

private:
    void UpdateStateMachine();
    void UpdateInternalBuild();
    void UpdateConnectionState();

    std::string previousState_;
    std::string newState_;
    std::string previousUIState_;
    std::string newUIState_;
    bool isInitialized_ = false;

    Platform::Handle<StatesManager::ZQStatesManager> statesManager_;
    ::Corvalis::Services::VorlinkConnectionManager& networkServices_;
    Platform::Handle<UI::UIManagerBase> uiManager_;
    ::Corvalis::Telemetry::SessionWithWrongEquipmentLevel sessionWithWrongEquipmentLevel_;

    bool stateListenerAdded_ = false;
    Platform::Subscription uiStateUpdated_;
    Platform::Subscription sceneLoaded_;
    Platform::Subscription sceneUnloaded_;
    Platform::Subscription focused_;
    Platform::Subscription paused_;
    Platform::Subscription gameInitialized_;
    Platform::Subscription lastButtonClicked_;
};

}  // namespace Orvex::ZQFirebase
