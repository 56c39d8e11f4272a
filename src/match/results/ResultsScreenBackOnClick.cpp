/*
 * Forwards the button's click to the GameManager, looked up anew at each click, so the button
 * holds no reference to it.
 */
#include "match/results/ResultsScreenBackOnClick.h"

#include "match/flow/GameManager.h"
#include "platform/log/Log.h"

namespace Corvalis::Match {

void ResultsScreenBackOnClick::OnClick() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        Platform::Log::Warning("[ResultsScreenBackOnClick] No GameManager: the match cannot be left.");
        return;
    }
    gameManager->TransitionMatchToMainMenu();
}

}  // namespace Corvalis::Match
