#pragma once

namespace Corvalis::Tutorial {
class TutorialManager;
}

namespace Corvalis::Install {

// The game's tutorial manager (the persistent singleton, found or made) with
// the bundled tutorial sequences (the resource TutorialSequences; none when
// the content has none or it does not load, which is logged), installed as
// the back button's running-tutorial id, its triggers (the match-events
// listener) on the manager's node, and the tutorial match window's check
// mark component. Main thread.
Tutorial::TutorialManager& InstallGameTutorial();

}  // namespace Corvalis::Install
