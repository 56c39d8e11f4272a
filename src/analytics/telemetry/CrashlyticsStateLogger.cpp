/*
 * Turns callbacks from the states machine, the UI manager, the engine, the application and the
 * event bus into custom keys on the crash reporter. State and UI changes are remembered as
 * previous/current pairs and trigger a rewrite of a shared group of keys, while the other
 * callbacks here write one key directly and touch no member. The subscriptions are dropped
 * together, both before subscribing again and on destruction.
 */
#include "analytics/telemetry/CrashlyticsStateLogger.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/ApplicationEvents.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/Json.h"
#include "core/util/ReflectionHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/PerfMonitor.h"
#include "platform/util/TypeName.h"
#include "services/SaveData.h"
#include "services/game/VorlinkConnectionManager.h"
#include "ui/UIComponent.h"

namespace Orvex::ZQFirebase {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;
using Platform::Telemetry::CrashReporter;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

void SetKey(const char* key, const std::string& value) { CrashReporter::Current().SetCustomKey(key, value); }

}  // namespace

CrashlyticsStateLogger::CrashlyticsStateLogger(
    StatesManager::ZQStatesManager& statesManager,
    ::Corvalis::Services::VorlinkConnectionManager& networkServices, UI::UIManagerBase& uiManager)
    : statesManager_(&statesManager), networkServices_(networkServices), uiManager_(&uiManager) {}

CrashlyticsStateLogger::~CrashlyticsStateLogger() { UnsubscribeToEvents(); }

void CrashlyticsStateLogger::Initialize() {
    // Set before subscribing, so that a state callback arriving from here on passes the guard in
    // UpdateCrashlyticsStateKeys; with the flag still false it would shift the names but write no
    // keys.
    isInitialized_ = true;
    SubscribeToEvents();
    auto& monitor = Platform::Telemetry::PerfMonitor::Current();
    // The temporary string behind c_str lives until the end of the full expression, so the pointer
    // stays valid for the whole SetKey call.
    SetKey((monitor.ProductName() + " Id").c_str(), monitor.DeviceId());
}

void CrashlyticsStateLogger::SubscribeToEvents() {
    // The states machine listener has no Subscription handle to replace by assignment, so a
    // repeated call has to remove the old one explicitly first.
    UnsubscribeToEvents();
    if (StatesManager::ZQStatesManager* states = statesManager_.Get()) {
        states->AddEnterEventListener(
            this, [this](const StatesManager::StateEventArgs& args, StatesManager::ZQStatesManager&) {
                OnAnyStateEnter(args);
            });
        stateListenerAdded_ = true;
    }
    if (UI::UIManagerBase* ui = uiManager_.Get()) {
        uiStateUpdated_ = ui->StateUpdated.Subscribe(
            [this](UI::UIManagerBase&, const UI::UIManagerBase::StateUpdatedEventArgs& args) {
                OnUIStateUpdated(args);
            });
    }
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        // A null scene writes an empty string, so the key does not go on showing the name of an
        // earlier scene.
        sceneLoaded_ = engine->OnSceneLoaded([](Platform::Scene* scene, Platform::LoadSceneMode) {
            SetKey(SCENE_LOADED_KEY, scene != nullptr ? scene->Name() : std::string());
        });
        sceneUnloaded_ = engine->OnSceneUnloaded([](Platform::Scene* scene) {
            SetKey(SCENE_UNLOADED_KEY, scene != nullptr ? scene->Name() : std::string());
        });
    }
    if (Core::ApplicationEvents* application = Core::ApplicationEvents::Instance()) {
        focused_ = application->SubscribeFocused(
            [](bool focused) { SetKey(APPLICATION_FOCUS_KEY, BoolText(focused)); });
        paused_ = application->SubscribePaused(
            [](bool paused) { SetKey(APPLICATION_PAUSED_KEY, BoolText(paused)); });
    }
    gameInitialized_ = GlobalEventDispatcher::Subscribe<Events::Game::OnGameInitializedEvent>(
        [](const Events::Game::OnGameInitializedEvent&) {
            // The version is read when the event arrives, not when subscribing, and an absent one
            // is written as empty text.
            SetKey(PREVIOUS_APP_VERSION_STATE_KEY,
                   ::Corvalis::Services::SaveData::AppData().PreviousAppVersion().value_or(std::string()));
        });
    lastButtonClicked_ = GlobalEventDispatcher::Subscribe<Events::LastButtonClickedUpdate>(
        [](const Events::LastButtonClickedUpdate& e) {
            SetKey(LAST_BUTTON_CLICKED_KEY, e.LastButtonClickedPath);
        });
    sessionWithWrongEquipmentLevel_.SubscribeToEvents();
}

