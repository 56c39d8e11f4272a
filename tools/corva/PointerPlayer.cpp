/*
 * Turns one scripted decision per Step into touches: the wanted movement button is compared with
 * the one in held, and the movement pointer gets an event only when they differ. Clear-shot taps
 * go out on a second pointer, so they don't disturb a held direction. Release resets held together
 * with the fingers, so the next wanted direction is pressed anew.
 */
#include "PointerPlayer.h"

#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/ShotButtons.h"
#include "platform/engine/GameObject.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "tutorial/TutorialConstants.h"
#include "tutorial/TutorialManager.h"

namespace Corvalis::Client {

namespace {

// The serve lesson runs: it stops the match at the serve and points at the
// clear shot, so the serve is the tap the lesson asks for.
bool ServeLessonRuns() {
    using Tutorial::TutorialConstants;
    const Tutorial::TutorialManager* manager = Tutorial::TutorialManager::Instance();
    return manager != nullptr &&
           manager->RunningTutorialId() == TutorialConstants::GetId(TutorialConstants::TutorialId::Serve);
}

}  // namespace

void PointerPlayer::Step(const Simulation::StatesManager& states, Platform::GameObject& matchWindow) {
    const Tools::ScriptedPlayer::Keys keys = decisions.Decide(states);
    const Match::MatchControls controls = Match::MatchControls::Find(matchWindow);
    if (controls.Left == nullptr || controls.Right == nullptr || controls.Clear == nullptr) return;
    // Left wins if both directions are set.
    Platform::GameObject* target = keys.Left    ? controls.Left->GetGameObject()
                                   : keys.Right ? controls.Right->GetGameObject()
                                                : nullptr;
    if (target != held.Get()) {
        // Going from left to right with the finger down slides it; going to neither lifts it, and
        // the next direction is a fresh press.
        if (target == nullptr) {
            movement.Release();
        } else if (movement.IsDown()) {
            movement.MoveTo(target);
        } else {
            movement.PressOn(target);
        }
        held = Platform::Handle<Platform::GameObject>(target);
    }
    const bool serve = states.GetLastGameStateReadonly().IsServing();
    // Only the tap is held back during the lesson's serve; movement above still goes on.
    if (keys.ClearShot && !(serve && ServeLessonRuns())) shots.Tap(*controls.Clear->GetGameObject());
}

void PointerPlayer::Release() {
    movement.Release();
    shots.Release();
    held = Platform::Handle<Platform::GameObject>();
}

}  // namespace Corvalis::Client
