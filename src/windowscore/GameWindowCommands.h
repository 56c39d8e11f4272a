#pragma once

#include <memory>

#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

// The widgets' window commands carried out by the game's window manager, its
// generic popup and its loading window. Install it (IGameWindowCommands::
// Install) once the manager exists; it holds nothing. Main thread.
class GameWindowCommands final : public IGameWindowCommands {
public:
    // GameUIManager::Instance's ExitTopAsync of that one layer.
    [[nodiscard]] Platform::Task<void> ExitTopAsync(GameUILayers layer) override;
    // The generic popup replacing the top of its layer, set up with `info`.
    [[nodiscard]] Platform::Task<void> ReplaceTopWithGenericPopupAsync(
        std::shared_ptr<const GenericPopupInfo> info) override;
    // LoadingWindow::ShowAsync with its default text, and HideAsync.
    [[nodiscard]] Platform::Task<void> ShowLoadingAsync() override;
    [[nodiscard]] Platform::Task<void> HideLoadingAsync() override;
};

}  // namespace Corvalis::UI