void CrashlyticsStateLogger::UnsubscribeToEvents() {
    if (stateListenerAdded_) {
        if (StatesManager::ZQStatesManager* states = statesManager_.Get())
            states->RemoveEnterEventListener(this);
        // Cleared even when the states machine is gone, since nothing is then left to remove; a
        // second call, such as the destructor after an explicit unsubscribe, skips this block.
        stateListenerAdded_ = false;
    }
    uiStateUpdated_.Reset();
    sceneLoaded_.Reset();
    sceneUnloaded_.Reset();
    // Dropping a subscription of a gone application-events component is a no-op.
    focused_.Reset();
    paused_.Reset();
    gameInitialized_.Reset();
    lastButtonClicked_.Reset();
    sessionWithWrongEquipmentLevel_.UnsubscribeToEvents();
}

void CrashlyticsStateLogger::OnAnyStateEnter(const StatesManager::StateEventArgs& args) {
    // Dereferencing inside typeid is what yields the class of the actual state object instead of
    // its declared base, which works for polymorphic types only. A null state gives an empty name,
    // which is then handled like any other name.
    std::string text = args.State != nullptr
                           ? Core::ReflectionHelper::DottedName(Platform::DemangledName(typeid(*args.State)))
                           : std::string();
    // Entering the current state again must not shift the pair, or both keys would show the same
    // name. With "A" current, entering "B" gives previous "A" and current "B"; a second "B"
    // returns here and keeps "A".
    if (text == newState_) return;
    previousState_ = std::move(newState_);
    newState_ = std::move(text);
    UpdateCrashlyticsStateKeys();
}

void CrashlyticsStateLogger::OnUIStateUpdated(const UI::UIManagerBase::StateUpdatedEventArgs& args) {
    // Other phases and empty window lists leave the remembered UI names as they are, and front()
    // below relies on the list not being empty.
    if (args.state != UI::UIManagerBase::State::EnteringUIs || args.components == nullptr ||
        args.components->empty())
        return;
    UI::UIComponent* first = args.components->front().Get();
    Platform::GameObject* node = first != nullptr ? first->GetGameObject() : nullptr;
    // A first window that is gone or has no node yields an empty name, which still counts as a
    // change and can push the last real name into the previous slot.
    std::string name = node != nullptr ? node->Name() : std::string();
    if (name == newUIState_) return;
    previousUIState_ = std::move(newUIState_);
    newUIState_ = std::move(name);
    UpdateCrashlyticsStateKeys();
}

void CrashlyticsStateLogger::UpdateCrashlyticsStateKeys() {
    // SubscribeToEvents can be called on its own, so names may be collected before Initialize;
    // they stay in the members and go out with the first refresh after it.
    if (!isInitialized_) return;
    UpdateStateMachine();
    UpdateInternalBuild();
    UpdateConnectionState();
}

void CrashlyticsStateLogger::UpdateStateMachine() {
    SetKey(PREVIOUS_STATE_KEY, previousState_);
    SetKey(CURRENT_STATE_KEY, newState_);
    SetKey(UI_PREVIOUS_STATE_KEY, previousUIState_);
    SetKey(UI_CURRENT_STATE_KEY, newUIState_);
    // Sampled at the refresh, so the value tells when the last state or UI change happened, not
    // when a crash occurred.
    SetKey(SESSION_TIME_KEY, Core::Json::RoundTripText(Platform::Time::RealtimeSinceStartup()));
}

void CrashlyticsStateLogger::UpdateInternalBuild() { SetKey(INTERNAL_BUILD_KEY, BoolText(InternalBuild)); }

void CrashlyticsStateLogger::UpdateConnectionState() {
    // Connectivity is likewise a snapshot from the last refresh; a connection lost afterwards
    // shows only once another state or UI change comes.
    SetKey(CONNECTED_TO_INTERNET_KEY, BoolText(networkServices_.IsConnected()));
}

}  // namespace Orvex::ZQFirebase
