#include "windowscore/LoadingWindow.h"

#include "core/runtime/RoutineRunner.h"
#include "core/runtime/TaskExtensions.h"
#include "ui/UIType.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Framework::Routines::Routine;
using Orvex::Framework::Routines::RoutineRunner;

// The pending automatic hide; at most one.
std::shared_ptr<Routine>& HideWithTimeoutRoutine() {
    static std::shared_ptr<Routine> routine;
    return routine;
}

bool IsLoadingWindowOpen() {
    auto* manager = GameUIManager::Instance();
    return manager != nullptr && manager->IsUIOpen(Orvex::UI::UIType::Of<LoadingWindow>());
}

// Whether the manager has nothing under way or waiting: a request made now
// runs on what is open now.
bool IsManagerIdle() {
    auto* manager = GameUIManager::Instance();
    return manager != nullptr && manager->InternalState() == Orvex::UI::UIManagerBase::State::Idle &&
           manager->QueuedCommandCount() == 0;
}

Window& LoadingWindowEntry() { return Window::Required(Window::LoadingWindow(), "LoadingWindow"); }

}  // namespace

Platform::Task<void> LoadingWindow::ShowAsync(std::optional<std::string> text) {
    return Show(LoadingParameters(std::move(text), defaultBackgroundColor, false, 0, false));
}

Platform::Task<void> LoadingWindow::ShowSplashAsync(std::optional<std::string> text) {
    return Show(LoadingParameters(std::move(text), defaultBackgroundColor, true, 0, false));
}

Platform::Task<void> LoadingWindow::Show(LoadingParameters parameters) {
    // Every show cancels the pending automatic hide, also when the window is
    // already open and the manager leaves it as it is (no new set-up runs).
    StopPendingHide();
    // Already shown, with nothing under way that could close it first: the
    // manager would leave it as it is (and warn of a window already on its
    // layer), so there is nothing to ask of it.
    if (IsLoadingWindowOpen() && IsManagerIdle()) co_return;
    Window::SetUp<LoadingWindow> setUp = [parameters](LoadingWindow* window) -> Platform::Task<void> {
        if (window == nullptr) return Platform::Task<void>::CompletedTask();
        return window->SetupAsTask(parameters);
    };
    Platform::Task<void> open = Window::EnterAsyncWithParameters<LoadingWindow>(std::move(setUp), false);
    co_await open;
}

Platform::Task<void> LoadingWindow::HideAsync() {
    StopPendingHide();
    if (!IsLoadingWindowOpen()) co_return;
    Platform::Task<Orvex::UI::UIComponentList> close = LoadingWindowEntry().ExitTopAsync();
    co_await close;
}

void LoadingWindow::HideAfterTimeout(float timeoutInSeconds, bool hasTimeoutMessage) {
    StopPendingHide();
    if (timeoutInSeconds <= 0) return;
    HideWithTimeoutRoutine() =
        RoutineRunner::StartRoutine(HideWithTimeout(timeoutInSeconds, hasTimeoutMessage));
}

bool LoadingWindow::HasPendingHide() {
    const std::shared_ptr<Routine>& routine = HideWithTimeoutRoutine();
    return routine != nullptr && !routine->IsStopped();
}

void LoadingWindow::StopPendingHide() {
    std::shared_ptr<Routine>& routine = HideWithTimeoutRoutine();
    if (routine != nullptr) RoutineRunner::StopAndClear(routine);
    routine.reset();
}

Platform::Enumerator LoadingWindow::HideWithTimeout(float timeoutInSeconds, bool hasTimeoutMessage) {
    co_yield Platform::WaitForSeconds{timeoutInSeconds};
    if (!IsLoadingWindowOpen()) co_return;
    Platform::Task<Orvex::UI::UIComponentList> close = LoadingWindowEntry().ExitTopAsync();
    co_yield Orvex::Core::TaskExtensions::AsRoutine(close);
    if (!hasTimeoutMessage) co_return;
    Platform::Task<void> popup = GenericPopupUtils::EnterGenericErrorPopup();
    co_yield Orvex::Core::TaskExtensions::AsRoutine(popup);
}

Platform::Task<void> LoadingWindow::SetupAsTask(const LoadingParameters& parameters) {
    if (Platform::TextComponentBase* text = loadingText.Get())
        text->SetText(FetchLoadingText(parameters.Text));
    if (Platform::Image* background = opaqueBackground.Get()) background->SetColor(parameters.Color);
    if (Platform::GameObject* splash = splashBackground.Get())
        splash->SetActive(parameters.UseSplashBackGround);
    HideAfterTimeout(parameters.TimeoutInSeconds, parameters.HasTimeoutMessage);
    return Platform::Task<void>::CompletedTask();
}

std::string LoadingWindow::FetchLoadingText(const std::optional<std::string>& textOverride) {
    if (textOverride) return *textOverride;
    return LocalizationKeys::LOADING_LABEL().Localize();
}

}  // namespace Corvalis::UI
