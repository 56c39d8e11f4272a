/*
 * Turns requests that name a window by an enum value into calls on the window registry's entries,
 * the loading window and the standard popups. EntryOf finds the entry, and the coroutines
 * ReplaceTop and ExitTop check it and await its request, so a missing entry fails the returned
 * task instead of throwing at the caller. Set-up callbacks are wrapped so that they run on the new
 * window instance. Only GameSetBreakWindows keeps state between calls: the last replace asked for,
 * which answers IsOpen until its request completes.
 */
#include "app/install/GameWindows.h"

#include <string>
#include <string_view>

#include "platform/util/Exceptions.h"
#include "windows/match/MatchResultWindow.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::Install {

namespace {

using PhaseWindow = ::Gameplay::Phases::MatchWindow;
using UI::GenericPopupUtils;
using UI::LoadingWindow;
using UI::Window;

// Turns a null entry into an exception that names the window. Call it inside a coroutine when the
// failure should reach the caller through the task; in a plain function it throws straight out of
// the call.
Window& Need(Window* entry, std::string_view name) {
    if (entry == nullptr) {
        throw Platform::NullReferenceException("Window." + std::string(name) + " is not in the registry.");
    }
    return *entry;
}

Window& Need(States::GameWindow window) { return Need(EntryOf(window), States::GameWindowName(window)); }

// Awaits the request and discards its component list, turning it into a task without a result. A
// failure of the request still passes through the await.
Platform::Task<void> Drop(Platform::Task<Orvex::UI::UIComponentList> request) { co_await request; }

// A refusal of the request (no entry) becomes the task's failure.
Platform::Task<void> ReplaceTop(States::GameWindow window) {
    Platform::Task<void> request = Need(window).ReplaceTopAsync();
    co_await request;
}

// The name is taken by value so that the coroutine's frame owns it; a view of the caller's string
// could dangle if the body ran after the call returned.
Platform::Task<void> ExitTop(Window* entry, std::string name) {
    Platform::Task<Orvex::UI::UIComponentList> request = Need(entry, name).ExitTopAsync();
    co_await request;
}

Platform::Task<void> ExitTop(States::GameWindow window) {
    return ExitTop(EntryOf(window), std::string(States::GameWindowName(window)));
}

// Only a text of length zero becomes nullopt and so selects the default; a single space, for
// example, is passed on as it is.
std::optional<std::string> TextOrDefault(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Any value other than SetBreak maps to the Match entry.
Window* PhaseEntryOf(PhaseWindow window) {
    return window == PhaseWindow::SetBreak ? Window::SetBreak() : Window::Match();
}

// One scrolling popup instance as the privacy implementations set it up.
class ScrollPopupSetUp final : public States::IGenericPopupWithScroll {
public:
    explicit ScrollPopupSetUp(UI::GenericPopupWithScroll& popup) : popup_(popup) {}

    Platform::Task<void> SetupAsync(const States::CollectionGenericPopupInfo& info) override {
        UI::CollectionGenericPopupInfo described;
        // Revoke is the one skin tested for; any other value gets the AskPermission skin.
        described.Skin = Platform::Handle<UI::GenericPopupSkin>(info.Skin == States::GenericPopupSkin::Revoke
                                                                    ? UI::GenericPopupSkin::Revoke()
                                                                    : UI::GenericPopupSkin::AskPermission());
        described.ConfirmCallback = info.ConfirmCallback;
        described.CancelCallback = info.CancelCallback;
        return popup_.SetupAsync(described);
    }

private:
    // The instance being set up; the window manager keeps it during its set-up.
    UI::GenericPopupWithScroll& popup_;
};

// Runs the caller's set-up on the popup, doing nothing when either is missing. Being a coroutine,
// it keeps its own copy of `beforeEnter` and the `setUp` adapter in its frame until `done`
// finishes, so the reference handed to the callback stays valid across its awaits. It must not be
// kept after that.
Platform::Task<void> SetUpScrollPopup(
    UI::GenericPopupWithScroll* popup,
    std::function<Platform::Task<void>(States::IGenericPopupWithScroll&)> beforeEnter) {
    if (popup == nullptr || !beforeEnter) co_return;
    ScrollPopupSetUp setUp(*popup);
    Platform::Task<void> done = beforeEnter(setUp);
    co_await done;
}

}  // namespace

Window* EntryOf(States::GameWindow window) {
    using States::GameWindow;
    // There is no default case, so a value outside the enum falls through to the null below. A new
    // GameWindow value needs its own case here, or requests for it fail as a missing entry.
    switch (window) {
        case GameWindow::MatchMaking:
            return Window::MatchMaking();
        case GameWindow::Match:
            return Window::Match();
        case GameWindow::TutorialMatch:
            return Window::TutorialMatch();
        case GameWindow::MatchResult:
            return Window::MatchResult();
        case GameWindow::Replay:
            return Window::Replay();
        case GameWindow::LoadingWindow:
            return Window::LoadingWindow();
        case GameWindow::GenericPopup:
            return Window::GenericPopup();
        case GameWindow::MainMenu:
            return Window::MainMenu();
        case GameWindow::TierSelector:
            return Window::TierSelector();
        case GameWindow::AccountDeletionPopup:
            return Window::AccountDeletionPopup();
        case GameWindow::Login:
            return Window::Login();
    }
    return nullptr;
}

Platform::Task<void> GameWindows::ReplaceTopAsync(States::GameWindow window) { return ReplaceTop(window); }

Platform::Task<void> GameWindows::ReplaceTopWithMatchResultAsync(
    const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) {
    // The reward is captured by copy because the set-up may run after this call has returned, when
    // the caller's reference may no longer be valid.
    Window::SetUp<UI::MatchResultWindow> setUp = [reward](UI::MatchResultWindow* window) {
        if (window != nullptr) window->Setup(reward);
        return Platform::Task<void>::CompletedTask();
    };
    return Window::ReplaceTopAsyncWithParameters<UI::MatchResultWindow>(std::move(setUp));
}

Platform::Task<void> GameWindows::ExitTopAsync(States::GameWindow window) { return ExitTop(window); }

bool GameWindows::IsOpen(States::GameWindow window) const {
    // Checked before the entry is asked, so the question is harmless before the manager exists or
    // after it is gone.
    if (UI::GameUIManager::Instance() == nullptr) return false;
    Window* entry = EntryOf(window);
    return entry != nullptr && entry->IsOpen();
}

void GameWindows::DestroyAllCachedUIInstances() {
    if (auto* manager = UI::GameUIManager::Instance()) manager->DestroyAllCachedUIInstances();
}

Platform::Task<void> GameWindows::ShowLoadingAsync(std::string text) {
    return LoadingWindow::ShowAsync(TextOrDefault(std::move(text)));
}

Platform::Task<void> GameWindows::ShowLoadingSplashAsync(std::string text) {
    return LoadingWindow::ShowSplashAsync(TextOrDefault(std::move(text)));
}

Platform::Task<void> GameWindows::HideLoadingAsync() { return LoadingWindow::HideAsync(); }

Platform::Task<void> GameWindows::EnterSoftUpgradePopupAsync(std::function<void()> confirm,
                                                             std::function<void()> onClose) {
    return GenericPopupUtils::EnterSoftUpgradePopup(std::move(confirm), std::move(onClose));
}

Platform::Task<void> GameWindows::ExitAllAsync() {
    auto* manager = UI::GameUIManager::Instance();
    if (manager == nullptr) return Platform::Task<void>::CompletedTask();
    // The manager's task carries a list of components, which the interface has no place for; Drop
    // strips it.
    return Drop(manager->ExitAllAsync());
}

Platform::Task<void> GameWindows::EnterPopupAsync(States::StandardPopup popup,
                                                  std::function<void()> buttonAction) {
    using States::StandardPopup;
    switch (popup) {
        case StandardPopup::ConnectionError:
            return GenericPopupUtils::EnterConnectionErrorPopup();
        case StandardPopup::Reconnect:
            return GenericPopupUtils::EnterReconnectPopup(std::move(buttonAction));
        case StandardPopup::LoggedInElsewhere:
            return GenericPopupUtils::EnterLoggedInElsewherePopup(std::move(buttonAction));
        case StandardPopup::ForceUpgrade:
            return GenericPopupUtils::EnterForceUpgradePopup(std::move(buttonAction));
        case StandardPopup::UserInDeletion:
            return GenericPopupUtils::EnterUserInDeletionPopup();
    }
    // This function is not a coroutine, so an unknown value throws at the call itself and not
    // through the returned task.
    throw Platform::ArgumentException("No such standard popup.");
}

bool GameWindows::IsMatchWindowOpen() const {
    return IsOpen(States::GameWindow::Match) || IsOpen(States::GameWindow::TutorialMatch);
}

Platform::Task<void> GameWindows::ShowLoadingSplashAsync() { return LoadingWindow::ShowSplashAsync(); }

Platform::Task<void> GameWindows::ExitTopOfMatchMakingLayerAsync() {
    return ExitTop(States::GameWindow::MatchMaking);
}

Platform::Task<void> GamePrivacyWindows::ReplaceTopWithAccountDeletionPopupAsync(
    std::function<void(States::IAccountDeletionPopup&)> beforeEnter) {
    // Runs inside the coroutine, so a missing entry becomes the failure of the returned task.
    Window& entry = Need(Window::AccountDeletionPopup(), "AccountDeletionPopup");
    Window::SetUp<States::IAccountDeletionPopup> setUp =
        [beforeEnter = std::move(beforeEnter)](States::IAccountDeletionPopup* popup) {
            if (popup != nullptr && beforeEnter) beforeEnter(*popup);
            return Platform::Task<void>::CompletedTask();
        };
    Platform::Task<void> open =
        entry.ReplaceTopWithSetUpAsync<States::IAccountDeletionPopup>(std::move(setUp));
    co_await open;
}

Platform::Task<void> GamePrivacyWindows::EnterGenericPopupWithScrollAsync(
    std::function<Platform::Task<void>(States::IGenericPopupWithScroll&)> beforeEnter) {
    Window::SetUp<UI::GenericPopupWithScroll> setUp =
        [beforeEnter = std::move(beforeEnter)](UI::GenericPopupWithScroll* popup) {
            // The wrapper passes a copy of the callback, so the set-up does not depend on this
            // lambda staying alive while it is awaited.
            return SetUpScrollPopup(popup, beforeEnter);
        };
    Platform::Task<void> open =
        Window::EnterAsyncWithParameters<UI::GenericPopupWithScroll>(std::move(setUp), false);
    co_await open;
}

Platform::Task<void> GamePrivacyWindows::ExitTopOfGenericPopupWithScrollLayerAsync() {
    return ExitTop(Window::GenericPopupWithScroll(), "GenericPopupWithScroll");
}

bool GameSetBreakWindows::IsOpen(PhaseWindow window) const {
    // While a replace is pending, the window asked for counts as open and the other as closed.
    // After ReplaceTop(SetBreak), SetBreak gives true and Match false, even if the manager still
    // shows the match. A pending entry without a request, made when there was no manager or
    // registry entry, has nothing to complete and answers until the next ReplaceTop.
    if (pending.has_value()) {
        if (!pending->request.has_value() || !pending->request->IsCompleted())
            return pending->window == window;
        // The request is done, so the note is dropped and the registry answers from here on. This
        // happens in a const method, which is why `pending` is mutable.
        pending.reset();
    }
    if (UI::GameUIManager::Instance() == nullptr) return false;
    Window* entry = PhaseEntryOf(window);
    return entry != nullptr && entry->IsOpen();
}

void GameSetBreakWindows::ReplaceTop(PhaseWindow window) {
    std::optional<Platform::Task<void>> request;
    if (UI::GameUIManager::Instance() != nullptr) {
        if (Window* entry = PhaseEntryOf(window)) request = entry->ReplaceTopAsync();
    }
    // Set even when no request could be made, so IsOpen reports the change at once. It overwrites
    // an earlier pending replace: of two calls in a row, the later window is the one reported.
    pending = Pending{window, std::move(request)};
}

}  // namespace Corvalis::Install
