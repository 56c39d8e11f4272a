#include "app/headless/HeadlessWindows.h"

#include "app/headless/HeadlessRewards.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchControls.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/Overlay.h"
#include "match/results/RewardsWindow.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "ui/UIContainerInstantiator.h"
#include "windows/core/GameUIManager.h"
#include "windows/core/GameWindowTemplates.h"
#include "windows/core/GenericPopupSkin.h"
#include "windows/core/Window.h"

namespace Corvalis::Headless {

namespace {

using Orvex::UI::UIType;
using UI::Window;

template <class T>
void AddWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<T>();
}

// The match window shows the score and carries the touch controls and the
// presenters, so programs drive player 0 by pointer events on them.
void AddMatchWindow(Platform::GameObject& root) {
    AddWindow<MatchWindow>(root);
    Match::MatchHudScene::AttachScoreDisplay(root);
    Match::MatchControls::Attach(root);
}

void AddTutorialMatchWindow(Platform::GameObject& root) {
    AddWindow<TutorialMatchWindow>(root);
    Match::MatchControls::Attach(root);
}

void AddSetBreakWindow(Platform::GameObject& root) {
    AddWindow<SetBreakWindow>(root);
    Match::SetBreakControls::Attach(root);
}

// The matchmaking window's cancel control.
void AddMatchMakingWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* window = root.AddComponent<MatchMakingWindow>();
    Match::AttachMatchMakingCancel(root, window);
}

// The overlay's own template, and the binding that gives it the window
// manager's exit when the window is made.
void AddOverlay(Platform::GameObject& root) {
    Match::Overlay::BuildTemplate(root);
    root.AddComponent<OverlayExitBinding>();
}

// One entry's stand-in: its class and how its template fills the root;
// `keepTemplate`: a template already registered for the entry is kept.
struct StandIn {
    Window* (*entry)();
    UIType type;
    void (*addWindow)(Platform::GameObject& root);
    bool keepTemplate = false;
};

Platform::Task<void> EnterThenStartMainMenuFlow(Platform::Task<void> entering) {
    co_await entering;
    if (auto* flow = States::MainMenuFlowController::Instance()) static_cast<void>(flow->DefaultFlowRoutine());
}

}  // namespace

void InstallStandInWindows() {
    Window::RegisterTypes();
    UI::GenericPopupSkin::RegisterTypes();
    UI::GameWindowTemplates::Register();
    const StandIn standIns[] = {
        {&Window::MainMenu, UIType::Of<MainMenuWindow>(), &AddWindow<MainMenuWindow>},
        {&Window::TierSelector, UIType::Of<TierSelectorWindow>(), &AddWindow<TierSelectorWindow>},
        {&Window::MatchMaking, UIType::Of<MatchMakingWindow>(), &AddMatchMakingWindow},
        {&Window::Match, UIType::Of<MatchWindow>(), &AddMatchWindow},
        {&Window::TutorialMatch, UIType::Of<TutorialMatchWindow>(), &AddTutorialMatchWindow},
        {&Window::SetBreak, UIType::Of<SetBreakWindow>(), &AddSetBreakWindow},
        {&Window::MatchResult, UIType::Of<MatchResultWindow>(), &AddWindow<MatchResultWindow>},
        {&Window::Replay, UIType::Of<ReplayWindow>(), &AddWindow<ReplayWindow>},
        {&Window::AccountDeletionPopup, UIType::Of<AccountDeletionPopup>(), &AddWindow<AccountDeletionPopup>},
        {&Window::Overlay, UIType::Of<Match::Overlay>(), &AddOverlay, true},
        {&Window::RewardsWindow, UIType::Of<Match::RewardsWindow>(), &AddRewardsWindow, true},
    };
    for (const StandIn& standIn : standIns) {
        Window* entry = standIn.entry();
        if (entry == nullptr) throw Platform::InvalidOperationException("The window registry has no such entry.");
        // An entry whose own class has landed keeps its class and its template.
        if (!entry->StandIn(standIn.type)) continue;
        if (standIn.keepTemplate && UI::GameWindowTemplates::IsRegistered(entry->templateGuid)) continue;
        auto addWindow = standIn.addWindow;
        UI::GameWindowTemplates::RegisterTemplate(entry->templateGuid,
                                                  [addWindow](Platform::GameObject& root) { addWindow(root); });
    }
}

