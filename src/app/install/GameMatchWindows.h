#pragma once

#include "platform/di/DiContainer.h"
#include "windows/match/CorvaTierCardQueries.h"
#include "windows/match/MainMenuSeams.h"

// The match-flow windows' seams as the game fills them: the main menu's flow
// over the application's main-menu flow controller, the tier loader's
// queries for the match driver and the instant-play state, and the state the
// matchmaking window hands over to (the match state). Main thread.
namespace Corvalis::Install {

// UI::IMainMenuFlow over States::MainMenuFlowController's persistent
// instance (each call does nothing while there is none).
class MainMenuFlowControllerFlow final : public UI::IMainMenuFlow {
public:
    void StartDefaultFlow() override;
    void UpdateAudioEvents() override;
};

// Installs the process-wide seams of the match-flow windows, over instances
// that live as long as the process: the main menu's flow (the leave keeps
// what is installed) and the match driver's tier-card queries
// (MatchServices::TierCards).
void InstallMatchWindowSeams();

// Binds in `container`, unless bound already: the matchmaking window's next
// state (States::MatchState) and the instant-play state's tier-card loader
// (the stateless tier queries).
void BindMatchWindowSeams(Platform::DiContainer& container);

}  // namespace Corvalis::Install
