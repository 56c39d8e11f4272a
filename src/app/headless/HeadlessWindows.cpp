#include "app/headless/HeadlessWindows.h"

#include "app/headless/GameUIManager.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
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

}  // namespace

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
    GenericPopupInfo info{SoftUpgradeTitle, SoftUpgradeBody, SoftForceUpgradeButton, std::move(confirm),
                          std::move(onClose)};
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
