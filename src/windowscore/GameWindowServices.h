#pragma once

#include <functional>
#include <string>

#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "match/results/RewardsSeams.h"

namespace Corvalis::UI {

// The window seams of the lower libraries carried out by the game's window
// registry, its standard popups and its loading window: the upgrade
// manager's popups, the characters window's navigation and the rewards
// window's registry entry. It holds nothing; whoever installs it keeps it
// alive while installed. Main thread; the game's window manager and the
// registry must exist when a call comes.
class GameWindowServices final : public Characters::IUpgradePopups,
                                 public Characters::IWindowNavigation,
                                 public Match::IRewardsWindowEntry {
public:
    // GenericPopupUtils::EnterUpgradeFailedPopUp, not awaited.
    void EnterUpgradeFailedPopUp(std::function<void()> confirmCallback, std::function<void()> exitCallback,
                                 const std::string& content) override;
    // Closes the top window of the generic popup entry's layer.
    void ExitTopPopup() override;

    [[nodiscard]] Platform::Task<void> ShowLoadingWindowAsync() override;
    [[nodiscard]] Platform::Task<void> HideLoadingWindowAsync() override;
    // Window.MainMenu's replace-top, not awaited.
    void ReplaceTopWithMainMenu() override;

    // Window.RewardsWindow's replace-top of the rewards window with `setUp`.
    [[nodiscard]] Platform::Task<void> ReplaceTopAsyncWithParameters(SetUp setUp) override;
};

}  // namespace Corvalis::UI
