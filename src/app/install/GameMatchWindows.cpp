/*
 * Connects the match-flow windows to the application's menu flow, tier queries and match state.
 * Two routes are used: process-wide service records that hold raw pointers, and container bindings
 * that give way to earlier ones.
 */
#include "app/install/GameMatchWindows.h"

#include <memory>
#include <typeinfo>

#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "match/driver/MatchSeams.h"
#include "windows/match/MatchMakingSeams.h"
#include "windows/states/MatchStateSeams.h"

namespace Corvalis::Install {

void MainMenuFlowControllerFlow::StartDefaultFlow() {
    // The instance is looked up at each call, and the routine's result is dropped, so the caller
    // neither waits for the flow nor learns how it ended.
    if (auto* flow = States::MainMenuFlowController::Instance())
        static_cast<void>(flow->DefaultFlowRoutine());
}

void MainMenuFlowControllerFlow::UpdateAudioEvents() {
    if (auto* flow = States::MainMenuFlowController::Instance()) flow->UpdateAudioEvents();
}

void InstallMatchWindowSeams() {
    static MainMenuFlowControllerFlow flow;
    static UI::CorvaTierCardQueries tierCards;
    // Starting from the current record and changing one field keeps the other fields; installing a
    // fresh record would clear them.
    UI::MainMenuServices menu = UI::MainMenuServices::Current();
    menu.Flow = &flow;
    UI::MainMenuServices::Install(menu);
    Match::MatchServices match = Match::MatchServices::Current();
    match.TierCards = &tierCards;
    Match::MatchServices::Install(match);
}

void BindMatchWindowSeams(Platform::DiContainer& container) {
    container.BindIfNotBound<UI::MatchMakingNextState>()
        .FromMethod([](Platform::DiContainer&) {
            return std::make_shared<UI::MatchMakingNextState>(
                UI::MatchMakingNextState{Orvex::StatesManager::StateType(typeid(States::MatchState))});
        })
        .AsSingle();
    container.BindIfNotBound<States::ITierCardDataLoader>()
        .FromMethod([](Platform::DiContainer&) { return std::make_shared<UI::CorvaTierCardQueries>(); })
        .AsSingle();
}

}  // namespace Corvalis::Install
