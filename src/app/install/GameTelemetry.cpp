/*
 * Hooks analytics and crash reporting into the game through two container bindings. The
 * ad-impression hook looks up the ad stack when its events are registered, while GameTelemetry
 * resolves its services in its constructor and hands them to components on a node it owns. That
 * node lives across scene loads until GameTelemetry is destroyed.
 */
#include "app/install/GameTelemetry.h"

#include <memory>
#include <typeindex>

#include "analytics/telemetry/FirebaseManager.h"
#include "analytics/telemetry/LastButtonClickedFinder.h"
#include "analytics/telemetry/PerformanceMonitorManager.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/GameInitialState.h"
#include "core/states/ZQStatesManager.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "services/game/GameNetworkServicesManager.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Install {

namespace {

// The game's first state after the bootstrap, as the game installer registers it.
using GameEnvironmentSelectorState =
    States::EnvironmentSelectorState<States::GameInitialState<States::ConnectingState>>;

}  // namespace

void GameAdImpressionAnalytics::RegisterEvents() {
    // Looked up on each call rather than kept, so a container without an ad stack makes this a
    // no-op instead of an error.
    if (auto* stack = container_.TryResolve<Orvex::ZQAdsImplementation::AdsServiceLocator>())
        customEvents_.RegisterEvents(*stack);
}

GameTelemetry::GameTelemetry(Platform::DiContainer& container) : resolver_(container) {
    // Resolved before the node is created: if one of these throws, the destructor does not run,
    // and a node made earlier would be left behind.
    auto& states = container.Resolve<Orvex::StatesManager::ZQStatesManager>();
    auto& networkServices = container.Resolve<Services::GameNetworkServicesManager>();
    auto& uiManager = container.Resolve<UI::GameUIManager>();
    auto& comm = container.Resolve<Orvex::Net::VorlinkComm>();

    Platform::GameObject* node = Platform::GameObject::Create(NodeName);
    Platform::Object::DontDestroyOnLoad(node);
    node_ = Platform::Handle<Platform::GameObject>(node);
    if (Platform::EventSystem::Current() == nullptr) node->AddComponent<Platform::EventSystem>();
    node->AddComponent<Telemetry::LastButtonClickedFinder>();
    // The type index is that of the whole nested template, so the alias above must name exactly
    // the instantiation the state machine uses for the two to match.
    node->AddComponent<Telemetry::PerformanceMonitorManager>()->Construct(
        comm, resolver_, std::type_index(typeid(GameEnvironmentSelectorState)));
    node->AddComponent<Orvex::ZQFirebase::FirebaseManager>()->Construct(states, networkServices, uiManager,
                                                                        comm);
}

GameTelemetry::~GameTelemetry() {
    // The handle gives null once the engine has destroyed the node, so it is not destroyed twice.
    if (Platform::GameObject* node = node_.Get()) Platform::Object::Destroy(node);
}

void BindGameTelemetry(Platform::DiContainer& container) {
    container.Bind<States::IAdImpressionAnalytics>()
        .FromMethod([](Platform::DiContainer& d) { return std::make_shared<GameAdImpressionAnalytics>(d); })
        .AsSingle();
    container.Bind<GameTelemetry>()
        .FromMethod([](Platform::DiContainer& d) { return std::make_shared<GameTelemetry>(d); })
        .AsSingle()
        .NonLazy();
}

}  // namespace Corvalis::Install
