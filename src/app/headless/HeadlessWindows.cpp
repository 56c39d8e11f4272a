#include "app/headless/HeadlessWindows.h"

#include "app/headless/GameUIManager.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "match/hud/Overlay.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Headless {

namespace {

GameUIManager& Manager() {
    auto* manager = static_cast<GameUIManager*>(GameUIManager::Instance());
    if (manager == nullptr) throw Platform::NullReferenceException("The game's window manager does not exist.");
    return *manager;
}

Platform::Task<void> Drop(Platform::Task<bool> request) { co_await request; }

Platform::Task<void> EnterThenStartMainMenuFlow(Platform::Task<void> entering) {
    co_await entering;
    if (auto* flow = States::MainMenuFlowController::Instance()) static_cast<void>(flow->DefaultFlowRoutine());
}

}  // namespace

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

Platform::Task<void> LoadingWindow::ShowAsync(std::string text) { return Show(std::move(text), false); }

Platform::Task<void> LoadingWindow::ShowSplashAsync(std::string text) { return Show(std::move(text), true); }

Platform::Task<void> LoadingWindow::Show(std::string text, bool splash) {
    GameUIManager& manager = Manager();
    // Open, and nothing queued that could close it first: only the form changes.
    if (manager.InternalState() == GameUIManager::State::Idle && manager.QueuedCommandCount() == 0) {
        if (auto* open = manager.GetInstanceFromType<LoadingWindow>()) {
            open->text = std::move(text);
            open->splash = splash;
            return Platform::Task<void>::CompletedTask();
        }
    }
    GameWindowItem::SetUp<LoadingWindow> setUp = [text = std::move(text), splash](LoadingWindow* window) {
        if (window != nullptr) {
            window->text = text;
            window->splash = splash;
        }
        return Platform::Task<void>::CompletedTask();
    };
    return GameWindowItem::EnterAsyncWithParameters<LoadingWindow>(std::move(setUp));
}

Platform::Task<void> LoadingWindow::HideAsync() { return Drop(Manager().ExitAsync<LoadingWindow>()); }

Platform::Task<void> NextFramePopup::OnUIEnter() {
    enteredFrame = Platform::Time::FrameCount();
    pressed = false;
    return UIFoundationComponent::OnUIEnter();
}

void NextFramePopup::Update() {
    if (pressed || !enteredFrame.has_value() || Platform::Time::FrameCount() <= *enteredFrame) return;
    pressed = true;
    Press();
    if (auto* manager = GameUIManager::Instance()) {
        static_cast<void>(manager->ExitAsync(Platform::Handle<Orvex::UI::UIComponent>(this)));
    }
}

void GenericPopup::Press() {
    const std::function<void()> confirm = info.Confirm;
    if (confirm) confirm();
}

Platform::Task<void> GenericPopup::OnUIExit(bool fromTopOfStack) {
    if (!closed) {
        closed = true;
        const std::function<void()> onClose = info.OnClose;
        if (onClose) onClose();
    }
    return NextFramePopup::OnUIExit(fromTopOfStack);
}

Platform::Task<void> GenericPopupUtils::EnterSoftUpgradePopup(std::function<void()> confirm,
                                                              std::function<void()> onClose) {
    return EnterPopup(GenericPopupInfo{SoftUpgradeTitle, SoftUpgradeBody, SoftForceUpgradeButton, std::move(confirm),
                                       std::move(onClose)});
}

Platform::Task<void> GenericPopupUtils::EnterPopup(GenericPopupInfo info) {
    GameWindowItem::SetUp<GenericPopup> setUp = [info = std::move(info)](GenericPopup* popup) {
        if (popup != nullptr) popup->Setup(info);
        return Platform::Task<void>::CompletedTask();
    };
    return GameWindowItem::ReplaceTopAsyncWithParameters<GenericPopup>(std::move(setUp));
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
