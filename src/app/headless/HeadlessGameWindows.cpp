#include "app/headless/HeadlessGameWindows.h"

#include "app/headless/GameUIManager.h"
#include "app/headless/HeadlessWindows.h"

namespace Corvalis::Headless {

namespace {

using PhaseWindow = ::Gameplay::Phases::MatchWindow;

Platform::Task<void> Drop(Platform::Task<Orvex::UI::UIComponentList> request) { co_await request; }

const GameWindowItem& EntryOf(PhaseWindow window) {
    return window == PhaseWindow::SetBreak ? Window::SetBreak() : Window::Match();
}

}  // namespace

Platform::Task<void> HeadlessGameWindows::ReplaceTopAsync(States::GameWindow window) {
    return Window::Entry(window).ReplaceTopAsync();
}

Platform::Task<void> HeadlessGameWindows::ReplaceTopWithMatchResultAsync(
    const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) {
    GameWindowItem::SetUp<MatchResultWindow> setUp = [reward](MatchResultWindow* window) {
        if (window != nullptr) window->Setup(reward);
        return Platform::Task<void>::CompletedTask();
    };
    return GameWindowItem::ReplaceTopAsyncWithParameters<MatchResultWindow>(std::move(setUp));
}

Platform::Task<void> HeadlessGameWindows::ExitTopAsync(States::GameWindow window) {
    return Drop(Window::Entry(window).ExitTopAsync());
}

bool HeadlessGameWindows::IsOpen(States::GameWindow window) const { return Window::Entry(window).IsOpen(); }

void HeadlessGameWindows::DestroyAllCachedUIInstances() {
    if (auto* manager = GameUIManager::Instance()) manager->DestroyAllCachedUIInstances();
}

Platform::Task<void> HeadlessGameWindows::ShowLoadingAsync(std::string text) {
    return LoadingWindow::ShowAsync(std::move(text));
}

Platform::Task<void> HeadlessGameWindows::ShowLoadingSplashAsync(std::string text) {
    return LoadingWindow::ShowSplashAsync(std::move(text));
}

Platform::Task<void> HeadlessGameWindows::HideLoadingAsync() { return LoadingWindow::HideAsync(); }

Platform::Task<void> HeadlessGameWindows::EnterSoftUpgradePopupAsync(std::function<void()> confirm,
                                                                     std::function<void()> onClose) {
    return GenericPopupUtils::EnterSoftUpgradePopup(std::move(confirm), std::move(onClose));
}

Platform::Task<void> HeadlessGameWindows::ExitAllAsync() {
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) return Platform::Task<void>::CompletedTask();
    return Drop(manager->ExitAllAsync());
}

Platform::Task<void> HeadlessGameWindows::EnterPopupAsync(States::StandardPopup popup,
                                                          std::function<void()> buttonAction) {
    const States::StandardPopupText text = States::StandardPopupTextOf(popup);
    return GenericPopupUtils::EnterPopup(GenericPopupInfo{std::string(text.Title), std::string(text.Body),
                                                          std::string(text.Button), std::move(buttonAction), {}});
}

bool HeadlessGameWindows::IsMatchWindowOpen() const {
    return Window::Match().IsOpen() || Window::TutorialMatch().IsOpen();
}

Platform::Task<void> HeadlessGameWindows::ShowLoadingSplashAsync() { return LoadingWindow::ShowSplashAsync(); }

Platform::Task<void> HeadlessGameWindows::ExitTopOfMatchMakingLayerAsync() {
    return ExitTopAsync(States::GameWindow::MatchMaking);
}

Platform::Task<void> HeadlessGameWindows::ShowLoadingWindowAsync() { return LoadingWindow::ShowAsync(); }

Platform::Task<void> HeadlessGameWindows::HideLoadingWindowAsync() { return LoadingWindow::HideAsync(); }

void HeadlessGameWindows::ReplaceTopWithMainMenu() { static_cast<void>(Window::MainMenu().ReplaceTopAsync()); }

bool HeadlessSetBreakWindows::IsOpen(PhaseWindow window) const {
    if (pending.has_value()) {
        if (!pending->request.has_value() || !pending->request->IsCompleted()) return pending->window == window;
        pending.reset();
    }
    return GameUIManager::Instance() != nullptr && EntryOf(window).IsOpen();
}

void HeadlessSetBreakWindows::ReplaceTop(PhaseWindow window) {
    std::optional<Platform::Task<void>> request;
    if (GameUIManager::Instance() != nullptr) request = EntryOf(window).ReplaceTopAsync();
    pending = Pending{window, std::move(request)};
}

}  // namespace Corvalis::Headless
