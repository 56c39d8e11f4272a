#include "windowscore/OpenWindowOnClick.h"

#include "characters/UpgradeManager.h"
#include "match/flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

namespace {

// The commands run on; the caller does not wait for them.
void Send(Platform::Task<void> command) { (void)command; }

// The end of a characters-window opening that waited for unlocks. It holds
// the entry, not the button: the loading window is hidden even when the
// button went with its window meanwhile.
void OpenAfterUnlocks(const IWindowEntry* window) {
    if (window != nullptr) Send(window->ReplaceTopAsync());
    Send(IGameWindowCommands::Current().HideLoadingAsync());
}

}  // namespace

void OpenWindowOnClick::OnClick() {
    if (window == nullptr) return;
    if (replaceTop) {
        Send(window->ReplaceTopAsync());
    } else {
        Send(window->EnterAsync(false));
    }
}

void OpenWindowOnClick::ReplaceTopWithWindow() const {
    if (window != nullptr) Send(window->ReplaceTopAsync());
}

void CancelOnClick::OnClick() {
    OpenWindowOnClick::OnClick();
    if (Match::GameManager* manager = Match::GameManager::Instance()) manager->CancelStartMatch();
}

void OpenCharactersWindowOnClick::OnClick() {
    const IWindowEntry* entry = window;
    const bool unlocking =
        Characters::UpgradeManager::Instance().UnlockAllLevelZeroItems([entry] { OpenAfterUnlocks(entry); });
    if (unlocking) {
        Send(IGameWindowCommands::Current().ShowLoadingAsync());
        return;
    }
    ReplaceTopWithWindow();
}

void OpenCharactersWindowOnClick::OnCompletedAllUpgrades() { OpenAfterUnlocks(window); }

void CloseWindowOnLayerOnClick::OnClick() { Send(IGameWindowCommands::Current().ExitTopAsync(uiLayer)); }

void OpenGenericPopupOnClick::OnClick() {
    if (popupInfo == nullptr) return;
    Send(IGameWindowCommands::Current().ReplaceTopWithGenericPopupAsync(popupInfo));
}

}  // namespace Corvalis::UI
