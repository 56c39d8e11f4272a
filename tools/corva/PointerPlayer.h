#pragma once

#include "HeadlessMatch.h"
#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Client {

// Player 0 played through the match window's touch controls: at each fixed
// step it takes corva-match's scripted decisions from the newest state and
// turns them into pointer events, one finger holding the left or right
// button (sliding between them, lifting when neither is wanted), another
// tapping the clear-shot button. While the serve lesson runs, a serve is
// left to the lesson: it stops the match at the serve and points at the
// clear shot, which TutorialPlayer taps (a serve of its own would take the
// lesson's highlight away before the lesson shows its bubble). The window's
// controls are found afresh at each step, so a new match window is
// followed. Main thread.
class PointerPlayer {
public:
    void Step(const Simulation::StatesManager& states, Platform::GameObject& matchWindow);
    // Lifts the fingers.
    void Release();

private:
    Tools::ScriptedPlayer decisions;
    Platform::ScriptedPointer movement{0};
    Platform::ScriptedPointer shots{1};
    Platform::Handle<Platform::GameObject> held;
};

}  // namespace Corvalis::Client