UI::GameUIManager& CreateGameUIManager(Platform::DiContainer& container) {
    InstallStandInWindows();
    UI::GameWindowTemplates::InstallCatalog();
    Platform::GameObject* node = Platform::GameObject::Create(UI::GameUIManager::NodeName);
    Platform::Engine::Current().DontDestroyOnLoad(node);
    auto* manager = node->AddComponent<UI::GameUIManager>();
    auto setup = std::make_shared<UI::Window::Setup>();
    // The entries of windows not built yet stay unregistered, as they do for
    // the game installer (which names them in its log).
    (void)Window::RegisterUIs(*setup);
    manager->Initialize(std::make_shared<Orvex::UI::UIAddressedTemplateLoader>(),
                        std::make_shared<Orvex::UI::UIContainerInstantiator>(container), setup);
    return *manager;
}

Platform::Task<void> MainMenuWindow::OnUIEnter() { return EnterThenStartMainMenuFlow(PlainWindow::OnUIEnter()); }

void MainMenuWindow::Start() {
    PlainWindow::Start();
    if (auto* flow = States::MainMenuFlowController::Instance()) flow->UpdateAudioEvents();
}

Platform::Task<void> MatchMakingWindow::OnUIEnter() {
    opponentFound = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::OpponentFound>(
        [this](const Orvex::Corvalis::Events::Match::OpponentFound&) { OnOpponentFound(); });
    return PlainWindow::OnUIEnter();
}

Platform::Task<void> MatchMakingWindow::OnUIExit(bool fromTopOfStack) {
    opponentFound.Reset();
    return PlainWindow::OnUIExit(fromTopOfStack);
}

void MatchMakingWindow::OnOpponentFound() {
    if (transition.IsValid() && !transition.IsDone()) return;
    transition = StartCoroutine(TransitionRoutine(Platform::Handle<MatchMakingWindow>(this)));
}

Platform::Enumerator MatchMakingWindow::TransitionRoutine(Platform::Handle<MatchMakingWindow> window) {
    if (auto* camera = Orvex::Core::SingletonEngineObjectHelper<Match::CameraManager>::Current()) {
        if (camera->cameraZoom != nullptr) camera->cameraZoom->ZoomIn(true, nullptr);
    }
    co_yield Platform::WaitForSeconds{TransitionDelaySeconds};
    if (window == nullptr) co_return;
    if (auto* states = window->zqStatesManager()) states->TransitionTo<States::MatchState>();
}

void MatchMakingWindow::ForceCancelMatchmaking() {
    if (transition.IsValid()) StopCoroutine(transition);
    transition = Platform::Coroutine();
    if (auto* driver = Match::MatchManager::Instance()) driver->EndMatch(true, false);
}

void MatchMakingWindow::Cancel() {
    if (auto* flow = Match::GameManager::Instance()) flow->CancelStartMatch();
    ForceCancelMatchmaking();
}

void MatchMakingWindow::BackButton() {
    if (auto* driver = Match::MatchManager::Instance()) driver->CancelMatchMaking();
}

bool MatchMakingWindow::TryCustomBackButtonBehaviour() {
    BackButton();
    return true;
}

void OverlayExitBinding::Inject(Platform::DiContainer& container) {
    if (auto* overlay = GetGameObject()->GetComponent<Match::Overlay>()) {
        overlay->windowExit = container.TryResolve<Match::IOverlayWindowExit>();
    }
}

Platform::Task<void> NextFramePopup::OnUIEnter() {
    enteredFrame = Platform::Time::FrameCount();
    pressed = false;
    return UIFoundationComponent::OnUIEnter();
}

void NextFramePopup::Update() {
    if (pressed || !enteredFrame.has_value() || Platform::Time::FrameCount() <= *enteredFrame) return;
    pressed = true;
    Press();
    if (auto* manager = UI::GameUIManager::Instance()) {
        static_cast<void>(manager->ExitAsync(Platform::Handle<Orvex::UI::UIComponent>(this)));
    }
}

void AccountDeletionPopup::Press() {
    const std::function<void()> cancel = OnCancelDeleteCallback;
    if (cancel) cancel();
}

void MatchResultWindow::Setup(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& collected) {
    reward = collected;
}

bool MatchResultWindow::IsLocalPlayerWinner() const {
    const Match::MatchManager* driver = Match::MatchManager::Instance();
    return driver != nullptr && driver->IsLocalPlayerWinner();
}

void MatchResultWindow::Back() {
    if (Match::IMatchFlow* flow = Match::MatchServices::Current().Flow) flow->TransitionMatchToMainMenu();
}

bool MatchResultWindow::TryCustomBackButtonBehaviour() {
    Back();
    return true;
}

}  // namespace Corvalis::Headless
