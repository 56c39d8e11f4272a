#pragma once

namespace Orvex::UI {
class InGameNotificationManager;
}

namespace Corvalis::Install {

// The game's badge manager among the persistent objects: the one already
// loaded (a program's or a test's own), else the game's badge manager made
// on a node of its own with the game's badge tree, which the start-up then
// initialises. The characters screen's notification seam is installed over
// it for the process. Main thread.
Orvex::UI::InGameNotificationManager& InstallGameBadges();

}  // namespace Corvalis::Install
