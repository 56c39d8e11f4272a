#include "PointerPlayer.h"

#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/ShotButtons.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Client {

void PointerPlayer::Step(const Simulation::StatesManager& states, Platform::GameObject& matchWindow) {
    const Tools::ScriptedPlayer::Keys keys = decisions.Decide(states);
    const Match::MatchControls controls = Match::MatchControls::Find(matchWindow);
    if (controls.Left == nullptr || controls.Right == nullptr || controls.Clear == nullptr) return;
    Platform::GameObject* target = keys.Left    ? controls.Left->GetGameObject()
                                   : keys.Right ? controls.Right->GetGameObject()
                                                : nullptr;
    if (target != held.Get()) {
        if (target == nullptr) {
            movement.Release();
        } else if (movement.IsDown()) {
            movement.MoveTo(target);
        } else {
            movement.PressOn(target);
        }
        held = Platform::Handle<Platform::GameObject>(target);
    }
    if (keys.ClearShot) shots.Tap(*controls.Clear->GetGameObject());
}

void PointerPlayer::Release() {
    movement.Release();
    shots.Release();
    held = Platform::Handle<Platform::GameObject>();
}

}  // namespace Corvalis::Client
