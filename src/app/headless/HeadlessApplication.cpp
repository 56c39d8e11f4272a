/*
 * Assembles the application around a bot match in two steps. The constructor makes the state
 * machine, the window manager and the claim manager on nodes that survive scene loads, and fills
 * one container for them. Start then loads the game scene, injects its manager from that container
 * and sets the state machine going. The members own the services while the nodes carry components
 * that borrow them, so the destructor takes the nodes down itself while those services still
 * exist.
 */
#include "app/headless/HeadlessApplication.h"

#include "app/headless/HeadlessWindows.h"
#include "app/install/GameAccounts.h"
#include "app/install/GameAds.h"
#include "app/install/GameInstaller.h"
#include "app/install/GameMatchWindows.h"
#include "app/install/StartupScenes.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/SceneReference.h"
#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "services/game/VorlinkConnectionManager.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "windows/states/MatchStateSeams.h"

namespace Corvalis::Headless {

namespace {

using Orvex::StatesManager::ZQStatesManager;

// The address of a backend connection that is made and never opened.
constexpr const char* ClosedEndpoint = "tcp://127.0.0.1:9";

// The node is kept out of scene unloading because the managers on it must outlast the scene that
// is current now. Nothing but the destructor's explicit Destroy, or the end of the engine, is
// meant to take it away.
Platform::GameObject* PersistentNode(const char* name) {
    Platform::GameObject* node = Platform::GameObject::Create(name);
    Platform::Engine::Current().DontDestroyOnLoad(node);
    return node;
}

}  // namespace

HeadlessApplication::HeadlessApplication(Match::IPlayerProfileManager& profiles,
                                         Characters::IUserSettings* userSettings) {
    // The engine owns the component and this object keeps a handle to it, so the destructor can
    // ask whether it is still there before it destroys the node.
    states =
        Platform::Handle<ZQStatesManager>(PersistentNode("ZQStatesManager")->AddComponent<ZQStatesManager>());
    flowStates = std::make_unique<States::MatchFlowStates>(*states.Get());

    container.Bind<ZQStatesManager>().FromInstance(states.Get()).AsSingle();
    BindWindowSeams(container);
    BindApplicationStandIns(container);
    container.Bind<Match::IMatchFlowStates>().FromInstance(flowStates.get()).AsSingle();
    container.Bind<Match::IPlayerProfileManager>().FromInstance(&profiles).AsSingle();

    uiManager = Platform::Handle<UI::GameUIManager>(&CreateGameUIManager(container));
    BindOverlayExit(container, *uiManager.Get());

    // The game's session credentials, for a session that is never asked for.
    credentials = std::make_unique<Install::GameSessionCredentials>();
    // Over sockets without a network: the system's socket factory would load
    // its trust store for a connection that is never opened.
    Orvex::Net::VorlinkCommPlatform offline;
    offline.SocketFactory = std::make_shared<OfflineSocketFactory>();
    comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
        ClosedEndpoint, nullptr, Orvex::Net::BackendReadStreamTimeoutInMilliseconds, offline);
    Services::GameNetworkServices networkServices;
    // A raw pointer: the credentials must outlive the backend. They do, since members are
    // destroyed in reverse order of declaration and the backend is declared after them.
    networkServices.Credentials = credentials.get();
    backend = std::make_unique<Services::GameNetworkServicesManager>(comm, nullptr, networkServices);
    Platform::GameObject* claimsNode = PersistentNode("RewardTokenClaimManager");
    // The counter shares the claim manager's node, so destroying that node in the destructor
    // removes both.
    claimsNode->AddComponent<Services::RewardTokenClaimConstantTimeCounter>();
    claims = Platform::Handle<Services::RewardTokenClaimManager>(
        claimsNode->AddComponent<Services::RewardTokenClaimManager>());
    // The manager works with the backend, the inherited Statistics and the caller's settings
    // without owning them. Its node therefore has to be gone before this object's members are.
    claims->Construct(*backend, {nullptr, &Statistics, userSettings, {}});

    // The game's ad stack, over the offline connection.
    container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm.get()).AsSingle();
    container.Bind<Services::GameNetworkServicesManager>().FromInstance(backend.get()).AsSingle();
    container.Bind<Services::ServerTimestampConverter>().AsSingle();
    // The whole binding table is offered by row number and the result is dropped, so the choice of
    // the ad rows rests with BindGameAdsRow. Each call passes the Single lifetime, whatever
    // lifetime the row itself carries.
    for (const Install::GameBindingRow& row : Install::GameBindingRows) {
        (void)Install::BindGameAdsRow(container, row.Number, Install::BindingLifetime::Single);
    }

    States::MainMenuFlowController::Instance()->Inject(container);
    // The match-flow windows' seams: the main menu's flow and the state the
    // matchmaking window hands over to (the tier cards stay the program's).
    Install::BindMatchWindowSeams(container);
    // Copies the current services, changes one field and installs the whole again, so that the
    // other menu services keep their values. Installing a fresh record here would clear them.
    UI::MainMenuServices menu = UI::MainMenuServices::Current();
    menu.Flow = &menuFlow;
    UI::MainMenuServices::Install(menu);

    // The process-wide seams last, once nothing here can fail any more.
    InstallProcessSeams(&profiles, nullptr);
}

