/*
 * Forwards window commands to the window manager, the generic popup and the loading window,
 * keeping no state between calls.
 */
#include "windowscore/GameWindowCommands.h"

#include "platform/util/Exceptions.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"

namespace Corvalis::UI {

Platform::Task<void> GameWindowCommands::ExitTopAsync(GameUILayers layer) {
    auto* manager = GameUIManager::Instance();
    if (manager == nullptr) throw Platform::NullReferenceException("No GameUIManager exists.");
    // The layer goes in as a list of one; the resulting component list is dropped, so callers
    // learn only that the close finished.
    Platform::Task<Orvex::UI::UIComponentList> close = manager->ExitTopAsync({layer});
    co_await close;
}

Platform::Task<void> GameWindowCommands::ReplaceTopWithGenericPopupAsync(
    std::shared_ptr<const GenericPopupInfo> info) {
    // This method is not a coroutine, so a null description throws straight to the caller before
    // any task exists.
    if (info == nullptr) throw Platform::ArgumentNullException("info");
    return GenericPopupUtils::ReplaceTopAsync(std::move(info));
}

Platform::Task<void> GameWindowCommands::ShowLoadingAsync() { return LoadingWindow::ShowAsync(); }

Platform::Task<void> GameWindowCommands::HideLoadingAsync() { return LoadingWindow::HideAsync(); }

}  // namespace Corvalis::UI
