#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::Client {

// The player's part in the tutorials, whichever sequence runs (the controls
// tutorial in the tutorial match, a menu tutorial at the main menu or in a
// normal match): once the running step has waited for its action button for
// a frame, and that button is active, enabled and interactable (and no
// canvas group above it refuses input), the button is tapped with a finger
// (down and up on it), as a player taps what the tutorial points at. A tap
// that did not end the wait (the button took no press) is tried again after
// RetryFrames frames.
//
// Writes one line per event to the output it was given:
//   "tutorial <id> start"             a sequence started (its tag)
//   "tutorial <id> press <path>"      the awaited button was tapped; <path>
//                                     is its node's names from its root,
//                                     joined by '/'
//   "tutorial <id> completed"         the sequence ended with its completion stored
//   "tutorial <id> stopped"           it ended without (cancelled or failed)
// Step it once per frame on the main thread; it does nothing while there is
// no tutorial manager. The output outlives the player.
class TutorialPlayer {
public:
    static constexpr std::int64_t RetryFrames = 30;

    explicit TutorialPlayer(std::ostream& out) : out(out) {}
    TutorialPlayer(const TutorialPlayer&) = delete;
    TutorialPlayer& operator=(const TutorialPlayer&) = delete;

    void Step();
    // The sequences that completed while the player watched, and the taps.
    [[nodiscard]] int Completed() const noexcept { return completed; }
    [[nodiscard]] int Presses() const noexcept { return presses; }
    // The tag of the sequence running at the last step; empty when none.
    [[nodiscard]] const std::string& Running() const noexcept { return running; }

    // Whether a tap on the button would be taken: it is interactable on an
    // active node, and every canvas group above it up to one that ignores
    // its parents lets input through.
    [[nodiscard]] static bool TakesTaps(const Platform::Button& button);

private:
    std::ostream& out;
    Platform::ScriptedPointer finger{3};
    std::string running;
    Platform::Handle<Platform::Button> awaited;
    std::int64_t awaitedSince = 0;
    std::int64_t tappedAt = -1;
    int completed = 0;
    int presses = 0;
};

}  // namespace Corvalis::Client