// Takes down in an order that keeps borrowed objects alive to the end: first the process-wide
// seams and the menu flow, so that nothing new reaches this object, then the nodes, and last the
// members.
HeadlessApplication::~HeadlessApplication() {
    RemoveProcessSeams();
    // Clears the flow only while it is still this object's own; one that somebody else has
    // installed since stays in place.
    if (UI::MainMenuServices::Current().Flow == &menuFlow) {
        UI::MainMenuServices menu = UI::MainMenuServices::Current();
        menu.Flow = nullptr;
        UI::MainMenuServices::Install(menu);
    }
    States::MatchUnloadState::ResetMainMenuState();
    // The nodes go with the engine; what they borrow from here must not outlive this object.
    if (auto* claimManager = claims.Get()) Platform::Object::Destroy(claimManager->GetGameObject());
    if (auto* manager = states.Get()) Platform::Object::Destroy(manager->GetGameObject());
    if (auto* manager = uiManager.Get()) Platform::Object::Destroy(manager->GetGameObject());
    // Runs one frame while the members still exist, so that the destroy requests above can take
    // effect before the services they borrow go. Without a current engine there is no frame to run
    // and the step is skipped.
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) engine->RunFrame(0);
}

// The scene comes first, then the ads, then the states: once the state machine runs, its states
// can count on an injected game manager and a prepared ad stack. Throws before any ad or state is
// set up when the scene yields no game manager.
void HeadlessApplication::Start() {
    Match::GameScene::Register();
    Platform::Engine& engine = Platform::Engine::Current();
    // The blur behind the windows, as the start-up scene gives it.
    Install::AddBlurCamera(engine);
    // Additive puts the game scene beside what is already loaded instead of replacing it.
    engine.LoadScene(Match::GameScene::SceneName, Platform::LoadSceneMode::Additive);
    Match::GameManager* manager = Match::GameManager::Instance();
    // The manager may not be there straight after the load. It gets one frame to appear, and if it
    // is still absent after that, the start fails instead of waiting longer.
    if (manager == nullptr) {
        engine.RunFrame(0);
        manager = Match::GameManager::Instance();
    }
    if (manager == nullptr) throw Platform::InvalidOperationException("The game scene has no game manager.");
    manager->Inject(container);
    // The container and the match scene are both given before Initialize, so that it finds them
    // set.
    manager->SetMatchScene(Orvex::Core::SceneReference(Match::MatchScene::SceneName));
    manager->Initialize();

    auto& ads = container.Resolve<States::IAdsServiceLocator>();
    ads.Initialize(container);
    // The locator is initialised either way, but the provider is set up only with the
    // interstitials' switch on. A locator without an interstitial manager is accepted: the
    // provider is then set up and nothing further is initialised.
    if (Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Interstitials())) {
        ads.AdProvider().Setup();
        if (States::IAdsManager* interstitial = ads.GetAdManagerOrNull(States::AdManagerType::Interstitial)) {
            interstitial->Initialize();
        }
    }

    // The set-up and the instantiator are members because the state machine receives plain
    // pointers to them and uses them after Start has returned.
    stateSetup = std::make_unique<Orvex::StatesManager::ZQStatesContainerManagerSetup>(container);
    Install::GameInstaller::RegisterMenuAndMatchStates(*stateSetup, true);
    stateInstantiator = std::make_unique<Orvex::StatesManager::ZQStatesContainerInstantiator>(container);
    states->Initialize(stateInstantiator.get(), stateSetup.get());
}

Orvex::StatesManager::ZQStatesManager& HeadlessApplication::States() const { return *states.Get(); }

UI::GameUIManager& HeadlessApplication::UIManager() const { return *uiManager.Get(); }

// Asks for the instance at each call and keeps no copy, since the manager belongs to the game
// scene and can go with it.
Match::GameManager* HeadlessApplication::GameManager() const { return Match::GameManager::Instance(); }

Services::RewardTokenClaimManager& HeadlessApplication::Claims() const { return *claims.Get(); }

}  // namespace Corvalis::Headless
